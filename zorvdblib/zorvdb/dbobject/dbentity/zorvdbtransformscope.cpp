/*
 * Decides whether an entity still has to be moved by the current transform. The outermost scope of
 * a thread registers itself in a thread-local pointer. SetTransform stores a hash of the transform
 * there and must run before the claims, which look up their flags under entity and hash.
 */
#include "zorvdb/dbobject/dbentity/zorvdbtransformscope.h"

#include <cstring>

namespace {
thread_local ZorvDbTransformScope* g_transformScope = nullptr;

std::uint64_t TransformScopeHash(std::uint64_t h, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ULL;
    return h;
}
} // namespace

ZorvDbTransformScope::ZorvDbTransformScope()
{
    if (g_transformScope) return;
    g_transformScope = this;
    m_outer = true;
}

ZorvDbTransformScope::~ZorvDbTransformScope()
{
    if (m_outer) g_transformScope = nullptr;
}

void ZorvDbTransformScope::SetTransform(int kind, double a, double b, double c, double d, bool redo)
{
    if (!g_transformScope) return;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    h = TransformScopeHash(h, &kind, sizeof kind);
    for (double v : {a, b, c, d}) h = TransformScopeHash(h, &v, sizeof v);
    h = TransformScopeHash(h, &redo, sizeof redo);
    g_transformScope->m_transform = h;
}

bool ZorvDbTransformScope::ClaimOwn(const CZorvDbEntity* e)
{
    if (!g_transformScope || !e) return true;
    Moves& m = g_transformScope->m_moves[{e, g_transformScope->m_transform}];
    // The first own move after a boundary move is refused. It sets m.own all the same, so a second
    // own move by that transform goes through.
    const bool movedByHatch = m.asBoundary && !m.own;
    m.own = true;
    return !movedByHatch;
}

bool ZorvDbTransformScope::ClaimBoundary(const CZorvDbEntity* e)
{
    if (!g_transformScope || !e) return true;
    Moves& m = g_transformScope->m_moves[{e, g_transformScope->m_transform}];
    if (m.own || m.asBoundary) return false;
    m.asBoundary = true;
    return true;
}
