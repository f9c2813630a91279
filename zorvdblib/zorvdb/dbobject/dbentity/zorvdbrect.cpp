/*
 * Keeps an axis-parallel rectangle as four edge values and derives the rest from them: corners,
 * grips, display rectangle and a closed outline. The edges are taken in the order given and are
 * not sorted, so code that needs a size or an inside test must work with either order. Setters,
 * assignment and reading rebuild the grips, while the transforms change the edges alone and leave
 * setGripPoints to the caller. Crossings with curves go through the outline polyline, and a
 * registration at load time lets records and copies be created by class type.
 */
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"

#include "mfcwnd/dc.h"

#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbproperty.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <cstdint>

namespace {
// The outline's crossings with a curve appended to the list; count is their number.
template <typename Curve>
bool OutlineIntersect(const CZorvDbRect& rect, const Curve& curve, int& count, std::vector<CZorvGePoint2d>& points,
                      CZorvGeEntity2d::Intersect mode, double tol)
{
    // The crossings are gathered apart from the caller's list, which may already hold points: with
    // 3 there and 2 found, count is 2 and the list grows to 5.
    CZorvGePolyline2d outline;
    rect.getPolyline(outline);
    std::vector<CZorvGePoint2d> found;
    int n = 0;
    outline.intersectWith(curve, n, found, mode, tol);
    count = static_cast<int>(found.size());
    points.insert(points.end(), found.begin(), found.end());
    return count > 0;
}

CZorvDbEntity* CreateRect(CZorvDbDatabase* db) { return new CZorvDbRect(db); }
// The cast is unchecked, so this function may be registered for the rectangle's class type alone.
CZorvDbEntity* CopyRect(const CZorvDbEntity& source) { return new CZorvDbRect(static_cast<const CZorvDbRect&>(source)); }

// The rectangle is a class of the library itself: its file records are read and its copies made
// without anyone registering it.
const bool g_rectRegistered = [] {
    // The constant exists so that its initializer runs when the library is loaded; its value
    // carries no information.
    ZorvDbEntityRegistry::Register(ZorvDb::kRect, {&CreateRect, &CopyRect});
    return true;
}();
} // namespace

// The grips are not built here; they follow once the edges are set or read.
CZorvDbRect::CZorvDbRect(CZorvDbDatabase* db) : CZorvDbEntity(db) { setClassInfo(); }

CZorvDbRect::CZorvDbRect(CZorvGePoint2d const& first, CZorvGePoint2d const& second) : CZorvDbEntity(nullptr)
{
    // Must come before the edges are assigned, because it sets all four to 0.
    setClassInfo();
    top = first.y;
    left = first.x;
    bottom = second.y;
    right = second.x;
    setGripPoints();
}

CZorvDbRect::CZorvDbRect(const CZorvDbRect& other) : CZorvDbEntity(nullptr)
{
    // The base is constructed afresh instead of copied, so whatever should carry over has to be
    // set by hand below. A new entity property needs its own line here.
    setClassInfo();
    setLayer(other.LayerId());
    setLineType(other.LineTypeId());
    setColor(other.ColorId());
    setLineWeight(other.LineWeight());
    top = other.top;
    bottom = other.bottom;
    left = other.left;
    right = other.right;
    setGripPoints();
}

CZorvDbRect::~CZorvDbRect() = default;

void CZorvDbRect::setClassInfo()
{
    setClassType(ZorvDb::kRect);
    setObjectStatus(kEntity);
    top = bottom = left = right = 0.0;
}

