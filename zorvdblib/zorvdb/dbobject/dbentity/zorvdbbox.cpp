/*
 * Keeps a rectangle, possibly rotated, as a drawing entity. The geometry object m_rect is the
 * single source of the shape: drawing, grips and window tests ask it for its corners afresh, and
 * intersections and offsets are passed on to it. Grips and the entity rectangle are derived data,
 * so a change to m_rect has to be followed by setGripPoints, as the setters do. The box also
 * registers its create and copy functions, through which the entity registry can make boxes from a
 * class type alone.
 */
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurvefind.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

namespace {
CZorvDbEntity* CreateBox(CZorvDbDatabase* db) { return new CZorvDbBox(db); }
CZorvDbEntity* CopyBox(const CZorvDbEntity& e) { return new CZorvDbBox(static_cast<const CZorvDbBox&>(e)); }
// Runs during static initialization, so the box type is registered without an explicit call.
// CopyBox casts without a check and therefore relies on being looked up under kBox only.
const bool g_boxRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kBox, {&CreateBox, &CopyBox});
    return true;
}();
} // namespace

CZorvDbBox::CZorvDbBox(CZorvDbDatabase* db) : CZorvDbCurve(db) { setClassInfo(); }

CZorvDbBox::CZorvDbBox(const CZorvGePoint2d& base, const CZorvGeVector2d& diagonal)
    : CZorvDbCurve(nullptr), m_rect(base, diagonal, 0.0)
{
    setClassInfo();
    setGripPoints();
}

CZorvDbBox::CZorvDbBox(const CZorvGePoint2d& base, double width, double height, double rotation)
    : CZorvDbCurve(nullptr), m_rect(base, width, height, rotation)
{
    setClassInfo();
    setGripPoints();
}

CZorvDbBox::CZorvDbBox(const CZorvDbBox& other) : CZorvDbCurve(nullptr), m_rect(other.m_rect)
{
    setClassInfo();
    setLayer(other.LayerId());
    setLineType(other.LineTypeId());
    setColor(other.ColorId());
    setLineWeight(other.LineWeight());
    setGripPoints();
}

CZorvDbBox::~CZorvDbBox() = default;

// Binds the base class to this object's own m_rect. The address differs for each box, so each
// constructor has to call this, the copy constructor included.
void CZorvDbBox::setClassInfo()
{
    setClassType(ZorvDb::kBox);
    setObjectStatus(kEntity);
    bindGeometry(&m_rect);
}

// Takes over the rectangle only; layer, line type, colour and line weight stay as they were. The
// overload for a general entity copies those first.
CZorvDbBox& CZorvDbBox::operator=(const CZorvDbBox& other)
{
    m_rect = other.m_rect;
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbBox::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    // A source of another type gives its properties but no shape. The cast result has the static
    // type CZorvDbBox, so this picks the overload above and does not recurse.
    if (const auto* box = dynamic_cast<const CZorvDbBox*>(&other)) *this = *box;
    return *this;
}

void CZorvDbBox::Set(const CZorvGePoint2d& base, const CZorvGeVector2d& diagonal, double rotation)
{
    m_rect.set(base, diagonal, rotation);
    setGripPoints();
}

void CZorvDbBox::Set(const CZorvGePoint2d& base, double width, double height, double rotation)
{
    m_rect.set(base, width, height, rotation);
    setGripPoints();
}

void CZorvDbBox::SetBasePoint(const CZorvGePoint2d& p)
{
    CZorvGePoint2d base = p;
    m_rect.setBasePoint(base);
    setGripPoints();
}

// The base stays, and the rotation is reset to 0: with base (2, 1) and p (5, 3) the box becomes
// the unrotated one with diagonal (3, 2).
void CZorvDbBox::SetDiagonalPoint(const CZorvGePoint2d& p)
{
    const CZorvGePoint2d base = m_rect.basePoint();
    Set(base, p - base, 0.0);
}

void CZorvDbBox::SetWidth(double width)
{
    m_rect.setWidth(width);
    setGripPoints();
}

void CZorvDbBox::SetHeight(double height)
{
    m_rect.setHeight(height);
    setGripPoints();
}

