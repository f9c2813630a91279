/*
 * Wraps a kernel polyline as a drawing entity and keeps the grips, a bounding box and a cached
 * rectangle derived from it. Most edits change the geometry first and then call setGripPoints to
 * derive these again. Appending is the exception: it grows the box at once and leaves the grips
 * marked as behind, so that a polyline built vertex by vertex is not worked through anew each
 * time. The geometry's revision number decides whether that shortcut still holds. Draw collects
 * the outline while it draws the segments and hands it to FillArea.
 */
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdbproperty.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurvefind.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {
// The first argument is the number of vertices, so the registry's polyline starts empty.
CZorvDbEntity* CreatePolyline(CZorvDbDatabase* db) { return new CZorvDbPolyline(0, db); }
CZorvDbEntity* CopyPolyline(const CZorvDbEntity& e) { return new CZorvDbPolyline(static_cast<const CZorvDbPolyline&>(e)); }
const bool g_polylineRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kPolyline, {&CreatePolyline, &CopyPolyline});
    return true;
}();


// Gives the fill the colour of the outline. A pen that does not answer as a plain pen is asked as
// an extended one; without a pen or an answer the colour is black.
COLORREF SelectedPenColour(CDC* dc)
{
    CPen* pen = dc->GetCurrentPen();
    if (!pen) return RGB(0, 0, 0);
    LOGPEN lp{};
    if (pen->GetLogPen(&lp)) return lp.lopnColor;
    EXTLOGPEN ep{};
    if (pen->GetExtLogPen(&ep)) return ep.elpColor;
    return RGB(0, 0, 0);
}
} // namespace

CZorvDbPolyline::CZorvDbPolyline(unsigned long numVerts, CZorvDbDatabase* db) : CZorvDbCurve(db)
{
    setClassInfo();
    // The request is capped at 1,048,576 before it is narrowed, so a huge count does not ask for
    // that much room.
    if (numVerts != 0) m_pline.setSize(static_cast<unsigned int>(std::min<unsigned long>(numVerts, 1u << 20)));
}

CZorvDbPolyline::CZorvDbPolyline(const CZorvDbPolyline& src) : CZorvDbCurve(nullptr)
{
    // This has to come first: it resets the fill flag and style, and would wipe the copied values
    // if it ran after them.
    setClassInfo();
    copyProperties(src);
    m_pline = src.m_pline;
    m_fill = src.m_fill;
    m_fillStyle = src.m_fillStyle;
    setGripPoints();
}

CZorvDbPolyline::CZorvDbPolyline(const CZorvDbLine& line, bool reversed) : CZorvDbCurve(nullptr)
{
    setClassInfo();
    copyProperties(line);
    // Reversing a straight segment only swaps its ends; the bulge stays 0 either way.
    const CZorvGePoint2d a = reversed ? line.EndPoint() : line.StartPoint();
    const CZorvGePoint2d b = reversed ? line.StartPoint() : line.EndPoint();
    m_pline.appendVertex(a, 0.0, -1.0, -1.0);
    m_pline.appendVertex(b, 0.0, -1.0, -1.0);
    setGripPoints();
}

CZorvDbPolyline::CZorvDbPolyline(const CZorvDbArc& arc, bool reversed) : CZorvDbCurve(nullptr)
{
    setClassInfo();
    copyProperties(arc);
    const CZorvGeCircArc2d& g = arc.geArc();
    g.asPolyline(m_pline, 0);
    // Reversed: the same curve traversed from its end (the kernel's reversed form of an arc
    // keeps the start and turns the bulge, which is the mirror image across the chord).
    if (reversed && !m_pline.isClosed()) {
        m_pline.setSize(2);
        // Seen from the other end the arc lies on the other side of the direction of travel, so
        // the bulge changes sign. From (0,0) to (2,0) with bulge 1 the middle is (1,-1); from
        // (2,0) back to (0,0) it takes bulge -1 to reach the same middle.
        m_pline.appendVertex(g.endPoint(), -g.bulge(), -1.0, -1.0);
        // No segment leaves the last vertex of an open polyline, so its bulge is 0.
        m_pline.appendVertex(g.startPoint(), 0.0, -1.0, -1.0);
    } else if (reversed) {
        g.asPolyline(m_pline, 1);
    }
    setGripPoints();
}