CZorvDbRect& CZorvDbRect::operator=(const CZorvDbRect& other)
{
    top = other.top;
    bottom = other.bottom;
    left = other.left;
    right = other.right;
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbRect::operator=(const CZorvDbEntity& other)
{
    // A source of another kind passes on its entity properties and leaves the edges alone. For a
    // rectangle, the call below picks the overload that copies the edges and rebuilds the grips.
    CopyEntProperties(other);
    if (const auto* rect = dynamic_cast<const CZorvDbRect*>(&other)) *this = *rect;
    return *this;
}

// The absolute value covers edges held in either order: left 8 and right 3 still give a width of
// 5.
double CZorvDbRect::Width() const { return std::fabs(right - left); }
double CZorvDbRect::Height() const { return std::fabs(bottom - top); }

void CZorvDbRect::setLeftTop(const CZorvGePoint2d& p)
{
    top = p.y;
    left = p.x;
    setGripPoints();
}

void CZorvDbRect::setRightBottom(const CZorvGePoint2d& p)
{
    bottom = p.y;
    right = p.x;
    setGripPoints();
}

CZorvDbRect::operator CRect() const
{
    // The edges are scaled without being sorted, so a rectangle with left greater than right gives
    // a CRect that is not normalized.
    return CRect(ZorvDbToLong(left * _dDispScale), ZorvDbToLong(top * _dDispScale), ZorvDbToLong(right * _dDispScale),
                 ZorvDbToLong(bottom * _dDispScale));
}

RECT CZorvDbRect::GetDevRect() const
{
    RECT r;
    r.left = ZorvDbToLong(left * _dDispScale);
    r.top = ZorvDbToLong(top * _dDispScale);
    r.right = ZorvDbToLong(right * _dDispScale);
    r.bottom = ZorvDbToLong(bottom * _dDispScale);
    return r;
}

bool CZorvDbRect::isPtInRect(const CZorvGePoint2d& p) const
{
    // The polygon test works for either order of the edges, which plain comparisons would not. The
    // corners must be listed around the outline, as a diagonal step would make the polygon cross
    // itself.
    const CZorvGePoint2d corners[4] = {LeftTop(), RightTop(), RightBottom(), LeftBottom()};
    return IsInsidePolygon(corners, p, 4);
}

void CZorvDbRect::getPolyline(CZorvGePolyline2d& out) const
{
    // Vertices are added to whatever out already holds, so callers pass an empty polyline. The
    // closed flag supplies the fourth side, which is why the first corner is not repeated.
    for (const CZorvGePoint2d& p : {LeftTop(), RightTop(), RightBottom(), LeftBottom()}) out.appendVertex(p, 0.0, -1.0, -1.0);
    out.setClosed(true);
}

CZorvDbRect& CZorvDbRect::translateBy(const CZorvGeVector2d& v)
{
    // The grips and the entity rectangle keep the old place until setGripPoints runs; the same
    // holds for the other transforms below.
    left += v.x;
    right += v.x;
    top += v.y;
    bottom += v.y;
    return *this;
}

CZorvDbRect& CZorvDbRect::rotateBy(double angle, const CZorvGePoint2d& base)
{
    // The half sizes keep their sign, so the order of the edges survives the turn. A rectangle
    // with left 0, right 4, top 0 and bottom 2, turned a quarter counter-clockwise about the
    // origin, has its centre go from (2,1) to (-1,2) and ends with left -3, right 1, top 1 and
    // bottom 3.
    const double hw = (right - left) / 2;
    const double hh = (bottom - top) / 2;
    CZorvGePoint2d centre((left + right) / 2, (top + bottom) / 2);
    centre.rotateBy(angle, base);
    top = centre.y - hh;
    bottom = centre.y + hh;
    left = centre.x - hw;
    right = centre.x + hw;
    return *this;
}

CZorvDbRect& CZorvDbRect::scaleBy(double s, const CZorvGePoint2d& base)
{
    // A negative factor reverses the order of the edges: left 1 and right 3 scaled by -1 about 0
    // become -1 and -3.
    CZorvGePoint2d first = LeftTop(), second = RightBottom();
    first.scaleBy(s, base);
    second.scaleBy(s, base);
    top = first.y;
    left = first.x;
    bottom = second.y;
    right = second.x;
    return *this;
}

CZorvDbRect& CZorvDbRect::scaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    CZorvGePoint2d first = LeftTop(), second = RightBottom();
    first.scaleBy(sx, sy, base);
    second.scaleBy(sx, sy, base);
    top = first.y;
    left = first.x;
    bottom = second.y;
    right = second.x;
    return *this;
}

CZorvDbRect& CZorvDbRect::mirror(const CZorvGeLine2d& axis)
{
    // Two opposite corners are mirrored and span the new rectangle. Across the line y = x the
    // corners (0,0) and (4,2) become (0,0) and (2,4), exchanging width and height; with other
    // slanted axes the size can change, as the sides stay parallel to the axes.
    CZorvGePoint2d first = LeftTop(), second = RightBottom();
    first.mirror(axis);
    second.mirror(axis);
    top = first.y;
    left = first.x;
    bottom = second.y;
    right = second.x;
    return *this;
}

void CZorvDbRect::save()
{
    // The order of the calls and of the four values is the record's layout, so read must match it
    // step by step. Without a database or filer the edges are not written.
    CZorvDbObject::save();
    CZorvDbEntity::save();
    if (CZorvDbFiler* f = database() ? database()->filer() : nullptr) {
        f->writeF64(top);
        f->writeF64(bottom);
        f->writeF64(left);
        f->writeF64(right);
    }
}

void CZorvDbRect::read()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f) return;
    // The values go into a local array first, so a record that ends early or holds a non-finite
    // number leaves the edges and grips as they were.
    double v[4] = {};
    if (!f->readF64(v[0]) || !f->readF64(v[1]) || !f->readF64(v[2]) || !f->readF64(v[3])) return;
    if (!f->checkFinite({v[0], v[1], v[2], v[3]}, L"a rectangle record holds a value that is not a finite number")) return;
    top = v[0];
    bottom = v[1];
    left = v[2];
    right = v[3];
    setGripPoints();
}

