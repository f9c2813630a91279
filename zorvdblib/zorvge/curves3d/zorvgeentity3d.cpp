/*
 * Gives 3D curves copying and assignment without virtual methods: the stored kind selects the line
 * or polyline class, and a static cast leads to that class's own operation.
 */
#include "zorvge/curves3d/zorvgeentity3d.h"

#include "zorvge/curves3d/zorvgeline3d.h"
#include "zorvge/curves3d/zorvgepolyline3d.h"

CZorvGeEntity3d::~CZorvGeEntity3d() = default;

CZorvGeEntity3d* CZorvGeEntity3d::copy() const
{
    switch (m_kind) {
    case ZorvGe::kLine3d:
        return new CZorvGeLine3d(static_cast<CZorvGeLine3d const&>(*this));
    case ZorvGe::kPolyline3d:
        return new CZorvGePolyline3d(static_cast<CZorvGePolyline3d const&>(*this));
    }
    return nullptr;
}

CZorvGeEntity3d& CZorvGeEntity3d::operator=(CZorvGeEntity3d const& src)
{
    if (this == &src)
        return *this;
    // The source's kind decides the cast of both sides, so nothing here checks that the target
    // really is of that class.
    switch (src.m_kind) {
    case ZorvGe::kLine3d:
        static_cast<CZorvGeLine3d&>(*this) = static_cast<CZorvGeLine3d const&>(src);
        break;
    case ZorvGe::kPolyline3d:
        static_cast<CZorvGePolyline3d&>(*this) = static_cast<CZorvGePolyline3d const&>(src);
        break;
    }
    m_kind = src.m_kind;
    return *this;
}
