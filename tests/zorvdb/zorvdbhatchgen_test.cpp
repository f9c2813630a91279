// Hatch line generation: families over the covering circle, even-odd pairing of the cuts, dash
// phases, regeneration through a changed boundary, the limits on bad patterns and boundaries,
// and the pattern sample of the hatch dialog.
#include "hatchfixture.h"

#include "gdi/zorvrecordingdc.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"

#include <cmath>
#include <functional>
#include <numbers>

using namespace entitytest;

namespace {
double Length(const CZorvGeLine2d& l) { return l.startPoint().distanceTo(l.endPoint()); }

// A fit spline through the control points; closed by its flag when told.
CZorvDbSpline* Spline(std::initializer_list<CZorvGePoint2d> points, bool closed)
{
    auto* s = new CZorvDbSpline(0.49);
    std::vector<CZorvGePoint2d> pts(points);
    s->SetCtrlVertexes(&pts);
    s->updatePoly();
    s->SetClosed(closed);
    s->setGripPoints();
    return s;
}
} // namespace

TEST_F(HatchTest, HorizontalLinesAcrossASquareEveryUnitThroughItsCentre)
{
    CZorvDbHatch* h = hatch(L"Stripes", {square(0, 0, 10)});
    ASSERT_TRUE(h->MakeHatch());
    EXPECT_FALSE(h->IsDirty());
    EXPECT_EQ(h->Base(), CZorvGePoint2d(5, 5));
    const auto& lines = h->Lines();
    // The seed line through the centre, then 1..4 units above (y = 10 touches the edge:
    // the top and bottom edges lie on lines 5 and -5 themselves).
    std::vector<double> ys;
    for (const CZorvGeLine2d& l : lines) {
        EXPECT_NEAR(l.startPoint().y, l.endPoint().y, 1e-9);
        ys.push_back(std::round(l.startPoint().y * 1000) / 1000);
    }
    ASSERT_GE(ys.size(), 9u);
    EXPECT_EQ(std::vector<double>(ys.begin(), ys.begin() + 5), (std::vector<double> {5, 6, 7, 8, 9}));
    for (const CZorvGeLine2d& l : lines) {
        if (l.startPoint().y <= 0.5 || l.startPoint().y >= 9.5) continue;
        EXPECT_NEAR(std::min(l.startPoint().x, l.endPoint().x), 0, 1e-9);
        EXPECT_NEAR(std::max(l.startPoint().x, l.endPoint().x), 10, 1e-9);
    }
    // Moving the square moves the lines.
    h->translateBy(CZorvGeVector2d(100, 0));
    h->MakeHatch();
    EXPECT_EQ(h->Base(), CZorvGePoint2d(105, 5));
    EXPECT_NEAR(std::min(h->Lines()[0].startPoint().x, h->Lines()[0].endPoint().x), 100, 1e-9);
}

TEST_F(HatchTest, AFamilyAt45DegreesOverASquareHasTheExpectedCountAndLengths)
{
    // Offset 1 across the lines at 45 degrees: the lines are x - y = c for c = k * sqrt(2),
    // |c| < 10; each is the chord of the square between its two edges.
    auto* h = new CZorvDbHatch(CStringW(L"Indented"), 1.0, 0.0);
    add(h);
    auto* sq = add(square(0, 0, 10));
    h->AddBoundary(sq);
    h->SetPattern(CStringW(L"Stripes"));
    h->SetRotation(std::numbers::pi / 4);
    h->MakeHatch();
    const double s = std::sqrt(2.0);
    int count = 0;
    for (const CZorvGeLine2d& l : h->Lines()) {
        const CZorvGeVector2d d = l.endPoint() - l.startPoint();
        EXPECT_NEAR(std::fabs(d.x), std::fabs(d.y), 1e-9) << "at 45 degrees";
        // The line's distance from the centre across the lines, and its chord length.
        const double across = ((l.startPoint() - CZorvGePoint2d(5, 5)).dotProduct(CZorvGeVector2d(-1, 1) / s));
        const double k = std::round(across);
        EXPECT_NEAR(across, k, 1e-9);
        EXPECT_NEAR(Length(l), (10 - std::fabs(k) * s) * s, 1e-9) << k;
        ++count;
    }
    // |k| * sqrt(2) < 10: k from -7 to 7.
    EXPECT_EQ(count, 15);
}