CZorvDbPolyline::CZorvDbPolyline(const CZorvDbCircle& circle, bool reversed) : CZorvDbCurve(nullptr)
{
    setClassInfo();
    copyProperties(circle);
    circle.geArc().asPolyline(m_pline, reversed ? 1 : 0);
    setGripPoints();
}

CZorvDbPolyline::CZorvDbPolyline(const CZorvDbCircle& circle, int n, bool reversed) : CZorvDbCurve(nullptr)
{
    setClassInfo();
    copyProperties(circle);
    // Fewer than two pieces leave the polyline empty, since one arc cannot start and end at the
    // same vertex and still have a finite bulge.
    if (n >= 2) {
        const double r = circle.Radius();
        const CZorvGePoint2d c = circle.Center();
        double step = 2.0 * std::numbers::pi / n;
        // A bulge is the tangent of a quarter of the arc's angle. For n = 4 the step is 90 degrees
        // and the bulge about 0.414; for n = 2 it is 1, two half circles.
        double b = std::tan(step / 4.0);
        // Both signs turn together: the step sends the vertices round the other way, and the bulge
        // keeps each arc on the circle.
        if (reversed) {
            b = -b;
            step = -step;
        }
        // The loop below counts its angles from 0, so the circle's start point has to be the one
        // at angle 0.
        m_pline.appendVertex(circle.StartPoint(), b, -1.0, -1.0);
        for (int i = 1; i < n; ++i)
            m_pline.appendVertex(CZorvGePoint2d(c.x + r * std::cos(i * step), c.y + r * std::sin(i * step)), b, -1.0, -1.0);
        // The closing segment supplies the last arc, so n vertices make n arcs.
        SetClosed(true);
    }
    setGripPoints();
}

CZorvDbPolyline::~CZorvDbPolyline() = default;

void CZorvDbPolyline::setClassInfo()
{
    setClassType(ZorvDb::kPolyline);
    setObjectStatus(kEntity);
    setObjectStatus(kCompoundObject);
    // The base class works on the geometry through this address, so each object must bind its own
    // m_pline, a copied one included.
    bindGeometry(&m_pline);
    m_fill = false;
    m_fillStyle = 0;
}

// Takes over four properties by id for the constructors that build from another entity; assignment
// goes through CopyEntProperties instead.
void CZorvDbPolyline::copyProperties(const CZorvDbEntity& src)
{
    setLayer(src.LayerId());
    setLineType(src.LineTypeId());
    setColor(src.ColorId());
    setLineWeight(src.LineWeight());
}

CZorvDbPolyline& CZorvDbPolyline::operator=(const CZorvDbPolyline& src)
{
    // Assigning an object to itself skips the copying but still makes the grips again.
    if (this != &src) {
        m_pline = src.m_pline;
        m_fill = src.m_fill;
        m_fillStyle = src.m_fillStyle;
    }
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbPolyline::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    // Another kind of entity gives its properties only; the vertices, fill and grips then stay as
    // they were.
    if (const auto* pl = dynamic_cast<const CZorvDbPolyline*>(&other)) *this = *pl;
    return *this;
}

// The index is tested before it is narrowed to unsigned int. Where unsigned long is wider, a value
// such as 4294967296 would otherwise turn into index 0. The accessors below keep the same order.
bool CZorvDbPolyline::GetPointAt(unsigned long i, CZorvGePoint2d& p) const
{
    return i < NumVerts() && m_pline.getPointAt(static_cast<unsigned int>(i), p);
}

// An index out of range answers 0.0, which cannot be told from a straight segment; the overload
// with a result says which it was.
double CZorvDbPolyline::GetBulgeAt(unsigned long i) const
{
    double b = 0.0;
    GetBulgeAt(i, b);
    return b;
}

bool CZorvDbPolyline::GetBulgeAt(unsigned long i, double& b) const
{
    return i < NumVerts() && m_pline.getBulgeAt(static_cast<unsigned int>(i), b);
}

bool CZorvDbPolyline::GetWidthsAt(unsigned long i, double& start, double& end) const
{
    return i < NumVerts() && m_pline.getWidthsAt(static_cast<unsigned int>(i), start, end);
}

bool CZorvDbPolyline::GetLineSegAt(unsigned long i, CZorvGeLine2d& line) const
{
    return i < NumVerts() && m_pline.getLineSegAt(static_cast<unsigned int>(i), line);
}

