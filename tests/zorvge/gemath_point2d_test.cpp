// The 2D point: equality around 1e-6, the `extra` word, conversions, transforms and record.
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include "mfc/afxfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using ZorvGe::kPi;

// Makes a point with a chosen `extra` word. The constructors used in these tests take coordinates
// alone and leave the word at 0, so it has to be set afterwards. A nonzero word lets a test tell
// whether an operation carried it, kept it or reset it.
CZorvGePoint2d withExtra(double x, double y, std::uint32_t extra)
{
    CZorvGePoint2d p(x, y);
    p.extra = extra;
    return p;
}

} // namespace

TEST(ZorvGePoint2d, EqualityUsesOneMillionthStrictlyOnBothSides)
{
    struct Case {
        double dx;
        bool equal;
        bool unequal;
    };
    // 1e-6 itself is the one distance at which neither == nor != holds.
    const Case cases[] = {
        {0.0, true, false},
        {0.5e-6, true, false},
        {1e-6, false, false},
        {2e-6, false, true},
        {1.0, false, true},
    };
    // With p at the origin the distance is dx itself, with no rounding from a subtraction, so the
    // 1e-6 case meets the boundary exactly.
    for (const Case& c : cases) {
        const CZorvGePoint2d p(0.0, 0.0);
        const CZorvGePoint2d q(c.dx, 0.0);
        EXPECT_EQ(p == q, c.equal) << c.dx;
        EXPECT_EQ(p != q, c.unequal) << c.dx;
    }
}

// Unlike operator==, these two include the bound: a distance of 0.5 passes with a tolerance of
// 0.5, and a point equals itself with a tolerance of 0.
TEST(ZorvGePoint2d, IsEqualToAndIsOnAcceptTheTolerance)
{
    const CZorvGePoint2d p(1.0, 2.0);
    EXPECT_TRUE(p.isEqualTo(p, 0.0));
    EXPECT_TRUE(p.isOn(p, 0.0));
    EXPECT_TRUE(p.isEqualTo(CZorvGePoint2d(1.5, 2.0), 0.5));
    EXPECT_TRUE(p.isOn(CZorvGePoint2d(1.5, 2.0), 0.5));
    EXPECT_FALSE(p.isEqualTo(CZorvGePoint2d(1.5, 2.0), 0.4999));
}

// The word belongs to the point object and not to its coordinates: whole-point copies bring it
// along, while results built from coordinates start again at 0.
TEST(ZorvGePoint2d, ExtraIsZeroForNewPointsAndCarriedByCopies)
{
    EXPECT_EQ(CZorvGePoint2d().extra, 0u);
    EXPECT_EQ(CZorvGePoint2d(1, 2).extra, 0u);
    EXPECT_EQ(CZorvGePoint2d(ZorvXY(1, 2)).extra, 0u);
    EXPECT_EQ(CZorvGePoint2d(CPoint(1, 2)).extra, 0u);

    const CZorvGePoint2d p = withExtra(1, 2, 77);
    const CZorvGePoint2d copy(p);
    EXPECT_EQ(copy.extra, 77u);
    CZorvGePoint2d assigned;
    assigned = p;
    EXPECT_EQ(assigned.extra, 77u);

    // Assigning a bare pair resets the word.
    ZorvXY xy(5, 6);
    assigned = xy;
    EXPECT_EQ(assigned.extra, 0u);
    EXPECT_EQ(assigned.x, 5.0);

    // p * s and p / s are new points; p + v and p - v start from p.
    EXPECT_EQ((p * 2.0).extra, 0u);
    EXPECT_EQ((p / 2.0).extra, 0u);
    EXPECT_EQ((p + CZorvGeVector2d(1, 1)).extra, 77u);
    EXPECT_EQ((p - CZorvGeVector2d(1, 1)).extra, 77u);

    // The target keeps its own 9 and does not take the 77 of p, because setToSum() replaces just
    // the coordinates, here with (1 + 1, 2 + 1).
    CZorvGePoint2d sum = withExtra(0, 0, 9);
    sum.setToSum(p, CZorvGeVector2d(1, 1));
    EXPECT_EQ(sum.extra, 9u);
    EXPECT_EQ(sum.x, 2.0);
    EXPECT_EQ(sum.y, 3.0);

    // These members change the point in place and return it for chaining, so the word passes
    // through all three steps.
    CZorvGePoint2d moved = p;
    moved.rotateBy(kPi / 2, CZorvGePoint2d::kOrigin).scaleBy(2.0, CZorvGePoint2d::kOrigin);
    moved.mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
    EXPECT_EQ(moved.extra, 77u);
}

