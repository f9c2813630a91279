/*
 * Draws, stores and transforms an entity whose whole geometry is one position. Static
 * initialisation registers its create and copy functions, so the entity can be made from its class
 * type alone. Fields go out in save and come back in read in one fixed order, and the two must
 * change together. Draw works out a half size and a box around the position, then lets the display
 * mode choose the marker drawn in that box.
 */
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <cmath>

namespace {
CZorvDbEntity* CreatePoint(CZorvDbDatabase* db) { return new CZorvDbPoint(db); }
CZorvDbEntity* CopyPoint(const CZorvDbEntity& e) { return new CZorvDbPoint(static_cast<const CZorvDbPoint&>(e)); }
// The constant exists only to run the lambda during static initialisation; its value carries no
// other meaning.
const bool g_pointRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kPoint, {&CreatePoint, &CopyPoint});
    return true;
}();
} // namespace

CZorvDbPoint::CZorvDbPoint(CZorvDbDatabase* db) : CZorvDbEntity(db) { setClassInfo(); }

CZorvDbPoint::CZorvDbPoint(const CZorvGePoint2d& position) : CZorvDbEntity(nullptr), m_position(position) { setClassInfo(); }

// The cast in the body picks the assignment that takes an entity, which copies the general
// properties as well as the fields. A plain `*this = src` would choose the point overload and lose
// the properties.
CZorvDbPoint::CZorvDbPoint(const CZorvDbPoint& src) : CZorvDbEntity(nullptr)
{
    setClassInfo();
    *this = static_cast<const CZorvDbEntity&>(src);
}

CZorvDbPoint::~CZorvDbPoint() = default;

// Each constructor runs this, so an object bears the same class type its factory functions are
// registered under.
void CZorvDbPoint::setClassInfo()
{
    setClassType(ZorvDb::kPoint);
    setObjectStatus(kEntity);
}

CZorvDbPoint& CZorvDbPoint::operator=(const CZorvDbPoint& src)
{
    m_position = src.m_position;
    m_size = src.m_size;
    m_fill = src.m_fill;
    m_mode = src.m_mode;
    m_flag = src.m_flag;
    return *this;
}

// Another kind of entity passes on its properties only. For a point, `*point` has the exact type,
// so the call goes to the field-copying overload and does not recurse.
CZorvDbEntity& CZorvDbPoint::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    if (const auto* point = dynamic_cast<const CZorvDbPoint*>(&other)) *this = *point;
    return *this;
}

unsigned char CZorvDbPoint::SetFlag(const unsigned char& flag)
{
    const unsigned char old = m_flag;
    m_flag = flag;
    return old;
}

void CZorvDbPoint::save()
{
    CZorvDbObject::save();
    CZorvDbEntity::save();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    // Without a database or a filer the two base calls have still been made; just the point's own
    // fields are skipped.
    if (!f) return;
    f->writeF64(m_size);
    f->writeU8(m_fill ? 1 : 0);
    f->writeU8(m_flag);
    CZorvDbFilerFile file(f);
    m_position.save(&file);
}

void CZorvDbPoint::read()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f || f->failed()) return;
    // Values are read into locals and reach the members only after the filer and the finite check
    // have passed, so a bad record leaves the point's own fields as they were. The base parts have
    // been read by then.
    double size = 0.0;
    std::uint8_t fill = 0, flag = 0;
    if (!f->readF64(size) || !f->readU8(fill) || !f->readU8(flag)) return;
    CZorvGePoint2d position;
    {
        CZorvDbFilerFile file(f);
        position.read(&file);
    }
    if (f->failed() ||
        !f->checkFinite({size, position.x, position.y}, L"a point record holds a value that is not a finite number"))
        return;
    m_size = size;
    m_fill = fill != 0;
    m_flag = flag;
    m_position = position;
    // The record holds no display mode, so it returns to 0 and Draw falls back on the drawing's
    // point style.
    m_mode = 0;
    setGripPoints();
}

CZorvDbRect CZorvDbPoint::GetOutRect()
{
    CZorvDbRect r(nullptr);
    r.left = r.right = m_position.x;
    r.top = r.bottom = m_position.y;
    return r;
}

void CZorvDbPoint::setGripPoints()
{
    gripPoints() = {m_position};
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

// The limit is inclusive: a distance equal to tol is a hit.
int CZorvDbPoint::isOn(const CZorvGePoint2d& p, const double& tol) const { return m_position.distanceTo(p) <= tol ? 1 : 0; }

// A point has no extent, so touching the window and lying inside it are the same test.
bool CZorvDbPoint::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) { return IsInsideRect(c1, c2, m_position); }
bool CZorvDbPoint::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) { return IsInsideRect(c1, c2, m_position); }

// Like the transforms below, this leaves the grips and the cached rectangle alone; a caller that
// needs them current runs setGripPoints afterwards.
CZorvDbEntity& CZorvDbPoint::TransformBy(const CZorvGeMatrix2d& m)
{
    m_position.transformBy(m);
    return *this;
}
CZorvDbEntity& CZorvDbPoint::TranslateBy(const CZorvGeVector2d& v)
{
    m_position += v;
    return *this;
}
CZorvDbEntity& CZorvDbPoint::RotateBy(double angle, const CZorvGePoint2d& base)
{
    m_position.rotateBy(angle, base);
    return *this;
}
CZorvDbEntity& CZorvDbPoint::ScaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    m_position.scaleBy(sx, sy, base);
    return *this;
}
CZorvDbEntity& CZorvDbPoint::ScaleBy(double s, const CZorvGePoint2d& base)
{
    m_position.scaleBy(s, base);
    return *this;
}
CZorvDbEntity& CZorvDbPoint::Mirror(const CZorvGeLine2d& axis)
{
    m_position.mirror(axis);
    return *this;
}