bool CZorvDbPolyline::GetArcSegAt(unsigned long i, CZorvGeCircArc2d& arc) const
{
    return i < NumVerts() && m_pline.getArcSegAt(static_cast<unsigned int>(i), arc);
}

CZorvGePolyline2d::SegType CZorvDbPolyline::SegType(unsigned long i) const
{
    if (i >= NumVerts()) return CZorvGePolyline2d::kEmptySeg;
    return m_pline.segType(static_cast<unsigned int>(i));
}

bool CZorvDbPolyline::OnSegAt(unsigned long i, CZorvGePoint2d& p, double& t) const
{
    // The tolerance is fixed at about 1.19e-7, so p has to lie practically on the segment.
    const double tol = FLT_EPSILON;
    return i < NumVerts() && m_pline.onSegAt(static_cast<unsigned int>(i), p, t, tol);
}

double CZorvDbPolyline::SegParamAtParam(double param, int& seg) { return m_pline.segParamAtParam(param, seg); }
double CZorvDbPolyline::ParamAtSegParam(int seg, double t) { return m_pline.paramAtSegParam(seg, t); }

// Searches from the front, so of several vertices within tol the lowest index is returned, not the
// nearest. The limit is inclusive, and -1 means none.
int CZorvDbPolyline::IsVertex(const CZorvGePoint2d& p, double tol) const
{
    for (unsigned int i = 0; i < m_pline.numVerts(); ++i) {
        CZorvGePoint2d v;
        m_pline.getPointAt(i, v);
        if (v.distanceTo(p) <= tol) return static_cast<int>(i);
    }
    return -1;
}

bool CZorvDbPolyline::AppendVertex(const CZorvGePoint2d& p, double bulge, double startWidth, double endWidth)
{
    // The revision is taken before the change so that noteAppended can tell whether this append is
    // the only thing that happened since the box was made.
    const std::uint64_t before = m_pline.revision();
    if (!m_pline.appendVertex(p, bulge, startWidth, endWidth)) return false;
    noteAppended(before, p);
    return true;
}

bool CZorvDbPolyline::AddVertexAt(unsigned long i, const CZorvGePoint2d& p, double bulge, double startWidth, double endWidth)
{
    // The count has to be read before the insertion; afterwards it has grown, and i == n would no
    // longer recognise an append.
    const unsigned long n = NumVerts();
    const std::uint64_t before = m_pline.revision();
    if (i > n || !m_pline.addVertexAt(static_cast<unsigned int>(i), p, bulge, endWidth, startWidth)) return false;
    // A vertex inserted before others moves every grip after it: they are made again.
    if (i == n) noteAppended(before, p);
    else setGripPoints();
    return true;
}

void CZorvDbPolyline::noteAppended(std::uint64_t revisionBefore, const CZorvGePoint2d& p)
{
    // Only a box made from the polyline as it was just before (not changed since by any other
    // operation of the geometry) grows; otherwise everything is made again now.
    if (revisionBefore != m_boxRevision || m_pline.revision() != revisionBefore + 1) {
        setGripPoints();
        return;
    }
    // The first vertex has no earlier box to grow, so the box becomes that one point.
    if (m_pline.numVerts() == 1) {
        m_boxMin = p;
        m_boxMax = p;
    } else {
        if (p.x <= m_boxMin.x) m_boxMin.x = p.x;
        if (p.y <= m_boxMin.y) m_boxMin.y = p.y;
        if (p.x >= m_boxMax.x) m_boxMax.x = p.x;
        if (p.y >= m_boxMax.y) m_boxMax.y = p.y;
    }
    // Storing the new revision lets the next append match in its turn. The grips are not made
    // here: the flags record that they are behind and that only appends caused it.
    m_boxRevision = m_pline.revision();
    m_gripsAppendOnly = true;
    markGripsBehind();
}

bool CZorvDbPolyline::RemoveVertexAt(int i) { return RemoveVertexAt(i, 0); }