TEST_F(HatchTest, ACircleInsideARectangleLeavesAGap)
{
    auto* rect = polygon({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    auto* hole = new CZorvDbCircle(CZorvGePoint2d(10, 5), 2.5);
    CZorvDbHatch* h = hatch(L"Stripes", {rect, hole});
    h->MakeHatch();
    // Line y = 5 (the seed) runs 0..7.5 and 12.5..20; y = 8 passes above the circle.
    std::vector<std::pair<double, double>> at5, at8;
    for (const CZorvGeLine2d& l : h->Lines()) {
        const double y = l.startPoint().y;
        const auto span = std::make_pair(std::min(l.startPoint().x, l.endPoint().x), std::max(l.startPoint().x, l.endPoint().x));
        if (std::fabs(y - 5) < 1e-9) at5.push_back(span);
        if (std::fabs(y - 8) < 1e-9) at8.push_back(span);
    }
    ASSERT_EQ(at5.size(), 2u);
    EXPECT_NEAR(at5[0].first, 0, 1e-9);
    EXPECT_NEAR(at5[0].second, 7.5, 1e-9);
    EXPECT_NEAR(at5[1].first, 12.5, 1e-9);
    EXPECT_NEAR(at5[1].second, 20, 1e-9);
    ASSERT_EQ(at8.size(), 1u);
    EXPECT_NEAR(at8[0].second - at8[0].first, 20, 1e-9);
}

TEST_F(HatchTest, DashPhasesMoveByTheOffsetFromLineToLine)
{
    // Dash 1, gap 1, offset (0.5, 1): on line k the dashes start at x = 5 + k * 0.5 + 2n (the
    // seed's pattern point is the centre (5, 5)).
    CZorvDbHatch* h = hatch(L"Dashed", {square(0, 0, 10)});
    h->MakeHatch();
    ASSERT_FALSE(h->Lines().empty());
    int checked = 0;
    for (const CZorvGeLine2d& l : h->Lines()) {
        const double y = l.startPoint().y;
        if (y < 0.5 || y > 9.5) continue; // the square's own top and bottom edges
        const double k = y - 5;
        ASSERT_NEAR(k, std::round(k), 1e-9);
        const double x0 = l.startPoint().x, x1 = l.endPoint().x;
        EXPECT_LE(x0, x1);
        if (x1 - x0 < 1e-9) continue; // a dash's end that falls on the left edge leaves a dot
        EXPECT_LE(x1 - x0, 1 + 1e-9);
        // A dash starts on the phase unless it was cut by the left edge, and it ends on the
        // phase plus 1 unless the right edge cut it.
        const double phase = 5 + std::round(k) * 0.5;
        const double fromPhase = std::fmod(std::fmod(x0 - phase, 2.0) + 2.0, 2.0);
        if (x0 > 1e-9) {
            EXPECT_NEAR(std::min(fromPhase, 2 - fromPhase), 0, 1e-9) << "y " << y << " x " << x0;
            ++checked;
        }
        if (x0 > 1e-9 && x1 < 10 - 1e-9) {
            EXPECT_NEAR(x1 - x0, 1, 1e-9);
        }
    }
    EXPECT_GT(checked, 30);
    // Lines on both sides of the seed follow the same rule (negative k included).
    bool below = false;
    for (const CZorvGeLine2d& l : h->Lines()) below = below || l.startPoint().y < 4.5;
    EXPECT_TRUE(below);
}

TEST_F(HatchTest, AChangedBoundaryRegeneratesTheHatch)
{
    auto* sq = square(0, 0, 10);
    CZorvDbHatch* h = hatch(L"Stripes", {sq});
    h->MakeHatch();
    const std::size_t before = h->Lines().size();
    // Stretch the square to twice its height: the curve tells the drawing it changed.
    sq->SetPointAt(2, CZorvGePoint2d(10, 20));
    sq->SetPointAt(3, CZorvGePoint2d(0, 20));
    sq->setGripPoints();
    sq->OnCurveChanged();
    EXPECT_FALSE(h->IsDirty());
    EXPECT_GT(h->Lines().size(), before + 8);
    EXPECT_EQ(h->Base(), CZorvGePoint2d(5, 10));
    // Another curve changes nothing.
    auto* other = add(square(50, 50, 1));
    other->SetBoundary(1);
    EXPECT_FALSE(h->OnBoundaryChanged(other));
}

TEST_F(HatchTest, BadPatternsGiveADefinedResult)
{
    struct Case {
        const wchar_t* pattern;
        bool lines;
        bool logged;
    } cases[] = {
        {L"ZeroStep", false, true},   // no spacing across the lines: left out
        {L"ZeroDashes", false, true}, // dashes without length: left out
        {L"Huge", true, false},       // only the seed line
        {L"NotANumber", false, true},
        {L"Missing", false, false},   // an unknown name: no pattern, no lines
        {L"Short", true, false},      // the families before the short one
    };
    for (const Case& c : cases) {
        logs().clear();
        CZorvDbHatch* h = hatch(c.pattern, {square(0, 0, 10)});
        EXPECT_TRUE(h->MakeHatch());
        EXPECT_FALSE(h->IsDirty());
        EXPECT_EQ(!h->Lines().empty(), c.lines) << CStringA(c.pattern).GetString();
        EXPECT_EQ(!logs().empty(), c.logged) << CStringA(c.pattern).GetString();
    }
    CZorvDbHatch* huge = hatch(L"Huge", {square(0, 0, 10)});
    huge->MakeHatch();
    EXPECT_EQ(huge->Lines().size(), 1u);
    CZorvDbHatch* shortOne = hatch(L"Short", {square(0, 0, 10)});
    shortOne->MakeHatch();
    for (const CZorvGeLine2d& l : shortOne->Lines()) EXPECT_NEAR(l.startPoint().y, l.endPoint().y, 1e-9) << "first family only";
}

TEST_F(HatchTest, TooManyLinesAreCutOffAtTheLimitAndLogged)
{
    CZorvDbHatch* h = hatch(L"Tiny", {square(0, 0, 10)});
    h->MakeHatch();
    EXPECT_LE(h->Lines().size(), CZorvDbHatch::kMaxHatchLines);
    EXPECT_GT(h->Lines().size(), 0u);
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_NE(logs()[0].find(L"limit"), std::wstring::npos);
    // A huge scale on a dashed pattern with tiny dashes is bounded too.
    CZorvDbHatch* d = hatch(L"Dashed", {square(0, 0, 10)});
    d->SetScale(1e-7);
    d->MakeHatch();
    EXPECT_LE(d->Lines().size(), CZorvDbHatch::kMaxHatchLines);
    // Nothing but gaps along long lines: the walk along the lines stops at its limit.
    logs().clear();
    CZorvDbHatch* gaps = hatch(L"GapsOnly", {square(0, 0, 1000)});
    gaps->MakeHatch();
    EXPECT_TRUE(gaps->Lines().empty());
    ASSERT_EQ(logs().size(), 1u);
    // The message names the limit that stopped it, and says that nothing was made.
    EXPECT_NE(logs()[0].find(L"dashes and gaps are too short for the region"), std::wstring::npos) << logs()[0];
    EXPECT_NE(logs()[0].find(L"no line was generated"), std::wstring::npos) << logs()[0];
}

TEST_F(HatchTest, BoundaryCasesGiveADefinedResult)
{
    // Self-intersecting (a bow tie): the even-odd rule fills both triangles.
    CZorvDbHatch* bow = hatch(L"Stripes", {polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}})});
    bow->MakeHatch();
    EXPECT_FALSE(bow->Lines().empty());
    for (const CZorvGeLine2d& l : bow->Lines()) {
        const double y = l.startPoint().y, x0 = std::min(l.startPoint().x, l.endPoint().x),
                     x1 = std::max(l.startPoint().x, l.endPoint().x);
        if (y > 0.5 && y < 5 - 1e-9) {
            EXPECT_TRUE(x1 <= y + 1e-9 || x0 >= 10 - y - 1e-9) << y;
        }
    }
    // An open boundary is refused; one that is opened later cuts as it now runs, without being
    // told: the lines across the square meet only its right side, once each, and a line cut
    // once has no inside piece.
    auto* open = polygon({{0, 0}, {10, 0}, {10, 10}}, false);
    CZorvDbHatch* h = hatch(L"Stripes", {});
    EXPECT_FALSE(h->AddBoundary(open));
    delete open;
    auto* later = add(square(0, 0, 10));
    h->AddBoundary(later);
    h->MakeHatch();
    EXPECT_GT(h->Lines().size(), 5u);
    later->SetClosed(false);
    later->RemoveVertexAt(3);
    h->MakeHatch();
    for (const CZorvGeLine2d& l : h->Lines())
        EXPECT_FALSE(l.startPoint().y > 0.5 && l.startPoint().y < 9.5) << l.startPoint().y;
    // An erased boundary still bounds the hatch: it keeps its lines.
    auto* gone = add(square(0, 0, 10));
    CZorvDbHatch* e = hatch(L"Stripes", {});
    e->AddBoundary(gone);
    e->MakeHatch();
    const std::size_t before = e->Lines().size();
    EXPECT_GT(before, 0u);
    gone->Erase();
    e->SetScale(1);
    e->MakeHatch();
    EXPECT_EQ(e->Lines().size(), before);
    // The erased curve is the caller's; the drawing keeps an erased copy of it for its hatch.
    EXPECT_FALSE(gone->IsDbEntity());
    ASSERT_EQ(e->Boundaries().size(), 1u);
    EXPECT_NE(e->Boundaries()[0], gone);
    EXPECT_TRUE(e->Boundaries()[0]->isErased());
    EXPECT_TRUE(e->Boundaries()[0]->IsDbEntity());
    delete gone;
    // No boundaries: no lines, base at the origin.
    CZorvDbHatch* none = hatch(L"Stripes", {});
    none->SetBase(CZorvGePoint2d(3, 3));
    none->MakeHatch();
    EXPECT_TRUE(none->Lines().empty());
    EXPECT_EQ(none->Base(), CZorvGePoint2d(0, 0));
}