// Half is added and the fraction is then cut off towards zero. So 2.5 becomes 3.0 and gives 3, and
// -2.5 becomes -2.0 and gives -2. The value -1.7 becomes -1.2 and gives -1, where rounding to
// nearest would give -2.
TEST(ZorvGePoint2d, AsCPointRoundsByTruncatingHalfUp)
{
    struct Case {
        double x, y;
        LONG cx, cy;
    };
    const Case cases[] = {
        {2.5, -2.5, 3, -2},
        {-1.7, 1.4, -1, 1},
        {0.49, -0.49, 0, 0},
        {-2.6, 2.6, -2, 3},
        // Beyond the 32-bit range the coordinate saturates; NaN gives 0.
        {1e12, -1e12, std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::min()},
        {std::nan(""), 0.0, 0, 0},
    };
    for (const Case& c : cases) {
        const CPoint pt = CZorvGePoint2d(c.x, c.y).asCPoint();
        EXPECT_EQ(pt.x, c.cx) << c.x;
        EXPECT_EQ(pt.y, c.cy) << c.y;
    }
}

TEST(ZorvGePoint2d, IndexTwoIsTheHomogeneousOne)
{
    CZorvGePoint2d p(3, 4);
    // The const reference selects the const form of the index operator, so both forms are covered.
    const CZorvGePoint2d& cp = p;
    EXPECT_EQ(cp[0], 3.0);
    EXPECT_EQ(cp[1], 4.0);
    EXPECT_EQ(cp[2], 1.0);
    // For index 0 the non-const operator refers to the coordinate itself, so the write reaches x.
    p[0] = 7.0;
    EXPECT_EQ(p.x, 7.0);
    // A write through the homogeneous coordinate does not stick.
    p[2] = 5.0;
    EXPECT_EQ(p[2], 1.0);
    EXPECT_EQ(cp[2], 1.0);
}