bool CZorvDbPolyline::RemoveVertexAt(int first, int last)
{
    const int n = static_cast<int>(NumVerts());
    if (first < 0 || first >= n) return false;
    bool done = false;
    // A last of 0, or equal to first, means the single vertex first. Otherwise last is exclusive,
    // while the kernel takes an inclusive end. With six vertices, (1,4) removes 1, 2 and 3, (2,0)
    // removes 2, and (3,1) is refused.
    if (last == 0 || last == first) done = m_pline.removeVertexAt(first, first);
    else if (last < first || last > n) return false;
    else done = m_pline.removeVertexAt(first, last - 1);
    if (done) setGripPoints();
    return done;
}

bool CZorvDbPolyline::SetPointAt(unsigned long i, const CZorvGePoint2d& p)
{
    if (i >= NumVerts() || !m_pline.setPointAt(static_cast<unsigned int>(i), p)) return false;
    setGripPoints();
    return true;
}

bool CZorvDbPolyline::SetBulgeAt(unsigned long i, double b)
{
    if (i >= NumVerts() || !m_pline.setBulgeAt(static_cast<unsigned int>(i), b)) return false;
    setGripPoints();
    return true;
}

// Grips are made from positions and bulges alone, so a change of width needs no new ones.
bool CZorvDbPolyline::SetWidthsAt(unsigned long i, double start, double end)
{
    return i < NumVerts() && m_pline.setWidthsAt(static_cast<unsigned int>(i), start, end);
}

// Replaces the vertices but does not make the grips from the new ones; a caller that needs them
// runs setGripPoints afterwards.
bool CZorvDbPolyline::SetVertexes(const std::vector<CZorvGePoint2d>* points, const std::vector<double>* bulges)
{
    if (!points) return false;
    settleGrips();
    m_pline.setSize(static_cast<unsigned int>(points->size()));
    for (std::size_t i = 0; i < points->size(); ++i) {
        // Vertices beyond the end of the bulge list get a straight segment: with four points and
        // two bulges, vertices 2 and 3 get 0.
        const double b = bulges && i < bulges->size() ? (*bulges)[i] : 0.0;
        // A refused vertex ends the loop with those before it already in place.
        if (!m_pline.addVertexAt(static_cast<unsigned int>(i), (*points)[i], b, -1.0, -1.0)) return false;
    }
    return true;
}

// Grips are stored in vertex order, so a new start shifts them even though the shape stays the
// same. Reverse makes them again for the same reason.
bool CZorvDbPolyline::ChangeStart(int i)
{
    if (!m_pline.changeStart(i)) return false;
    setGripPoints();
    return true;
}

void CZorvDbPolyline::Reverse()
{
    m_pline.reverse();
    setGripPoints();
}

void CZorvDbPolyline::save()
{
    CZorvDbObject::save();
    CZorvDbEntity::save();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f) return;
    {
        CZorvDbFilerFile file(f);
        // The geometry goes before the fill flag and the style, and read takes them back in that
        // order.
        m_pline.save(&file);
    }
    f->writeU8(m_fill ? 1 : 0);
    f->writeI32(m_fillStyle);
}

void CZorvDbPolyline::read()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f || f->failed()) return;
    {
        CZorvDbFilerFile file(f);
        m_pline.read(&file);
    }
    std::uint8_t fill = 0;
    std::int32_t style = 0;
    // Fill and style wait in locals until the filer and the finite check on the curve have passed,
    // so on failure they keep their earlier values.
    if (f->failed() || !f->readU8(fill) || !f->readI32(style) || !ZorvDbCheckFiniteCurve(*f, m_pline)) return;
    m_fill = fill != 0;
    m_fillStyle = style;
    // Display points worked out for the earlier geometry no longer fit it.
    m_displayPointsValid = false;
    setGripPoints();
}

void CZorvDbPolyline::makeProperty()
{
    CZorvDbEntity::makeProperty();
    ZorvDbPropertyMap& lists = propertyLists();
    // An existing list is kept, so calling again does not refresh the values in it.
    if (lists.count(CStringW(L"Shape"))) return;
    std::vector<Property> rows;
    CStringW value;
    value.Format(L"%d", static_cast<int>(NumVerts()));
    _makePropertyList(rows, CStringW(L"Point Count"), value, 0, 2);
    // The rows show vertex 0. On an empty polyline the getters fail and the zeros set here for
    // bulge and widths are shown.
    CZorvGePoint2d p0;
    double b = 0.0, sw = 0.0, ew = 0.0;
    GetPointAt(0, p0);
    GetBulgeAt(0, b);
    GetWidthsAt(0, sw, ew);
    const auto id = reinterpret_cast<std::uintptr_t>(&m_pline);
    value.Format(L"%f", b);
    _makePropertyList(rows, CStringW(L"Bulge"), value, id, 4);
    value.Format(L"%f", p0.x);
    _makePropertyList(rows, CStringW(L"Point X"), value, id, 3);
    value.Format(L"%f", p0.y);
    _makePropertyList(rows, CStringW(L"Point Y"), value, id, 3);
    value.Format(L"%f", sw);
    _makePropertyList(rows, CStringW(L"Start Width"), value, id, 4);
    value.Format(L"%f", ew);
    _makePropertyList(rows, CStringW(L"End Width"), value, id, 4);
    lists.emplace(CStringW(L"Shape"), std::move(rows));
}