TEST_F(HatchTest, NearCutsMergeAndATouchingLineGivesAPoint)
{
    CZorvDbHatch h(CStringW(L"Stripes"), 1, 0);
    std::map<double, CZorvGePoint2d> cuts {{0, {0, 0}}, {0.0005, {0.0005, 0}}, {4, {4, 0}}};
    h.MakeAContinueHatchLine(cuts);
    ASSERT_EQ(h.Lines().size(), 1u);
    EXPECT_EQ(h.Lines()[0].endPoint(), CZorvGePoint2d(4, 0));
    std::map<double, CZorvGePoint2d> odd {{0, {0, 0}}, {2, {2, 0}}, {5, {5, 0}}};
    h.MakeAContinueHatchLine(odd);
    ASSERT_EQ(h.Lines().size(), 3u);
    EXPECT_EQ(h.Lines()[2].startPoint(), h.Lines()[2].endPoint());
}

TEST_F(HatchTest, APieceShorterThanTheRestOfItsDashGetsNoLine)
{
    CZorvDbHatch h(CStringW(L"Dashed"), 1, 0);
    ASSERT_TRUE(h.hatchPattern().count() == 1);
    CHatchPattern pattern = h.hatchPattern();
    pattern.GetPatternDefInfo(1, 0, 0);
    PatDefinition_tag def;
    pattern.GetNextPatternInfo(def);
    // Phase origin at x = 0: the dash 0..1 holds a piece 0.2..0.5 (rest 0.8 > 0.3): no line;
    // a piece 0.5..3.5 gets the rest 0.5..1 and the dash 2..3, and 3.5 lies in a gap.
    std::map<double, CZorvGePoint2d> shortPiece {{0.2, {0.2, 0}}, {0.5, {0.5, 0}}};
    h.MakeADashedHatchLine(def, shortPiece, CZorvGePoint2d(0, 0), CZorvGePoint2d(-10, 0), CZorvGeVector2d(), 0);
    EXPECT_TRUE(h.Lines().empty());
    std::map<double, CZorvGePoint2d> longPiece {{0.5, {0.5, 0}}, {3.5, {3.5, 0}}};
    h.MakeADashedHatchLine(def, longPiece, CZorvGePoint2d(0, 0), CZorvGePoint2d(-10, 0), CZorvGeVector2d(), 0);
    ASSERT_EQ(h.Lines().size(), 2u);
    EXPECT_EQ(h.Lines()[0].startPoint(), CZorvGePoint2d(0.5, 0));
    EXPECT_EQ(h.Lines()[0].endPoint(), CZorvGePoint2d(1, 0));
    EXPECT_EQ(h.Lines()[1].startPoint(), CZorvGePoint2d(2, 0));
    EXPECT_EQ(h.Lines()[1].endPoint(), CZorvGePoint2d(3, 0));
    // A dash that runs past the piece's end is cut there.
    std::map<double, CZorvGePoint2d> cut {{1.5, {1.5, 0}}, {2.5, {2.5, 0}}};
    h.MakeADashedHatchLine(def, cut, CZorvGePoint2d(0, 0), CZorvGePoint2d(-10, 0), CZorvGeVector2d(), 0);
    ASSERT_EQ(h.Lines().size(), 3u);
    EXPECT_EQ(h.Lines()[2].startPoint(), CZorvGePoint2d(2, 0));
    EXPECT_EQ(h.Lines()[2].endPoint(), CZorvGePoint2d(2.5, 0));
}