void CZorvDbRect::makeProperty()
{
    CZorvDbEntity::makeProperty();
    ZorvDbPropertyMap& lists = propertyLists();
    // An existing group is kept as it is, so its texts show the edges at the time it was first
    // built.
    if (lists.count(CStringW(L"Shape"))) return;
    std::vector<Property> rows;
    // Each row carries the address of the edge member itself, so the rows mean something only
    // while this rectangle exists.
    const std::pair<const wchar_t*, double*> fields[] = {{L"Top", &top}, {L"Bottom", &bottom}, {L"Left", &left}, {L"Right", &right}};
    for (const auto& [name, field] : fields) {
        CStringW value;
        value.Format(L"%f", *field);
        _makePropertyList(rows, CStringW(name), value, reinterpret_cast<std::uintptr_t>(field), 1);
    }
    lists.emplace(CStringW(L"Shape"), std::move(rows));
}

void CZorvDbRect::setGripPoints()
{
    // The grip list is replaced as a whole and the entity rectangle is refreshed with it, so this
    // has to run after a change of the edges for both to agree with them.
    const double cx = (left + right) / 2;
    const double cy = (top + bottom) / 2;
    gripPoints() = {CZorvGePoint2d(cx, cy),     CZorvGePoint2d(cx, bottom),  CZorvGePoint2d(right, cy),
                    CZorvGePoint2d(cx, top),    CZorvGePoint2d(left, cy),    CZorvGePoint2d(left, bottom),
                    CZorvGePoint2d(right, bottom), CZorvGePoint2d(right, top), CZorvGePoint2d(left, top)};
    *GetEntityRect() = static_cast<CRect>(*this);
}

int CZorvDbRect::isOn(const CZorvGePoint2d& p, const double& tol) const
{
    const CZorvGePoint2d corners[4] = {LeftTop(), RightTop(), RightBottom(), LeftBottom()};
    // The modulo closes the ring, making the last edge run from the left bottom to the left top
    // corner. A point well inside the rectangle is not on it.
    for (int i = 0; i < 4; ++i)
        if (CZorvGeLine2d(corners[i], corners[(i + 1) % 4]).isOn(p, tol)) return 1;
    return 0;
}

bool CZorvDbRect::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvGePoint2d& corner : {LeftBottom(), RightBottom(), RightTop(), LeftTop()})
        if (IsInsideRect(c1, c2, corner)) return true;
    return false;
}

bool CZorvDbRect::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    // The window is convex, so four corners inside it put the whole rectangle inside.
    for (const CZorvGePoint2d& corner : {LeftBottom(), RightBottom(), RightTop(), LeftTop()})
        if (!IsInsideRect(c1, c2, corner)) return false;
    return true;
}

bool CZorvDbRect::intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    // Cubic splines, boxes, rectangles and every other kind are not met.
    switch (other.classType()) {
    case ZorvDb::kArc:
    case ZorvDb::kCircle:
    case ZorvDb::kEllipse:
    case ZorvDb::kEllipseArc:
    case ZorvDb::kLine:
    case ZorvDb::kPolyline:
    case ZorvDb::kSpline:
    case ZorvDb::kSpiral:
        break;
    default:
        return false;
    }
    // A resolved argument that is neither line, arc nor ellipse is used as a polyline without a
    // further test, so a kind added to the switch must resolve to one of these four. The early
    // false returns leave count and points untouched, whereas an outline test without crossings
    // sets count to 0.
    ZorvDbCurveArgument arg;
    if (!arg.resolve(other)) return false;
    if (arg.line) return intersectWith(*arg.line, count, points, mode, tol);
    if (arg.arc) return intersectWith(*arg.arc, count, points, mode, tol);
    if (arg.ellipse) return intersectWith(*arg.ellipse, count, points, mode, tol);
    return OutlineIntersect(*this, *arg.polyline, count, points, mode, tol);
}

bool CZorvDbRect::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    return OutlineIntersect(*this, arc, count, points, mode, tol);
}

bool CZorvDbRect::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    return OutlineIntersect(*this, arc, count, points, mode, tol);
}

bool CZorvDbRect::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                CZorvGeEntity2d::Intersect mode, double tol) const
{
    return OutlineIntersect(*this, line, count, points, mode, tol);
}

void CZorvDbRect::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    // The pen and brush that were selected before are kept and put back after drawing, so the
    // caller's device context ends as it began.
    CPen* oldPen = setPen(dc);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    dc->Rectangle(ZorvDbToLong(left * _dDispScale), ZorvDbToLong(top * _dDispScale), ZorvDbToLong(right * _dDispScale),
                  ZorvDbToLong(bottom * _dDispScale));
    if (oldBrush) dc->SelectObject(oldBrush);
    RemovePen(dc, oldPen);
}