CZorvDbRect CZorvDbPolyline::GetOutRect()
{
    if (NumVerts() == 0) return CZorvDbRect(nullptr);
    CZorvGePoint2d lo, hi;
    m_pline.getMinMaxpoint(lo, hi);
    return CZorvDbRect(lo, hi);
}

bool CZorvDbPolyline::arcMiddle(unsigned int i, unsigned int n, CZorvGePoint2d& middle) const
{
    if (m_pline.segType(i) != CZorvGePolyline2d::kArcSeg) return false;
    CZorvGePoint2d v, w;
    m_pline.getPointAt(i, v);
    // The segment that leaves the last vertex ends at the first.
    m_pline.getPointAt(i + 1 < n ? i + 1 : 0, w);
    const double b = m_pline.getBulgeAt(i);
    const CZorvGeVector2d chord = w - v;
    const double len = chord.length();
    // The normal points to the right of the direction of travel, the side on which a positive
    // bulge lies. With both ends at the same place it is zero, which avoids dividing by 0 and puts
    // the middle on the vertex.
    const CZorvGeVector2d normal = len > 0 ? CZorvGeVector2d(chord.y / len, -chord.x / len) : CZorvGeVector2d();
    const CZorvGePoint2d mid((v.x + w.x) / 2, (v.y + w.y) / 2);
    // The arc's height over its chord is len * b / 2. From (0,0) to (2,0) with bulge 0.5 the
    // normal is (0,-1) and the height 0.5, so the middle is (1,-0.5).
    middle = mid + normal * (len * b / 2);
    return true;
}

// The vertex comes first, then the middle of its arc, so a grip's index is not its vertex's index.
// Three open vertices with an arc on the first segment give v0, middle, v1, v2.
void CZorvDbPolyline::appendGripsOf(unsigned int i, unsigned int n, std::vector<CZorvGePoint2d>& grips) const
{
    CZorvGePoint2d v;
    m_pline.getPointAt(i, v);
    grips.push_back(v);
    CZorvGePoint2d middle;
    if (arcMiddle(i, n, middle)) grips.push_back(middle);
}

void CZorvDbPolyline::setGripPoints()
{
    gripsSettled();
    std::vector<CZorvGePoint2d>& grips = gripStore();
    const unsigned int n = m_pline.numVerts();
    // After appends alone (the box grew with them), the grips of the vertices before the last
    // one they were made for stay as they are: that vertex's grips and those of the new ones
    // are made (its segment now runs to the next vertex, not back to the first or nowhere).
    const bool extend = m_gripsAppendOnly && m_boxRevision == m_pline.revision() && grips.size() == m_gripsCount &&
                        m_gripsVertices <= n && n > 0;
    // The flag serves one call; unless further appends set it again, the next call makes
    // everything anew.
    m_gripsAppendOnly = false;
    unsigned int from = 0;
    if (extend && m_gripsVertices > 0) {
        // With grips made for three vertices and one appended, the work restarts at vertex 2. Its
        // old grips are cut off, because the segment that now leaves it may be an arc with a
        // middle of its own.
        from = m_gripsVertices - 1;
        grips.resize(m_gripsBeforeLast);
    } else {
        grips.clear();
    }
    // Room for them all at once (one vertex and at most one middle each): a list grown grip by
    // grip would be copied and would fault in fresh pages each time it grows.
    std::size_t more = n - from;
    for (unsigned int i = from; i < n; ++i)
        if (m_pline.segType(i) == CZorvGePolyline2d::kArcSeg) ++more;
    grips.reserve(grips.size() + more);
    // Covers the polyline without vertices, where the loop does not run. Otherwise the loop leaves
    // here the place where the last vertex's grips begin, which the next extension cuts back to.
    m_gripsBeforeLast = grips.size();
    for (unsigned int i = from; i < n; ++i) {
        m_gripsBeforeLast = grips.size();
        appendGripsOf(i, n, grips);
    }
    if (extend) {
        // The box has grown with the appends, so the rectangle follows from it without a walk over
        // all the vertices.
        rectStore() = CZorvDbRect::LogicalRect(m_boxMin, m_boxMax);
    } else {
        m_pline.getMinMaxpoint(m_boxMin, m_boxMax);
        rectStore() = static_cast<CRect>(GetOutRect());
        m_boxRevision = m_pline.revision();
    }
    // These counts are what the next call checks before it extends: a grip list of another length
    // is made from scratch.
    m_gripsVertices = n;
    m_gripsCount = grips.size();
}