TEST_F(HatchTest, ThePreviewDrawsTheSampleAndLeavesTheBoundariesAsTheyWere)
{
    CZorvDbHatch h(CStringW(L"Stripes"), 1, 0);
    auto* keep = square(0, 0, 5);
    h.AddBoundary(keep);
    HDC hdc = ZorvCreateRecordingDC(100, 80);
    CDC dc;
    dc.Attach(hdc);
    const double m = h.DrawPreview(&dc, 100, 80, 2.0);
    const std::vector<CZorvGdiRecord> records = *ZorvRecordsOf(hdc);
    ::DeleteDC(dc.Detach());
    EXPECT_DOUBLE_EQ(m, 1.0) << "offset y 1 at scale 2, divided by the scale";
    ASSERT_EQ(h.Boundaries().size(), 1u);
    EXPECT_EQ(h.Boundaries()[0], keep);
    int lineTos = 0;
    for (const CZorvGdiRecord& r : records) lineTos += r.call == "LineTo";
    EXPECT_GT(lineTos, 4 + 10) << "the square and the lines";
    // Scale 0 gives no unit and no division by zero.
    CZorvDbHatch zero(CStringW(L"Stripes"), 1, 0);
    EXPECT_EQ(zero.DrawPreview(nullptr, 100, 80, 0.0), 0.0);
    EXPECT_TRUE(zero.Boundaries().empty());
}