void CZorvDbBox::SetRotation(double rotation)
{
    m_rect.setRotation(rotation);
    setGripPoints();
}

void CZorvDbBox::ConvertToPolyline(CZorvDbPolyline& target) const
{
    target.setLayer(LayerId());
    target.setLineType(LineTypeId());
    target.setColor(ColorId());
    target.setLineWeight(LineWeight());
    m_rect.getPolyline(target.gePolyline());
}

// The rows get the addresses of the rectangle's own fields, not copies. A value written through
// one bypasses the setters, so the grips are stale until setGripPoints runs.
void CZorvDbBox::makeProperty()
{
    makeShapeRows({{L"X Base", &m_rect.basePointRef().x},
                   {L"Y Base", &m_rect.basePointRef().y},
                   {L"Width", &m_rect.widthRef()},
                   {L"Height", &m_rect.heightRef()},
                   {L"Rotation", &m_rect.rotationRef()}});
}

void CZorvDbBox::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    std::vector<CZorvGePoint2d> corners;
    m_rect.getVertex(corners);
    CPen* old = setPen(dc);
    dc->MoveTo(ZorvDbLogical(corners[0]));
    // The index runs 1, 2, 3, 0: the last step returns to the first corner and closes the outline.
    for (int i = 1; i <= 4; ++i) dc->LineTo(ZorvDbLogical(corners[static_cast<std::size_t>(i % 4)]));
    RemovePen(dc, old);
}

// Builds eight grips in outline order: even indices are corners, odd ones the middle of the side
// that follows. Corners (0, 0) and (4, 0) put (2, 0) between them; the modulo pairs the last
// corner with the first.
void CZorvDbBox::setGripPoints()
{
    std::vector<CZorvGePoint2d> corners;
    m_rect.getVertex(corners);
    std::vector<CZorvGePoint2d>& grips = gripPoints();
    grips.clear();
    for (std::size_t i = 0; i < 4; ++i) {
        grips.push_back(corners[i]);
        grips.push_back(CZorvGeLine2d(corners[i], corners[(i + 1) % 4]).midPoint());
    }
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

bool CZorvDbBox::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    std::vector<CZorvGePoint2d> corners;
    m_rect.getVertex(corners);
    for (const CZorvGePoint2d& c : corners)
        if (IsInsideRect(c1, c2, c)) return true;
    return false;
}

// Testing the corners is enough, since a rectangular window is convex and holds the sides between
// corners it holds.
bool CZorvDbBox::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    std::vector<CZorvGePoint2d> corners;
    m_rect.getVertex(corners);
    for (const CZorvGePoint2d& c : corners)
        if (!IsInsideRect(c1, c2, c)) return false;
    return true;
}

bool CZorvDbBox::intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                               CZorvGeEntity2d::Intersect mode, double tol) const
{
    return intersectEntity(other, count, points, mode, tol);
}

bool CZorvDbBox::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                               CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& n, std::vector<CZorvGePoint2d>& f) { m_rect.intersectWith(arc, n, f, mode, tol); });
}

bool CZorvDbBox::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                               CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& n, std::vector<CZorvGePoint2d>& f) { m_rect.intersectWith(arc, n, f, mode, tol); });
}

bool CZorvDbBox::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                               CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& n, std::vector<CZorvGePoint2d>& f) { m_rect.intersectWith(line, n, f, mode, tol); });
}

bool CZorvDbBox::intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                               CZorvGeEntity2d::Intersect mode, double tol) const
{
    return ZorvAppendFound(count, points, [&](int& n, std::vector<CZorvGePoint2d>& f) { m_rect.intersectWith(pl, n, f, mode, tol); });
}

// On success the caller receives a new box through result and owns it; on failure result is null.
// This box is left unchanged, as the offset is applied to the copy.
bool CZorvDbBox::getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist)
{
    auto* box = new CZorvDbBox(static_cast<CZorvDbDatabase*>(nullptr));
    *box = *this;
    if (!box->m_rect.offset(side, dist)) {
        delete box;
        result = nullptr;
        return false;
    }
    // The assignment built the grips from the rectangle before its offset, so they are built again
    // here.
    box->setGripPoints();
    result = box;
    return true;
}