void CZorvDbPolyline::Draw(CDC* dc)
{
    const unsigned int n = m_pline.numVerts();
    if (!dc || !isVisiable() || n == 0) return;
    CPen* old = setPen(dc);
    std::vector<CPoint> outline;
    CZorvGePoint2d v0;
    m_pline.getPointAt(0, v0);
    // Straight segments are drawn with LineTo alone, so the pen has to stand at the segment's
    // start before each one.
    dc->MoveTo(ZorvDbLogical(v0));
    outline.push_back(ZorvDbLogical(v0));
    std::vector<CPoint> pts;
    // Draws segment i (to vertex `to`); an arc's display points go to the outline in the
    // order of travel, so a fill covers what is drawn.
    auto segment = [&](unsigned int i, const CZorvGePoint2d& from, const CZorvGePoint2d& to, bool closing) {
        const double b = m_pline.getBulgeAt(i);
        // An arc this flat is drawn as its chord. At bulge 0.001 the height is 0.0005 of the
        // chord's length, half a unit on a chord of 1000.
        if (std::fabs(b) <= 0.001) {
            dc->LineTo(ZorvDbLogical(to));
            // The closing line ends at the first vertex, which the outline already holds.
            if (!closing) outline.push_back(ZorvDbLogical(to));
            return;
        }
        const CZorvGeCircArc2d arc(from, to, b, true);
        ZorvDbArcDisplayPoints(arc, _wArcRes, pts);
        if (pts.empty()) return;
        dc->MoveTo(pts[0]);
        for (std::size_t k = 1; k < pts.size(); ++k) dc->LineTo(pts[k]);
        // With a negative bulge the display points run against the travel: pts[0] is where the
        // segment ends. The pen goes back there so that the next line starts at the right vertex,
        // and the outline takes the points in reverse.
        if (b < 0) {
            dc->MoveTo(pts[0]);
            outline.insert(outline.end(), pts.rbegin(), pts.rend());
        } else {
            outline.insert(outline.end(), pts.begin(), pts.end());
        }
    };
    CZorvGePoint2d prev = v0;
    for (unsigned int i = 1; i < n; ++i) {
        CZorvGePoint2d v;
        m_pline.getPointAt(i, v);
        segment(i - 1, prev, v, false);
        prev = v;
    }
    if (IsClosed() && n > 1) segment(n - 1, prev, v0, true);
    // Filling comes before RemovePen because FillArea reads its colour from the selected pen, and
    // Polygon also draws its border with it.
    FillArea(dc, outline);
    RemovePen(dc, old);
}

void CZorvDbPolyline::FillArea(CDC* dc, std::vector<CPoint>& outline)
{
    if (!dc || !IsFill() || outline.empty()) return;
    LOGBRUSH lb{BS_SOLID, SelectedPenColour(dc), 0};
    // Styles 1 to 6 are the six hatch patterns; any other value fills solid.
    if (m_fillStyle >= 1 && m_fillStyle <= 6) {
        lb.lbStyle = BS_HATCHED;
        // The hatch constants start at 0, so style 1 is HS_HORIZONTAL and style 6 is HS_DIAGCROSS.
        lb.lbHatch = static_cast<ULONG_PTR>(m_fillStyle - 1);
    }
    CBrush brush;
    if (!brush.CreateBrushIndirect(&lb)) return;
    CBrush* oldBrush = dc->SelectObject(&brush);
    // Winding mode also fills areas the outline goes round more than once, such as the centre of a
    // five-pointed star drawn in one stroke, which the alternate mode leaves open.
    const int oldMode = dc->SetPolyFillMode(WINDING);
    std::vector<POINT> pts(outline.begin(), outline.end());
    dc->Polygon(pts.data(), static_cast<int>(pts.size()));
    // The mode and the brush are put back before the local brush is destroyed.
    dc->SetPolyFillMode(oldMode);
    if (oldBrush) dc->SelectObject(oldBrush);
}

