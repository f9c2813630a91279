// The dimension base's transforms: by dimension type to the kind's own, which move the defining
// points only (the text position and offset stay).
#include "zorvdb/dbobject/dbentity/dimension/zorvdb2lineangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb3pointangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbchorddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbleaderdimension.h"

namespace {
// Calls `op` with the dimension as the class that its type names; a dimension whose class is
// not that kind is left unchanged.
template <typename Op>
void AsKind(CZorvDbDimension& d, Op op)
{
    // The type selects the class and the cast then confirms it, so a type that disagrees with the
    // object's real class does nothing instead of calling into the wrong class.
    switch (d.dimType()) {
    case CZorvDbDimension::kLeader:
        if (auto* k = dynamic_cast<CZorvDbLeaderDimension*>(&d)) op(*k);
        break;
    // Three types share one case because the cast also accepts classes derived from the aligned
    // dimension, as the horizontal one is.
    case CZorvDbDimension::kAligned:
    case CZorvDbDimension::kHorizontal:
    case CZorvDbDimension::kVertical:
        if (auto* k = dynamic_cast<CZorvDbAlignedDimension*>(&d)) op(*k);
        break;
    case CZorvDbDimension::kRadial:
    case CZorvDbDimension::kDiametric:
        if (auto* k = dynamic_cast<CZorvDbChordDimension*>(&d)) op(*k);
        break;
    case CZorvDbDimension::k3PointAngular:
        if (auto* k = dynamic_cast<CZorvDb3PointAngularDimension*>(&d)) op(*k);
        break;
    case CZorvDbDimension::k2LineAngular:
        if (auto* k = dynamic_cast<CZorvDb2LineAngularDimension*>(&d)) op(*k);
        break;
    default:
        break;
    }
}
} // namespace

CZorvDbDimension& CZorvDbDimension::transformBy(const CZorvGeMatrix2d& m)
{
    // Inside the lambda k has the kind's own class, so the name resolves to the kind's
    // transformBy. A kind that declared none would find this function again and recurse without
    // end; the same holds for the transforms below.
    AsKind(*this, [&](auto& k) { k.transformBy(m); });
    return *this;
}

CZorvDbDimension& CZorvDbDimension::translateBy(const CZorvGeVector2d& v)
{
    AsKind(*this, [&](auto& k) { k.translateBy(v); });
    // Translation rebuilds the sub-entities at once, after the points have moved. The other
    // transforms here leave that to the kind, which in the leader's case calls markRegenerate.
    GenerateSubEntities();
    return *this;
}

CZorvDbDimension& CZorvDbDimension::rotateBy(double angle, const CZorvGePoint2d& base)
{
    AsKind(*this, [&](auto& k) { k.rotateBy(angle, base); });
    return *this;
}

CZorvDbDimension& CZorvDbDimension::scaleBy(double s, const CZorvGePoint2d& base)
{
    AsKind(*this, [&](auto& k) { k.scaleBy(s, base); });
    return *this;
}

CZorvDbDimension& CZorvDbDimension::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    AsKind(*this, [&](auto& k) { k.scaleBy(sx, sy, base); });
    return *this;
}

CZorvDbDimension& CZorvDbDimension::mirror(const CZorvGeLine2d& axis)
{
    AsKind(*this, [&](auto& k) { k.mirror(axis); });
    return *this;
}

// The capitalised set returns the entity type and only forwards, so both spellings share one
// dispatch, and TranslateBy rebuilds the sub-entities just as translateBy does.
CZorvDbEntity& CZorvDbDimension::TransformBy(const CZorvGeMatrix2d& m) { return transformBy(m); }
CZorvDbEntity& CZorvDbDimension::TranslateBy(const CZorvGeVector2d& v) { return translateBy(v); }
CZorvDbEntity& CZorvDbDimension::RotateBy(double angle, const CZorvGePoint2d& base) { return rotateBy(angle, base); }
CZorvDbEntity& CZorvDbDimension::ScaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    return scaleBy(sx, sy, base);
}
CZorvDbEntity& CZorvDbDimension::ScaleBy(double s, const CZorvGePoint2d& base) { return scaleBy(s, base); }
CZorvDbEntity& CZorvDbDimension::Mirror(const CZorvGeLine2d& axis) { return mirror(axis); }
