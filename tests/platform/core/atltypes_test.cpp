/*
 * Fixes the integer geometry of CPoint, CSize and CRect: point arithmetic, rectangle edges, and
 * the set operations. Rectangles take in their left and top edges but not the right and bottom
 * ones, and the tests for emptiness, containment and overlap agree on that. Methods that change a
 * rectangle are checked in sequence on one object, so the expected values build on the steps
 * before.
 */
#include "mfc/atltypes.h"

#include <gtest/gtest.h>

TEST(CPointCSize, Arithmetic)
{
    CPoint p(3, 4);
    p.Offset(1, -1);
    EXPECT_EQ(p, CPoint(4, 3));
    EXPECT_EQ(p + CSize(1, 1), CPoint(5, 4));
    EXPECT_EQ(CPoint(5, 5) - CPoint(2, 1), CSize(3, 4));
    EXPECT_EQ(-p, CPoint(-4, -3));
    p -= CSize(4, 3);
    EXPECT_EQ(p, CPoint(0, 0));
    EXPECT_NE(p, CPoint(0, 1));
    EXPECT_EQ(CSize(2, 3) + CSize(1, 1), CSize(3, 4));
    // A packed point carries signed 16-bit halves.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(0xFFFE0005)), CPoint(5, -2));
}

TEST(CRect, SizeCornersAndCentre)
{
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.Size(), CSize(20, 40));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(30, 60));
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
    // TopLeft() gives access to the corner itself: assigning moves it while right and bottom stay.
    r.TopLeft() = CPoint(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 30, 60));
    // -3 / 2 is cut toward zero to -1, not rounded down to -2.
    EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1));
}

TEST(CRect, PtInRectEdges)
{
    const CRect r(0, 0, 10, 5);
    // For a 10 by 5 rectangle, (9,4) is the last point inside; x = 10 or y = 5 is already out.
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{0, 0, true},   {9, 4, true},  {10, 0, false}, {0, 5, false},
                 {-1, 0, false}, {5, -1, false}, {10, 5, false}, {5, 2, true}};
    for (const auto& c : cases) EXPECT_EQ(!!r.PtInRect(CPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE(CRect(5, 5, 5, 5).PtInRect(CPoint(5, 5)));
}

TEST(CRect, NormalizeInflateOffset)
{
    // Left 10 beyond right 0 counts as empty until NormalizeRect swaps the sides.
    CRect r(10, 10, 0, 0);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 0, 10, 10));
    EXPECT_FALSE(r.IsRectEmpty());
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(-2, -3, 12, 13));
    r.DeflateRect(2, 3);
    r.OffsetRect(5, -5);
    EXPECT_EQ(r, CRect(5, -5, 15, 5));
    // The four amounts go to left, top, right, bottom: 5-1, -5-2, 15+3, 5+4.
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(4, -7, 18, 9));
    r.MoveToXY(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 14, 16));
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_TRUE(CRect(0, 0, 0, 5).IsRectEmpty());
}

TEST(CRect, IntersectAndUnion)
{
    CRect out;
    const CRect a(0, 0, 10, 10), b(5, 5, 20, 20), far(30, 30, 40, 40), touching(10, 0, 20, 10);
    EXPECT_TRUE(out.IntersectRect(a, b));
    EXPECT_EQ(out, CRect(5, 5, 10, 10));
    // A failed intersection clears the result; out held (5,5,10,10) before.
    EXPECT_FALSE(out.IntersectRect(a, far));
    EXPECT_TRUE(out.IsRectNull());
    EXPECT_FALSE(out.IntersectRect(a, touching)); // shared edge only
    EXPECT_TRUE(out.UnionRect(a, far));
    // The union is the bounding box, so it also covers the gap between the two.
    EXPECT_EQ(out, CRect(0, 0, 40, 40));
    EXPECT_TRUE(out.UnionRect(a, CRect(100, 100, 100, 200))); // the empty one is ignored
    EXPECT_EQ(out, a);
    EXPECT_FALSE(out.UnionRect(CRect(), CRect(1, 1, 1, 1)));
    EXPECT_EQ(a & b, CRect(5, 5, 10, 10));
    EXPECT_EQ(a | b, CRect(0, 0, 20, 20));
    // The cut spans the full height of a, so what remains is still a rectangle: x from 4 to 10.
    EXPECT_TRUE(out.SubtractRect(a, CRect(0, 0, 4, 10)));
    EXPECT_EQ(out, CRect(4, 0, 10, 10));
}