bool CZorvDbPolyline::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    // The grips include the middles of arcs, so an arc whose middle lies in the window is found
    // here without the crossing test.
    for (const CZorvGePoint2d& g : gripPoints())
        if (IsInsideRect(c1, c2, g)) return true;
    return crossesWindow(c1, c2);
}

bool CZorvDbPolyline::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    // Without this test a polyline with no grips would count as inside any window, because the
    // loop would find nothing to refuse.
    if (gripPoints().empty()) return false;
    for (const CZorvGePoint2d& g : gripPoints())
        if (!IsInsideRect(c1, c2, g)) return false;
    return true;
}

bool CZorvDbPolyline::intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                                    CZorvGeEntity2d::Intersect mode, double tol) const
{
    return intersectEntity(other, count, points, mode, tol);
}

bool CZorvDbPolyline::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                    CZorvGeEntity2d::Intersect mode, double tol) const
{
    // The lambda drops the kernel's result; what is returned comes from ZorvAppendFound. The
    // overloads with a vector below share this form.
    return ZorvAppendFound(count, points, [&](int& c, std::vector<CZorvGePoint2d>& f) { m_pline.intersectWith(arc, c, f, mode, tol); });
}

bool CZorvDbPolyline::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                    CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& c, std::vector<CZorvGePoint2d>& f) { m_pline.intersectWith(arc, c, f, mode, tol); });
}

bool CZorvDbPolyline::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                    CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& c, std::vector<CZorvGePoint2d>& f) { m_pline.intersectWith(line, c, f, mode, tol); });
}

bool CZorvDbPolyline::intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                                    CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& c, std::vector<CZorvGePoint2d>& f) { m_pline.intersectWith(pl, c, f, mode, tol); });
}

// This form collects into a map, which keeps the points sorted by their key and holds one point
// for each key value.
bool CZorvDbPolyline::intersectWith(CZorvDbEntity& other, int& count, std::map<double, CZorvGePoint2d>& points,
                                    CZorvGeEntity2d::Intersect mode, double tol) const
{
    ZorvDbCurveArgument arg;
    if (!arg.resolve(other)) return false;
    if (arg.line) return intersectWith(*arg.line, count, points, mode, tol);
    if (arg.arc) return intersectWith(*arg.arc, count, points, mode, tol);
    if (arg.ellipse) return intersectWith(*arg.ellipse, count, points, mode, tol);
    // The polyline is the last choice and is not tested, so a successful resolve must have set one
    // of the four pointers.
    return intersectWith(*arg.polyline, count, points, mode, tol);
}

bool CZorvDbPolyline::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::map<double, CZorvGePoint2d>& points,
                                    CZorvGeEntity2d::Intersect mode, double tol) const
{
    // Here and in the map overloads below, the kernel gets the caller's count and map directly,
    // and its own result is returned.
    return m_pline.intersectWith(arc, count, points, mode, tol);
}

bool CZorvDbPolyline::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::map<double, CZorvGePoint2d>& points,
                                    CZorvGeEntity2d::Intersect mode, double tol) const
{
    return m_pline.intersectWith(arc, count, points, mode, tol);
}

bool CZorvDbPolyline::intersectWith(const CZorvGeLine2d& line, int& count, std::map<double, CZorvGePoint2d>& points,
                                    CZorvGeEntity2d::Intersect mode, double tol) const
{
    return m_pline.intersectWith(line, count, points, mode, tol);
}

bool CZorvDbPolyline::intersectWith(const CZorvGePolyline2d& pl, int& count, std::map<double, CZorvGePoint2d>& points,
                                    CZorvGeEntity2d::Intersect mode, double tol) const
{
    return m_pline.intersectWith(pl, count, points, mode, tol);
}
