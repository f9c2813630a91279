// The 3D curve base: kinds, copies and assignment through the base.
#include "zorvge/curves3d/zorvgeentity3d.h"
#include "zorvge/curves3d/zorvgeline3d.h"
#include "zorvge/curves3d/zorvgepolyline3d.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A curve of a kind that names no class.
class UnknownCurve3d : public CZorvGeEntity3d {
public:
    // The kind is set here, in the constructor, because copy() picks the class to build from the
    // stored kind; the cast is needed as 7 is a plain number.
    UnknownCurve3d() { setKind(static_cast<ZorvGe::Entity3DId>(7)); }
    void save(CFile*) const override {}
    void read(CFile*) override {}
};

} // namespace

TEST(ZorvGeEntity3d, CopyMakesAnObjectOfTheKindsClass)
{
    const CZorvGeLine3d line(CZorvGePoint3d(1, 2, 3), CZorvGePoint3d(4, 5, 6));
    // The cast makes the call go through the base. The caller owns the object that copy() returns,
    // so it goes straight into a unique_ptr.
    std::unique_ptr<CZorvGeEntity3d> lineCopy(static_cast<CZorvGeEntity3d const&>(line).copy());
    // This has to be an ASSERT: the static_cast below would be undefined on an object of another
    // class.
    ASSERT_NE(dynamic_cast<CZorvGeLine3d*>(lineCopy.get()), nullptr);
    EXPECT_TRUE(static_cast<CZorvGeLine3d&>(*lineCopy) == line);

    CZorvGePolyline3d polyline;
    polyline.appendVertex(CZorvGePoint3d(0, 0, 0));
    polyline.appendVertex(CZorvGePoint3d(1, 1, 1));
    std::unique_ptr<CZorvGeEntity3d> polyCopy(static_cast<CZorvGeEntity3d const&>(polyline).copy());
    auto* copiedPolyline = dynamic_cast<CZorvGePolyline3d*>(polyCopy.get());
    ASSERT_NE(copiedPolyline, nullptr);
    EXPECT_TRUE(copiedPolyline->isKindOf(ZorvGe::kPolyline3d));
    EXPECT_EQ(copiedPolyline->numVerts(), 2u);

    const UnknownCurve3d unknown;
    // A kind without a class gives null rather than a bare base object, so callers of copy() must
    // check the result.
    EXPECT_EQ(unknown.copy(), nullptr);
}

TEST(ZorvGeEntity3d, AssignmentThroughTheBaseUsesTheKindsClass)
{
    CZorvGePolyline3d source;
    source.appendVertex(CZorvGePoint3d(0, 0, 0));
    source.appendVertex(CZorvGePoint3d(2, 0, 0));
    source.appendVertex(CZorvGePoint3d(2, 2, 0));
    CZorvGePolyline3d target;
    // Without the casts the polyline's own assignment would be chosen. Through the base, the
    // vertices still have to arrive, not just the kind.
    static_cast<CZorvGeEntity3d&>(target) = static_cast<CZorvGeEntity3d const&>(source);
    ASSERT_EQ(target.numVerts(), 3u);
    CZorvGePoint3d p;
    ASSERT_TRUE(target.getPointAt(2, p));
    EXPECT_EQ(p.y, 2.0);

    // Assigning to itself keeps everything.
    static_cast<CZorvGeEntity3d&>(target) = static_cast<CZorvGeEntity3d const&>(target);
    // An assignment that emptied the target before reading the source would leave 0 vertices here.
    EXPECT_EQ(target.numVerts(), 3u);
}

TEST(ZorvGeEntity3d, KindsAndComparison)
{
    const CZorvGeLine3d line;
    const CZorvGePolyline3d polyline;
    EXPECT_EQ(line.type(), ZorvGe::kLine3d);
    EXPECT_EQ(polyline.type(), ZorvGe::kPolyline3d);
    EXPECT_TRUE(line.isKindOf(ZorvGe::kLine3d));
    EXPECT_FALSE(line.isKindOf(ZorvGe::kPolyline3d));
    EXPECT_FALSE(static_cast<CZorvGeEntity3d const&>(line) == static_cast<CZorvGeEntity3d const&>(polyline));
    EXPECT_TRUE(static_cast<CZorvGeEntity3d const&>(line) != static_cast<CZorvGeEntity3d const&>(polyline));
}