// The angle is that of the direction from p to the other point, counted counterclockwise from +x.
// From (1, 1) to (1, 0) the direction is (0, -1), giving 3 pi / 2 and not -pi / 2. For two equal
// points it is 0.
TEST(ZorvGePoint2d, DistanceAndAngle)
{
    const CZorvGePoint2d p(1, 1);
    EXPECT_DOUBLE_EQ(p.distanceTo(CZorvGePoint2d(4, 5)), 5.0);
    EXPECT_DOUBLE_EQ(p.angleTo(CZorvGePoint2d(1, 0)), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(p.angleTo(CZorvGePoint2d(0, 1)), kPi);
    EXPECT_EQ(p.angleTo(p), 0.0);
}

TEST(ZorvGePoint2d, RotatingAboutItselfChangesNothing)
{
    const CZorvGePoint2d centre(1.0 / 3.0, 2.0 / 7.0);
    // The point is 0.4e-6 from the centre, within the 1e-6 of operator==, so it counts as the
    // centre itself.
    CZorvGePoint2d p(centre.x + 0.4e-6, centre.y);
    const CZorvGePoint2d before = p;
    p.rotateBy(1.234, centre);
    // Comparing the bytes rules out even a change in the last bit, which a rotation followed by
    // adding the centre back could cause.
    EXPECT_EQ(std::memcmp(&p.x, &before.x, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&p.y, &before.y, sizeof(double)), 0);

    // A point clearly away from the centre does turn: the offset (1, 0) becomes (0, 1), giving (1,
    // 1).
    CZorvGePoint2d q(2, 0);
    q.rotateBy(kPi / 2, CZorvGePoint2d(1, 0));
    EXPECT_NEAR(q.x, 1.0, 1e-12);
    EXPECT_NEAR(q.y, 1.0, 1e-12);
}

TEST(ZorvGePoint2d, TransformUsesRowsZeroAndOne)
{
    CZorvGeMatrix2d m(true);
    m(0, 0) = 2;
    m(0, 1) = 3;
    m(0, 2) = 4;
    m(1, 0) = 5;
    m(1, 1) = 6;
    m(1, 2) = 7;
    m(2, 0) = 100; // the third row is not used
    m(2, 2) = 100;
    // The results are 2 + 3 + 4 = 9 and 5 + 6 + 7 = 18. There is no division by a homogeneous
    // coordinate, which this third row would make 200.
    CZorvGePoint2d p(1, 1);
    p.transformBy(m);
    EXPECT_EQ(p.x, 9.0);
    EXPECT_EQ(p.y, 18.0);

    CZorvGePoint2d r;
    r.setToProduct(CZorvGeMatrix2d::translation(CZorvGeVector2d(1, 2)), CZorvGePoint2d(3, 3));
    EXPECT_EQ(r.x, 4.0);
    EXPECT_EQ(r.y, 5.0);
}

// Each coordinate becomes base + factor * (coordinate - base): 1 + 2 * 2 = 5, and with factor 0.5,
// 1 + 0.5 * 2 = 2.
TEST(ZorvGePoint2d, ScaleAboutABase)
{
    CZorvGePoint2d p(3, 3);
    p.scaleBy(2.0, CZorvGePoint2d(1, 1));
    EXPECT_DOUBLE_EQ(p.x, 5.0);
    EXPECT_DOUBLE_EQ(p.y, 5.0);
    CZorvGePoint2d q(3, 3);
    q.scaleBy(2.0, 0.5, CZorvGePoint2d(1, 1));
    EXPECT_DOUBLE_EQ(q.x, 5.0);
    EXPECT_DOUBLE_EQ(q.y, 2.0);
}

TEST(ZorvGePoint2d, MirrorAcrossAxisLines)
{
    struct Case {
        CZorvGePoint2d s, e, p, expected;
    };
    // The four axes are horizontal, diagonal, vertical and diagonal with its ends exchanged. The
    // second and fourth must agree, since the direction of the axis has no effect on a reflection.
    const Case cases[] = {
        {{0, 2}, {5, 2}, {1, 0}, {1, 4}},
        {{0, 0}, {1, 1}, {2, 0}, {0, 2}},
        {{3, 0}, {3, 7}, {0, 5}, {6, 5}},
        {{1, 1}, {0, 0}, {2, 0}, {0, 2}}, // the axis runs the other way
    };
    for (const Case& c : cases) {
        // mirror() works in place, so it is given a copy of the constant table entry.
        CZorvGePoint2d p = c.p;
        p.mirror(CZorvGeLine2d(c.s, c.e));
        EXPECT_NEAR(p.x, c.expected.x, 1e-12);
        EXPECT_NEAR(p.y, c.expected.y, 1e-12);
    }
}

TEST(ZorvGePoint2d, SlantMovesByTheTurnedPerpendicular)
{
    const CZorvGeLine2d xAxis(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    // The perpendicular from the line to (3, 2) is (0, 2); turned clockwise by 45 degrees it
    // is (sqrt 2, sqrt 2).
    CZorvGePoint2d p(3, 2);
    // The angle is negative for a clockwise turn. Without stretch the move keeps the length of the
    // perpendicular, 2.
    p.slantBy(xAxis, -kPi / 4, false);
    EXPECT_NEAR(p.x, 3 + std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(p.y, 2 + std::sqrt(2.0), 1e-12);

    // With stretch the move is 2 / cos(45 degrees) long.
    CZorvGePoint2d q(3, 2);
    // 2 / cos 45 degrees is about 2.828, which splits into 2 along the line and 2 away from it, so
    // the point ends at (5, 4).
    q.slantBy(xAxis, -kPi / 4, true);
    EXPECT_NEAR(q.x, 3 + 2.0, 1e-9);
    EXPECT_NEAR(q.y, 2 + 2.0, 1e-9);

    // A point on the line does not move.
    CZorvGePoint2d on(4, 0);
    on.slantBy(xAxis, 0.3, true);
    EXPECT_NEAR(on.x, 4.0, 1e-12);
    EXPECT_NEAR(on.y, 0.0, 1e-12);
}

// The record is x, y and then the word, 8 + 8 + 4 bytes with no header. The word is written even
// when it is 0, so the length does not depend on its value.
TEST(ZorvGePoint2d, RecordIsTwentyBytesWithTheExtraWord)
{
    CMemFile file;
    CZorvGePoint2d(1, 2).save(&file);
    ASSERT_EQ(file.Data().size(), 20u);
    double x = 0, y = 0;
    std::memcpy(&x, file.Data().data(), 8);
    std::memcpy(&y, file.Data().data() + 8, 8);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    for (int i = 16; i < 20; ++i)
        EXPECT_EQ(file.Data()[i], 0);

    CMemFile withWord;
    // Four different bytes make the order visible: the lowest byte of the word comes first.
    withExtra(-3.5, 4.25, 0x01020304u).save(&withWord);
    const std::vector<BYTE> tail(withWord.Data().begin() + 16, withWord.Data().end());
    EXPECT_EQ(tail, (std::vector<BYTE>{0x04, 0x03, 0x02, 0x01}));

    // Saving leaves the file position at the end, so it must go back to the start before the
    // record can be read.
    withWord.SeekToBegin();
    CZorvGePoint2d back;
    back.read(&withWord);
    EXPECT_FALSE(withWord.HadShortRead());
    EXPECT_EQ(back.x, -3.5);
    EXPECT_EQ(back.y, 4.25);
    EXPECT_EQ(back.extra, 0x01020304u);
}

// A field changes only when all its bytes are there. With 12 bytes x is read and y keeps 9,
// although half of y is present; with 19 bytes three of the four bytes of `extra` are not enough.
// The initial 9s differ from the stored 1, 2 and 3, so an untouched field can be recognised.
TEST(ZorvGePoint2d, ShortRecordKeepsTheFieldsNotReached)
{
    CMemFile full;
    withExtra(1, 2, 3).save(&full);
    for (std::size_t size : {0u, 5u, 8u, 12u, 16u, 19u}) {
        // Cuts the good record to its first `size` bytes; a size of 0 makes an empty file.
        CMemFile file(std::vector<BYTE>(full.Data().begin(), full.Data().begin() + size));
        CZorvGePoint2d p = withExtra(9, 9, 9);
        p.read(&file);
        EXPECT_TRUE(file.HadShortRead()) << size;
        EXPECT_EQ(p.x, size >= 8 ? 1.0 : 9.0) << size;
        EXPECT_EQ(p.y, size >= 16 ? 2.0 : 9.0) << size;
        EXPECT_EQ(p.extra, 9u) << size;
    }
}