void CZorvDbPoint::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    CPen* oldPen = setPen(dc);
    CBrush brush;
    // The closed markers are painted with the selected brush: the entity's colour, or black
    // without one, when filled, and a hollow brush otherwise so that only the outline shows.
    if (m_fill) {
        const CZorvDbColorTableRecord* color = Color();
        brush.CreateSolidBrush(color ? color->getColor() : RGB(0, 0, 0));
    } else {
        LOGBRUSH hollow{BS_HOLLOW, 0, 0};
        brush.CreateBrushIndirect(&hollow);
    }
    CBrush* oldBrush = dc->SelectObject(&brush);

    CZorvDbDatabase* db = database();
    LONG h = 0;
    // h is half the marker's width, since the box runs from X - h to X + h. A positive size is in
    // world units; otherwise the pixel size is multiplied by the current display scale. Without a
    // display record that factor is 0 and the box shrinks to its centre.
    if (m_size > 0) h = ZorvDbLogical(m_size);
    else {
        const CZorvDbDisplayTableRecord* rec = db ? db->displayTable()->getCurrentRecord() : nullptr;
        const double pixels = db ? db->settings().pointSize : 5;
        h = ZorvDbToLong(pixels * (rec ? rec->scaleX() : 0.0));
    }
    const double X = m_position.x * _dDispScale, Y = m_position.y * _dDispScale;
    const LONG L = ZorvDbToLong(X - h), T = ZorvDbToLong(Y - h), R = ZorvDbToLong(X + h), B = ZorvDbToLong(Y + h);
    // Halves in 64 bits: a marker at the ends of the range does not overflow.
    const LONG cx = static_cast<LONG>(L + (static_cast<long long>(R) - L) / 2);
    const LONG cy = static_cast<LONG>(T + (static_cast<long long>(B) - T) / 2);
    // A nonzero mode of the point wins over the drawing's style, and 3 serves when there is no
    // database. Mode 0 therefore means "use the drawing's style", and the single pixel appears
    // only when that style is 0.
    const int m = m_mode != 0 ? m_mode : (db ? db->settings().pointStyle : 3);

    auto seg = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
    };
    auto plus = [&] {
        seg(L, cy, R, cy);
        seg(cx, T, cx, B);
    };
    auto cross = [&] {
        seg(L, T, R, B);
        seg(L, B, R, T);
    };
    auto diamond = [&] {
        const POINT pts[4] = {{cx, T}, {L, cy}, {cx, B}, {R, cy}};
        dc->Polygon(pts, 4);
    };
    switch (m) {
    case 0: {
        // SetPixel does not use the pen, so the colour is taken from it: first as a plain pen,
        // then as an extended one, and black if neither answers.
        COLORREF color = RGB(0, 0, 0);
        if (CPen* pen = dc->GetCurrentPen()) {
            LOGPEN lp{};
            EXTLOGPEN ep{};
            if (pen->GetLogPen(&lp)) color = lp.lopnColor;
            else if (pen->GetExtLogPen(&ep)) color = ep.elpColor;
        }
        dc->SetPixel(ZorvDbToLong(X), ZorvDbToLong(Y), color);
        break;
    }
    case 1: dc->Ellipse(L, T, R, B); break;
    case 2: plus(); break;
    case 3: cross(); break;
    case 4: {
        const POINT pts[3] = {{cx, T}, {L, B}, {R, B}};
        dc->Polygon(pts, 3);
        break;
    }
    case 5: dc->Rectangle(L, T, R, B); break;
    case 6: diamond(); break;
    // The triangle of mode 4 turned over: the flat side lies on T and the apex on B.
    case 7: {
        const POINT pts[3] = {{R, T}, {L, T}, {cx, B}};
        dc->Polygon(pts, 3);
        break;
    }
    case 8:
        dc->Ellipse(L, T, R, B);
        if (!m_fill) {
            // The inner circle has half the radius in whole units, so h = 7 gives 3. A filled
            // marker goes without it, as the modes below go without their inner lines.
            const LONG h2 = h / 2;
            dc->Ellipse(ZorvDbToLong(X - h2), ZorvDbToLong(Y - h2), ZorvDbToLong(X + h2), ZorvDbToLong(Y + h2));
        }
        break;
    case 9:
        plus();
        cross();
        break;
    case 10:
        dc->Ellipse(L, T, R, B);
        if (!m_fill) plus();
        break;
    case 11:
        dc->Ellipse(L, T, R, B);
        if (!m_fill) cross();
        break;
    case 12:
        dc->Rectangle(L, T, R, B);
        if (!m_fill) plus();
        break;
    case 13:
        dc->Rectangle(L, T, R, B);
        if (!m_fill) cross();
        break;
    case 14:
        diamond();
        if (!m_fill) {
            seg(cx, T, cx, B);
            seg(L, cy, R, cy);
        }
        break;
    default: break;
    }
    // The brush is a local object and has to leave the device context before its destructor
    // deletes it, so the old one is selected again here.
    RemovePen(dc, oldPen);
    if (oldBrush) dc->SelectObject(oldBrush);
}
