// The hatch's line generation and the pattern sample of the hatch dialog.
#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatchcrossings.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdblog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace {
// Cut points closer than this along a line are one.
constexpr double kMergeDistance = 0.001;
// Tolerance of the cuts with the boundaries.
constexpr double kCutTolerance = 0.001;
// A dash value below this is a gap.
constexpr double kGapLimit = -0.001;

void LogFor(const std::wstring& pattern, const wchar_t* what)
{
    wchar_t text[512];
    std::swprintf(text, sizeof(text) / sizeof(text[0]), L"Hatch pattern \"%ls\": %ls", pattern.c_str(), what);
    ZorvDbLog(text);
}

bool Finite(const CZorvGeVector2d& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The merged cut points, in order along the line.
std::vector<CZorvGePoint2d> Merged(const std::map<double, CZorvGePoint2d>& cuts)
{
    std::vector<CZorvGePoint2d> out;
    if (cuts.size() < 2) return out;
    double kept = 0.0;
    for (const auto& [distance, point] : cuts) {
        if (!out.empty() && distance - kept <= kMergeDistance) continue;
        out.push_back(point);
        kept = distance;
    }
    if (out.size() < 2) out.clear();
    return out;
}

int ToLogical(double v)
{
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}
} // namespace

bool CZorvDbHatch::MakeHatch()
{
    // A boundary changed by any route (the entity's own edits, undo, a host's call) leaves the
    // lines out of date as surely as the hatch's own setters do.
    const std::uint64_t key = boundariesKey();
    if (!m_dirty && key == m_linesKey) return true;
    m_linesKey = key;
    if (!m_missing.empty()) {
        // Left out: the boundaries it still has would hatch another region than the one drawn.
        m_lines.clear();
        m_dirty = false;
        setGripPoints();
        return true;
    }
    const CZorvDbRect box = GetOutRect();
    const CZorvGePoint2d a(box.left, box.top);
    const CZorvGePoint2d b(box.right, box.bottom);
    m_base = CZorvGePoint2d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    const double radius = a.distanceTo(b) / 2.0;
    m_lines.clear();
    m_linesWalked = 0;
    m_dashSteps = 0;
    m_cutOff = false;
    m_limit = Limit::kNone;

    ZorvDbHatchCrossings crossings(m_boundaries);
    m_crossings = &crossings;
    if (m_pattern.GetPatternDefInfo(m_scale, m_rotation, 0)) {
        for (;;) {
            PatDefinition_tag def;
            const int before = m_pattern.cursor();
            const bool more = m_pattern.GetNextPatternInfo(def);
            // A definition of fewer than five numbers ends the generation.
            if (!more && m_pattern.cursor() == before) break;
            GetHatchLines(def, radius + 1.0);
            if (!more || m_cutOff) break;
        }
    }
    m_crossings = nullptr;
    if (m_cutOff) {
        // Each limit is named: the lines made before it may be none at all.
        wchar_t made[64];
        if (m_lines.empty())
            std::swprintf(made, sizeof(made) / sizeof(made[0]), L"no line was generated");
        else
            std::swprintf(made, sizeof(made) / sizeof(made[0]), L"%zu line%ls generated", m_lines.size(),
                          m_lines.size() == 1 ? L" was" : L"s were");
        wchar_t text[256];
        switch (m_limit) {
        case Limit::kLines:
            std::swprintf(text, sizeof(text) / sizeof(text[0]),
                          L"the region needs more lines than the limit; only the first %zu lines are generated.",
                          m_lines.size());
            break;
        case Limit::kLinesWalked:
            std::swprintf(text, sizeof(text) / sizeof(text[0]),
                          L"its lines lie too close for the region: more than the limit of %lld lines cross it; %ls.",
                          kMaxLinesWalked, made);
            break;
        default:
            std::swprintf(text, sizeof(text) / sizeof(text[0]),
                          L"its dashes and gaps are too short for the region: more than the limit of %lld along its "
                          L"lines; %ls.",
                          kMaxDashSteps, made);
            break;
        }
        LogFor(m_patternName, text);
    }
    m_dirty = false;
    setGripPoints();
    return true;
}