// The sample's unit, which the pattern dialog shows as the default distance, is the family's
// spacing across its lines whatever the angle of the lines (the offset turns with them), and
// whichever way the offset points.
TEST_F(HatchTest, ThePreviewsUnitIsTheSpacingAcrossTheLinesAtAnyAngle)
{
    CHatchPattern::SetDefaultFile(CStringW(ZORV_FIXTURES "/hatch/angles.hpt"));
    const std::pair<const wchar_t*, double> cases[] = {{L"A0", 1}, {L"A30", 1}, {L"A45", 1}, {L"A90", 1},
        {L"A135", 1}, {L"A270", 1}, {L"SHIFTED60", 2}, {L"DOWN", 0.5}};
    for (const auto& [name, spacing] : cases) {
        SCOPED_TRACE(std::string(CStringA(name).GetString()));
        CZorvDbHatch h(CStringW(name), 1, 0.3);
        EXPECT_NEAR(h.DrawPreview(nullptr, 50, 40, 10.0), spacing, 1e-12);
    }
}

TEST_F(HatchTest, ClosedSplinesEllipsesAndBoxesBoundHatchesAlsoAfterReading)
{
    struct Case {
        const char* name;
        std::function<CZorvDbCurve*()> make;
        bool closed;
    };
    const Case cases[] = {
        {"spline closed by its flag", [] { return Spline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true); }, true},
        {"spline ending at its start", [] { return Spline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, false); }, true},
        {"open spline", [] { return Spline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false); }, false},
        {"ellipse", [] { return new CZorvDbEllipse(CZorvGePoint2d(5, 5), CZorvGeVector2d(6, 0), 0.5); }, true},
        {"box", [] { return new CZorvDbBox(CZorvGePoint2d(0, 0), 10, 8, 0.3); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvDbCurve* boundary = add(c.make());
        EXPECT_EQ(boundary->IsClosedCurve(), c.closed);
        auto* h = new CZorvDbHatch(CStringW(L"Stripes"), 1.0, 0.0);
        EXPECT_EQ(h->AddBoundary(boundary), c.closed);
        add(h);
        h->MakeHatch();
        if (!c.closed) {
            EXPECT_TRUE(h->Lines().empty());
            continue;
        }
        ASSERT_GE(h->Lines().size(), 5u);
        for (const CZorvGeLine2d& l : h->Lines()) {
            EXPECT_NE(boundary->isOn(l.startPoint(), 1e-6), 0);
            EXPECT_NE(boundary->isOn(l.endPoint(), 1e-6), 0);
        }
        // Stored and read back, the hatch finds its boundary again and draws the same lines.
        auto back = readBack(saveBytes(*db));
        CZorvDbHatch* read = nullptr;
        for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
            if (auto* x = dynamic_cast<CZorvDbHatch*>(id.getPObject()); x && x->hardObjectId() == h->hardObjectId()) read = x;
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->Boundaries().size(), 1u);
        read->MakeHatch();
        EXPECT_EQ(read->Lines().size(), h->Lines().size());
    }
}
