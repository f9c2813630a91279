// The parameter-relation figure: layout of a small template, links, zoom about a point, fit.
#include <gtest/gtest.h>

#include "app/panes/staticattview.h"
#include "msxml/xmldomdocument.h"
#include "msxml/xmldomnodelist.h"
#include "win/zorvinput.h"
#include "shell/parametertable.h"
#include "treelisttestenv.h"

#include <cmath>

namespace {

// Three groups: A's value "W" names B's parameter W (the next box), A's "D" names C's D (through
// B), and B's value "Q" names nothing.
const char* kXml = R"(<ROOT>
<ATTRIBUTE group="A"><LEN>W</LEN><DEP>D</DEP></ATTRIBUTE>
<ATTRIBUTE group="B"><W>10</W><X>Q</X><Y>1</Y></ATTRIBUTE>
<ATTRIBUTE group="C"><Z>3</Z><D>4</D></ATTRIBUTE>
</ROOT>)";

class AttViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureTreeListApp();
        ZorvResetWindowState();
        ASSERT_TRUE(doc.loadXML(kXml));
        IXMLDOMNodeListPtr children = doc.documentElement()->childNodes();
        for (long i = 0; i < children->length(); ++i)
            table.ReadAttributes(children->item(i));
        tables.SetAt("t.xml", &table);
    }
    IXMLDOMDocument2 doc;
    CParameterTable table;
    CMapStringToPtr tables;
};

TEST_F(AttViewTest, BoxesStandInOneRowThirtyUnitsApartAndLinksReachLaterGroups)
{
    CStaticAttView figure;
    figure.BuildFigure(&tables, 1);
    ASSERT_EQ(figure.GetBoxes().size(), 3u);
    for (std::size_t i = 0; i + 1 < 3; ++i) {
        const auto a = figure.GetBoxes()[i]->FrameBounds();
        const auto b = figure.GetBoxes()[i + 1]->FrameBounds();
        EXPECT_NEAR(b.X - (a.X + a.Width), 30.0, 1.0);
        EXPECT_NEAR(b.Y, 5.0, 0.01);
    }
    EXPECT_NEAR(figure.GetBoxes()[0]->FrameBounds().X, 5.0, 0.01);
    // W lies one row higher in B than LEN in A? Both are first rows: one segment at equal height.
    // D goes below B: five segments.
    const auto& links = figure.GetLinks();
    ASSERT_EQ(links.size(), 6u);
    const auto& v = *figure.GetBoxes()[0]->m_values[0];
    const auto& n = *figure.GetBoxes()[1]->m_names[0];
    EXPECT_EQ(links[0]->x1, static_cast<int>(std::lround(v.m_cellX + v.m_cellW)));
    EXPECT_EQ(links[0]->x2, static_cast<int>(std::lround(n.m_cellX)));
    EXPECT_EQ(links[0]->y1, links[0]->y2);
    const auto bBox = figure.GetBoxes()[1]->FrameBounds();
    EXPECT_EQ(links[3]->y1, static_cast<int>(std::lround(bBox.Y + bBox.Height + 5.0)));
}

TEST_F(AttViewTest, EmptyAndMissingInputGiveAnEmptyFigure)
{
    CStaticAttView figure;
    figure.BuildFigure(nullptr, 1);
    EXPECT_TRUE(figure.GetBoxes().empty());
    CMapStringToPtr none;
    figure.BuildFigure(&none, 1);
    EXPECT_TRUE(figure.GetBoxes().empty());
    // Fitting a figure that was never built keeps an identity scale.
    figure.FitToWindow();
    EXPECT_DOUBLE_EQ(figure.GetZoom(), 1.0);
    CParameterTable empty;
    CMapStringToPtr onlyEmpty;
    onlyEmpty.SetAt("e.xml", &empty);
    figure.BuildFigure(&onlyEmpty, 0);
    EXPECT_TRUE(figure.GetBoxes().empty());
    EXPECT_TRUE(std::isfinite(figure.GetZoom()));
}

TEST_F(AttViewTest, ZoomKeepsThePointUnderTheCursorAndFitShowsEveryBox)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_VISIBLE, RECT{0, 0, 500, 400}, nullptr, 0));
    CStaticAttView figure;
    ASSERT_TRUE(figure.Create(L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, RECT{0, 0, 400, 300}, &parent, 1012));
    figure.BuildFigure(&tables, 1);
    for (const auto& box : figure.GetBoxes()) {
        const auto b = box->FrameBounds();
        double x0, y0, x1, y1;
        figure.FigureToClient(b.X, b.Y, &x0, &y0);
        figure.FigureToClient(b.X + b.Width, b.Y + b.Height, &x1, &y1);
        EXPECT_GE(x0, 0);
        EXPECT_GE(y0, 0);
        EXPECT_LE(x1, 400);
        EXPECT_LE(y1, 300);
    }
    // The figure point under (120, 80) stays there through three zooms and a middle drag.
    const POINT p{120, 80};
    auto figurePointAt = [&figure](POINT c, double* fx, double* fy) {
        double ox, oy, ux, uy;
        figure.FigureToClient(0, 0, &ox, &oy);
        figure.FigureToClient(1, 1, &ux, &uy);
        *fx = (c.x - ox) / (ux - ox);
        *fy = (c.y - oy) / (uy - oy);
    };
    double fx, fy;
    figurePointAt(p, &fx, &fy);
    for (int i = 0; i < 3; ++i)
        figure.ZoomAbout(p, 2.0);
    double cx, cy;
    figure.FigureToClient(fx, fy, &cx, &cy);
    EXPECT_NEAR(cx, p.x, 1e-3);
    EXPECT_NEAR(cy, p.y, 1e-3);
    figure.SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(10, 10));
    figure.SendMessage(WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(40, 30));
    figurePointAt(p, &fx, &fy);
    figure.ZoomAbout(p, 0.5);
    figure.FigureToClient(fx, fy, &cx, &cy);
    EXPECT_NEAR(cx, p.x, 1e-3);
    EXPECT_NEAR(cy, p.y, 1e-3);
    // Painting draws the boxes (black and blue) on white.
    figure.UpdateWindow();
    figure.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