int CZorvDbHatch::GetHatchLines(PatDefinition_tag& def, double reach)
{
    const auto result = [&] { return static_cast<int>(std::min<std::size_t>(m_lines.size(), std::numeric_limits<int>::max())); };
    const CZorvGeVector2d u(std::cos(def.angle), std::sin(def.angle));
    const double half = def.origin.length() + reach;
    if (!Finite(u) || !Finite(def.origin) || !Finite(def.offset) || !std::isfinite(half)) {
        LogFor(m_patternName, L"a line family with a value that is not a number is left out.");
        return result();
    }
    // The step between neighbouring lines: the offset's part across the lines.
    const CZorvGeVector2d step = def.offset - u * def.offset.dotProduct(u);
    const double spacing = step.length();
    if (!(spacing > 0.0) || !std::isfinite(spacing)) {
        LogFor(m_patternName, L"a line family without spacing across its lines is left out.");
        return result();
    }
    if (def.dashCount > 0 && !(def.patternLength > 0.0 && std::isfinite(def.patternLength))) {
        LogFor(m_patternName, L"a dashed line family whose dashes have no length is left out.");
        return result();
    }

    const CZorvGePoint2d p0 = m_base + def.origin;
    const CZorvGePoint2d seedStart = p0 - u * half;
    const CZorvGePoint2d seedEnd = p0 + u * half;

    std::optional<ZorvDbHatchCrossings> own;
    ZorvDbHatchCrossings* crossings = m_crossings;
    if (!crossings) crossings = &own.emplace(m_boundaries);
    crossings->setFamily(p0, step, kCutTolerance);
    long long first = 0, last = 0;
    if (!crossings->lineRange(first, last)) return result();
    // Lines lie at t = k * step while |t| < half.
    const double top = std::ceil(half / spacing) - 1.0;
    const long long kTop = static_cast<long long>(std::min(top, 4.0e18));

    std::map<double, CZorvGePoint2d> cuts;
    auto doLine = [&](long long k) {
        const CZorvGeVector2d t = step * static_cast<double>(k);
        const CZorvGePoint2d s = seedStart + t;
        cuts.clear();
        if (!crossings->cut(k, s, seedEnd + t, cuts)) return false;
        if (++m_linesWalked > kMaxLinesWalked) {
            CutOff(Limit::kLinesWalked);
            return false;
        }
        if (def.dashCount == 0) MakeAContinueHatchLine(cuts);
        else MakeADashedHatchLine(def, cuts, p0 + t, s, t, k);
        return !m_cutOff;
    };
    // The seed line and the first side, then the second side.
    crossings->beginSide(true);
    for (long long k = std::max(0LL, first); k <= std::min(last, kTop); k = crossings->nextLine(k))
        if (!doLine(k)) break;
    if (m_cutOff) return result();
    crossings->beginSide(false);
    for (long long k = std::min(-1LL, last); k >= std::max(first, -kTop); k = crossings->nextLine(k))
        if (!doLine(k)) break;
    return result();
}

void CZorvDbHatch::MakeAContinueHatchLine(std::map<double, CZorvGePoint2d>& cuts)
{
    const std::vector<CZorvGePoint2d> points = Merged(cuts);
    for (std::size_t i = 0; i < points.size() && !m_cutOff; i += 2) {
        if (m_lines.size() >= kMaxHatchLines) {
            CutOff(Limit::kLines);
            return;
        }
        // An odd last point is a line of no length.
        m_lines.emplace_back(points[i], i + 1 < points.size() ? points[i + 1] : points[i]);
    }
}

void CZorvDbHatch::MakeADashedHatchLine(const PatDefinition_tag& def, std::map<double, CZorvGePoint2d>& cuts,
                                        const CZorvGePoint2d& lineOrigin, const CZorvGePoint2d& lineStart,
                                        const CZorvGeVector2d& shift, long long k)
{
    const std::vector<CZorvGePoint2d> points = Merged(cuts);
    if (points.empty() || !def.dashes || def.dashes->empty()) return;
    const std::vector<double>& dashes = *def.dashes;
    const std::size_t n = dashes.size();
    const CZorvGeVector2d u(std::cos(def.angle), std::sin(def.angle));
    const double period = def.patternLength;
    auto append = [&](const CZorvGePoint2d& from, const CZorvGePoint2d& to) {
        if (m_lines.size() >= kMaxHatchLines) {
            CutOff(Limit::kLines);
            return;
        }
        m_lines.emplace_back(from, to);
    };

    // The phase origin of line k: the seed line's pattern point moved by k offsets. A period
    // starts at or before the line's start.
    const CZorvGePoint2d o = lineOrigin + def.offset * static_cast<double>(k) - shift;
    const double before = o.distanceTo(lineStart);
    const double periods = before > 0.0 ? std::ceil(before / period) : 0.0;
    const CZorvGePoint2d f = o - u * (period * periods);

    for (std::size_t i = 0; i < points.size() && !m_cutOff; i += 2) {
        const CZorvGePoint2d& a = points[i];
        const CZorvGePoint2d& b = i + 1 < points.size() ? points[i + 1] : points[i];
        const double piece = a.distanceTo(b);
        // A's place within its period.
        const double along = (a - f).dotProduct(u);
        double r = along - std::floor(along / period) * period;
        if (!(r >= 0.0) || r >= period) r = 0.0;
        // The dash that holds A, and how much of it lies beyond A.
        std::size_t current = 0;
        double sum = 0.0;
        for (current = 0; current < n; ++current) {
            sum += std::fabs(dashes[current]);
            if (sum >= r) break;
        }
        if (current == n) current = n - 1;
        const double rem = std::max(0.0, sum - r);
        CZorvGePoint2d pen = a + u * rem;
        if (dashes[current] >= kGapLimit && rem <= piece) append(a, pen);
        double walked = rem;
        while (walked < piece && !m_cutOff) {
            if (++m_dashSteps > kMaxDashSteps) {
                CutOff(Limit::kDashSteps);
                return;
            }
            current = (current + 1) % n;
            const double d = dashes[current];
            const double length = std::fabs(d);
            if (d < kGapLimit) {
                pen += u * length;
            } else if (walked + length <= piece) {
                append(pen, pen + u * d);
                pen += u * length;
            } else {
                // The dash that runs past the piece's end is cut there.
                append(pen, pen + u * (piece - walked));
                pen += u * length;
            }
            walked += length;
        }
    }
}

