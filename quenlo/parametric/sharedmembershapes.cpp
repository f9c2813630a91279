/*
 * Holds two things per thread: the store of shapes that equal members share, and the list of
 * members waiting to be shown. The outermost scope of each kind creates its object and the same
 * scope clears it, while nested scopes find it present and leave it alone. Because both are
 * thread-local, a scope opened on one thread has no effect on members built or shown on another.
 */
#include "parametric/sharedmembershapes.h"

#include "ifc/ifcsharedshading.h"
#include "parametric/bujea.h"

#include <Graphic3d_NameOfMaterial.hxx>

#include <utility>

namespace {

// Returns a reference to the slot, so the scopes can set and clear it. The pointer does not own
// the store; the outermost Scope does.
CSharedMemberShapes*& SharedMemberShapesOfThread()
{
    thread_local CSharedMemberShapes* current = nullptr;
    return current;
}

// The members waiting to be shown on this thread, with their contexts; null outside a display
// scope.
using SharedMemberShowing = std::vector<std::pair<CBuJea*, Handle(AIS_InteractiveContext)>>;
std::unique_ptr<SharedMemberShowing>& SharedMemberShowingOfThread()
{
    thread_local std::unique_ptr<SharedMemberShowing> waiting;
    return waiting;
}

}  // namespace

CSharedMemberShapes* CSharedMemberShapes::Current() { return SharedMemberShapesOfThread(); }

const CSharedMemberShapes::Built* CSharedMemberShapes::Find(const std::string& key) const
{
    const auto found = m_built.find(key);
    return found == m_built.end() ? nullptr : &found->second;
}

const CSharedMemberShapes::Built& CSharedMemberShapes::Add(const std::string& key, Built built)
{
    // An existing entry for the key is replaced. The returned reference survives later insertions,
    // since unordered_map does not move its elements when it grows.
    return m_built.insert_or_assign(key, std::move(built)).first->second;
}

CSharedMemberShapes::Scope::Scope()
{
    if (SharedMemberShapesOfThread() == nullptr) {
        m_own = std::make_unique<CSharedMemberShapes>();
        SharedMemberShapesOfThread() = m_own.get();
    }
}

CSharedMemberShapes::Scope::~Scope()
{
    // A nested scope has no store of its own, so its end leaves the outer scope's store in use.
    if (m_own)
        SharedMemberShapesOfThread() = nullptr;
}

CSharedMemberShapes::DisplayScope::DisplayScope()
{
    if (!SharedMemberShowingOfThread()) {
        SharedMemberShowingOfThread() = std::make_unique<SharedMemberShowing>();
        m_outermost = true;
    }
}

CSharedMemberShapes::DisplayScope::~DisplayScope()
{
    if (m_outermost)
        SharedMemberShowingOfThread().reset();
}

void CSharedMemberShapes::DisplayScope::Show()
{
    if (!m_outermost)
        return;
    // Taking the list out of the slot first means that a member deferred while this runs is
    // refused and shown at once, instead of growing the vector being iterated. It also makes a
    // second Show do nothing.
    const std::unique_ptr<SharedMemberShowing> waiting = std::move(SharedMemberShowingOfThread());
    if (!waiting)
        return;
    std::vector<ifcsharedshading::Candidate> candidates;
    for (const auto& [member, context] : *waiting) {
        Handle(CIfcElementShape) presentation = Handle(CIfcElementShape)::DownCast(member->GetAisShape());
        // The cast gives null for a presentation of another class. Such a member is not offered
        // for sharing but is still shown below.
        if (!presentation.IsNull())
            candidates.push_back({presentation, {member->GetColor(), Graphic3d_NameOfMaterial_Plastified, 0.0}});
    }
    // Sharing comes before the loop that shows, so members enter the context with their shared
    // drawing already set.
    ifcsharedshading::Share(candidates, nullptr);
    for (const auto& [member, context] : *waiting)
        member->ShowIn(context);
}

bool CSharedMemberShapes::DeferDisplay(CBuJea* member, const Handle(AIS_InteractiveContext)& context)
{
    const std::unique_ptr<SharedMemberShowing>& waiting = SharedMemberShowingOfThread();
    if (!waiting)
        return false;
    // The raw pointer is kept until Show, so the member must live that long.
    waiting->emplace_back(member, context);
    return true;
}