double CZorvDbHatch::PreviewUnit(double scale)
{
    SetScale(scale);
    double m = 0.0;
    PatDefinition_tag def;
    if (m_pattern.GetPatternDefInfo(scale, 0.0, 0)) {
        const int before = m_pattern.cursor();
        const bool more = m_pattern.GetNextPatternInfo(def);
        const bool filled = more || m_pattern.cursor() != before;
        // The unit of the sample is the family's spacing: the part of the offset across the
        // lines (the offset is turned with the lines); none for a scale that gives no size.
        if (filled && scale != 0.0 && std::isfinite(scale)) {
            const double across = def.offset.y * std::cos(def.angle) - def.offset.x * std::sin(def.angle);
            m = std::fabs(across / scale);
        }
        if (!std::isfinite(m)) m = 0.0;
    }
    return m;
}

double CZorvDbHatch::DrawPreview(CDC* dc, int width, int height, double scale)
{
    const double m = PreviewUnit(scale);
    // The box is width x height device pixels of m drawing units each, and one pixel more on
    // every side; the square runs one pixel inside it. (Counted in whole drawing units instead,
    // the box of a dense pattern -- SOLID, m 0.05, in a 50 x 40 picture: 2 x 2 units and a margin
    // of 1 -- is a few units wide and fills only a corner of the picture.) A pattern without a
    // unit gets an empty square over the whole box.
    const double unit = m > 0.0 ? m : 1.0;
    const double r = (width + 1) * unit, t = (height + 1) * unit;
    const CZorvGePoint2d corners[4] = {CZorvGePoint2d(unit, unit), CZorvGePoint2d(r - unit, unit),
                                       CZorvGePoint2d(r - unit, t - unit), CZorvGePoint2d(unit, t - unit)};
    auto* square = new CZorvDbPolyline(0, nullptr);
    for (const CZorvGePoint2d& c : corners) square->AppendVertex(c, 0.0, -1.0, -1.0);
    square->SetClosed(true);
    AddBoundary(square);
    MakeHatch();

    if (dc) {
        // Logical units of an eighth of a pixel, so that lines closer than a pixel keep their
        // places between pixels.
        constexpr int kSub = 8;
        auto at = [unit](double v) { return ToLogical(std::round(v / unit * kSub)); };
        const CRect box(-kSub, -kSub, (width + 1) * kSub, (height + 1) * kSub);
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetWindowOrg(box.left, box.top);
        dc->SetViewportOrg(0, height);
        dc->SetWindowExt(box.Width(), box.Height());
        dc->SetViewportExt(width, -height);
        dc->FillSolidRect(&box, RGB(255, 255, 255));
        CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(at(corners[3].x), at(corners[3].y));
        for (const CZorvGePoint2d& c : corners) dc->LineTo(at(c.x), at(c.y));
        for (const CZorvGeLine2d& l : m_lines) {
            dc->MoveTo(at(l.startPoint().x), at(l.startPoint().y));
            dc->LineTo(at(l.endPoint().x), at(l.endPoint().y));
        }
        dc->SelectObject(old);
    }
    RemoveBoundary(square);
    delete square;
    return m;
}
