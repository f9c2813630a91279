/*
 * A web figure: two concentric circles and a number of evenly spaced straight wings running from
 * the centre to the outer circle. The figure is held as a wing count, centre, two radii and a
 * rotation in radians; wingPoint derives the wing ends from them for drawing, hit tests, grips and
 * exploding. Grips and the entity rectangle are cached, so a change of the figure has to end in
 * setGripPoints. CopyRotate, SetEntity and SetEntity2 use the wing spacing to repeat other
 * entities around the centre.
 */
#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbproperty.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <numbers>

namespace {
CZorvDbEntity* CreateCobweb(CZorvDbDatabase* db) { return new CZorvDbCobweb(db); }
CZorvDbEntity* CopyCobweb(const CZorvDbEntity& e) { return new CZorvDbCobweb(static_cast<const CZorvDbCobweb&>(e)); }
const bool g_cobwebRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kCobweb, {&CreateCobweb, &CopyCobweb});
    return true;
}();
using ZorvGe::kTwoPi;
// The lower bound keeps GetDivAngle from dividing by zero, and the upper one limits the loops and
// grips that grow with the count.
bool WingsInRange(long long wings) { return wings >= 1 && wings <= CZorvDbCobweb::kMaxWings; }
} // namespace

CZorvDbCobweb::CZorvDbCobweb(CZorvDbDatabase* db) : CZorvDbEntity(db)
{
    setClassInfo();
    setGripPoints();
}

// A wing count out of range is replaced by 4, whereas Set and SetWings keep the count they had.
CZorvDbCobweb::CZorvDbCobweb(const CZorvGePoint2d& centre, double innerRadius, double outerRadius, int wings,
                             double rotation)
    : CZorvDbEntity(nullptr), m_wings(WingsInRange(wings) ? wings : 4), m_centre(centre), m_inner(innerRadius),
      m_outer(outerRadius), m_rotation(rotation)
{
    setClassInfo();
    setGripPoints();
}

CZorvDbCobweb::CZorvDbCobweb(const CZorvDbCobweb& src)
    : CZorvDbEntity(nullptr), m_wings(src.m_wings), m_centre(src.m_centre), m_inner(src.m_inner), m_outer(src.m_outer),
      m_rotation(src.m_rotation)
{
    setClassInfo();
    // A copy is the same figure in the same layer, linetype, colour and line weight (block
    // inserts and the polar copy rely on it).
    CopyEntProperties(src);
    setGripPoints();
}

CZorvDbCobweb::~CZorvDbCobweb() = default;

void CZorvDbCobweb::setClassInfo()
{
    setClassType(ZorvDb::kCobweb);
    setObjectStatus(kEntity);
}

CZorvDbCobweb& CZorvDbCobweb::operator=(const CZorvDbCobweb& src)
{
    m_wings = src.m_wings;
    m_centre = src.m_centre;
    m_inner = src.m_inner;
    m_outer = src.m_outer;
    m_rotation = src.m_rotation;
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbCobweb::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    // Assigning through the derived type reaches the overload above, which copies the figure and
    // rebuilds the grips; other entities give only their properties.
    if (const auto* c = dynamic_cast<const CZorvDbCobweb*>(&other)) *this = *c;
    return *this;
}

void CZorvDbCobweb::Set(const CZorvGePoint2d& centre, double inner, double outer, int wings, double rotation)
{
    m_centre = centre;
    m_inner = inner;
    m_outer = outer;
    // A bad count is skipped without notice while the other values are still taken; SetWings
    // reports it by returning false.
    if (WingsInRange(wings)) m_wings = wings;
    m_rotation = rotation;
    setGripPoints();
}

void CZorvDbCobweb::SetCenter(const CZorvGePoint2d& centre)
{
    m_centre = centre;
    setGripPoints();
}

void CZorvDbCobweb::SetInnerRadius(double r)
{
    m_inner = r;
    setGripPoints();
}

void CZorvDbCobweb::SetOuterRadius(double r)
{
    m_outer = r;
    setGripPoints();
}

void CZorvDbCobweb::SetRotation(double rotation)
{
    m_rotation = rotation;
    setGripPoints();
}

bool CZorvDbCobweb::SetWings(int wings)
{
    if (!WingsInRange(wings)) return false;
    m_wings = wings;
    setGripPoints();
    return true;
}

double CZorvDbCobweb::GetDivAngle() const { return kTwoPi / m_wings; }

// Wing 0 lies at the rotation itself and the others follow counterclockwise. With 4 wings,
// rotation 0 and radius 10, wing 1 ends at 10 above the centre.
CZorvGePoint2d CZorvDbCobweb::wingPoint(int k, double radius) const
{
    const double a = m_rotation + k * GetDivAngle();
    return CZorvGePoint2d(m_centre.x + radius * std::cos(a), m_centre.y + radius * std::sin(a));
}

CZorvDbCobweb& CZorvDbCobweb::translateBy(const CZorvGeVector2d& v)
{
    m_centre += v;
    setGripPoints();
    return *this;
}

CZorvDbCobweb& CZorvDbCobweb::rotateBy(double angle, const CZorvGePoint2d& base)
{
    m_centre.rotateBy(angle, base);
    // The sum is not brought back into one turn; sine and cosine give the same wings either way.
    m_rotation += angle;
    setGripPoints();
    return *this;
}

CZorvDbCobweb& CZorvDbCobweb::scaleBy(double s, const CZorvGePoint2d& base)
{
    m_centre.scaleBy(s, base);
    m_inner *= s;
    m_outer *= s;
    setGripPoints();
    return *this;
}

CZorvDbCobweb& CZorvDbCobweb::mirror(const CZorvGeLine2d& line)
{
    m_centre.mirror(line);
    // The rotation is mirrored as a direction, so only the direction of the line matters here, not
    // its position. A negative angle is raised by a full turn: -pi/2 is stored as 3 pi/2.
    CZorvGeVector2d v(m_rotation);
    v.mirror(line.endPoint() - line.startPoint());
    double a = v.angle();
    if (a < 0) a += kTwoPi;
    m_rotation = a;
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbCobweb::TransformBy(const CZorvGeMatrix2d& m)
{
    // The direction of wing 0 goes through the matrix, and its new length is the one factor for
    // both radii, so the circles stay circles. With rotation 0 and a scaling of 2 in x and 3 in y,
    // the radii double and the 3 acts only on the centre.
    CZorvGeVector2d wing(m_rotation);
    wing.transformBy(m);
    const double factor = wing.length();
    m_centre.transformBy(m);
    // If the matrix flattens the wing to length 0 there is no direction to read, so rotation and
    // radii stay while the centre still moves.
    if (factor > 0.0) {
        m_rotation = wing.angle();
        m_inner *= factor;
        m_outer *= factor;
    }
    setGripPoints();
    return *this;
}

CZorvDbEntity& CZorvDbCobweb::ScaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    CZorvGeMatrix2d m;
    m.setToIdentity();
    m.setToScaling(sx, sy, base);
    return TransformBy(m);
}

// Returns the lowest wing that passes within the tolerance, or -1. The centre belongs to every
// wing and so normally gives 0.
int CZorvDbCobweb::GetWingNum(const CZorvGePoint2d& pt, double tol) const
{
    for (int k = 0; k < m_wings; ++k)
        if (CZorvGeLine2d(m_centre, wingPoint(k, m_outer)).isOn(pt, tol)) return k;
    return -1;
}

void CZorvDbCobweb::CopyRotate(std::set<CZorvDbEntity*>& ents, int n, bool flag)
{
    CZorvDbDatabase* db = database();
    if (!db) return;
    // Turning by n whole wing steps puts the copy in the same place relative to its new wing as
    // the source has to its own.
    const double angle = GetDivAngle() * n;
    for (CZorvDbEntity* e : ents) {
        // The copies are not put into ents, so repeated calls always start from the originals and
        // the angles do not add up.
        CZorvDbEntity* copy = e ? e->CopyEntity() : nullptr;
        if (!copy) continue;
        copy->RotateBy(angle, m_centre);
        ZorvDbAddEntityWithUndo(*db, copy, flag);
        copy->Draw();
    }
}

// Fills the remaining wings, with the originals counting as position 0. For 6 wings the steps are
// 1 to 5, or 5 down to 1 when clockwise: the same places in the opposite order. Only the first
// pass hands false to the undo call.
void CZorvDbCobweb::SetEntity(std::set<CZorvDbEntity*>& ents, bool counterClockwise)
{
    if (m_wings < 2) return;
    if (counterClockwise) {
        CopyRotate(ents, 1, false);
        for (int n = 2; n <= m_wings - 1; ++n) CopyRotate(ents, n, true);
    } else {
        CopyRotate(ents, m_wings - 1, false);
        for (int n = m_wings - 2; n >= 1; --n) CopyRotate(ents, n, true);
    }
}

// Fills every second wing: 6 wings give steps 2 and 4, or 4 and 2 clockwise. With an odd count the
// loop stops before the step beside the originals, so 7 wings give 2 and 4 but not 6.
void CZorvDbCobweb::SetEntity2(std::set<CZorvDbEntity*>& ents, bool counterClockwise)
{
    if (m_wings < 3) return;
    if (counterClockwise) {
        CopyRotate(ents, 2, false);
        for (int n = 4; n < m_wings - 1; n += 2) CopyRotate(ents, n, true);
    } else {
        CopyRotate(ents, m_wings - 2, false);
        for (int n = m_wings - 4; n > 1; n -= 2) CopyRotate(ents, n, true);
    }
}

void CZorvDbCobweb::Explode()
{
    CZorvDbDatabase* db = database();
    // Tested before any piece is created, so an early return leaves nothing to free.
    if (!db) return;
    std::vector<CZorvDbEntity*> pieces{new CZorvDbCircle(m_centre, m_inner), new CZorvDbCircle(m_centre, m_outer)};
    for (int k = 0; k < m_wings; ++k) pieces.push_back(new CZorvDbLine(m_centre, wingPoint(k, m_outer)));
    bool first = true;
    for (CZorvDbEntity* piece : pieces) {
        // The pieces take the cobweb's layer, colour and other properties before they are added.
        // The cobweb itself is neither changed nor erased here.
        piece->CopyEntProperties(*this);
        ZorvDbAddEntityWithUndo(*db, piece, !first);
        first = false;
    }
}

void CZorvDbCobweb::save()
{
    CZorvDbObject::save();
    CZorvDbEntity::save();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f) return;
    // The order and widths here are the record format: read must take the count and then the five
    // doubles in this same sequence.
    f->writeI32(m_wings);
    f->writeF64(m_centre.x);
    f->writeF64(m_centre.y);
    f->writeF64(m_inner);
    f->writeF64(m_outer);
    f->writeF64(m_rotation);
}

void CZorvDbCobweb::read()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbFiler* f = database() ? database()->filer() : nullptr;
    if (!f || f->failed()) return;
    // Values go into locals first, and members are set only after the whole record has passed, so
    // a short or rejected record leaves the present figure intact.
    std::int32_t wings = 0;
    double v[5] = {};
    if (!f->readI32(wings)) return;
    for (double& d : v)
        if (!f->readF64(d)) return;
    if (!WingsInRange(wings)) {
        f->fail(L"a cobweb record holds a wing count out of range");
        return;
    }
    // A value that is not finite would spread through wingPoint into the grips and the rectangle.
    for (double d : v)
        if (!std::isfinite(d)) {
            f->fail(L"a cobweb record holds a value that is not a finite number");
            return;
        }
    m_wings = wings;
    m_centre.set(v[0], v[1]);
    m_inner = v[2];
    m_outer = v[3];
    m_rotation = v[4];
    setGripPoints();
}

void CZorvDbCobweb::makeProperty()
{
    CZorvDbEntity::makeProperty();
    ZorvDbPropertyMap& lists = propertyLists();
    // An existing list is left as it is, so the values shown are those of the time it was built.
    if (lists.count(CStringW(L"Shape"))) return;
    std::vector<Property> rows;
    CStringW wings;
    wings.Format(L"%d", m_wings);
    // The row carries the member's address as an integer, so it is valid only while this object
    // lives. This one points to an int, the rows below to doubles.
    _makePropertyList(rows, CStringW(L"Wings"), wings, reinterpret_cast<std::uintptr_t>(&m_wings), 1);
    const std::pair<const wchar_t*, double*> fields[] = {{L"X Center", &m_centre.x},
                                                         {L"Y Center", &m_centre.y},
                                                         {L"InnerRadius", &m_inner},
                                                         {L"OuterRadius", &m_outer},
                                                         {L"Rotation", &m_rotation}};
    for (const auto& [name, field] : fields) {
        CStringW value;
        value.Format(L"%f", *field);
        _makePropertyList(rows, CStringW(name), value, reinterpret_cast<std::uintptr_t>(field), 1);
    }
    lists.emplace(CStringW(L"Shape"), std::move(rows));
}

CZorvDbRect CZorvDbCobweb::GetOutRect()
{
    CZorvDbRect r(nullptr);
    const std::vector<CZorvGePoint2d>& grips = gripPoints();
    if (grips.empty()) return r;
    // Seeded from a real grip, because starting at zero would stretch the rectangle to the origin.
    // The smaller y goes into top.
    r.left = r.right = grips[0].x;
    r.top = r.bottom = grips[0].y;
    for (const CZorvGePoint2d& p : grips) {
        if (p.x < r.left) r.left = p.x;
        if (p.x > r.right) r.right = p.x;
        if (p.y < r.top) r.top = p.y;
        if (p.y > r.bottom) r.bottom = p.y;
    }
    return r;
}

void CZorvDbCobweb::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    CPen* old = setPen(dc);
    const LONG cx = ZorvDbLogical(m_centre.x), cy = ZorvDbLogical(m_centre.y);
    for (double r : {m_inner, m_outer}) {
        dc->MoveTo(ZorvDbLogical(m_centre.x + r), cy);
        dc->AngleArc(cx, cy, ZorvDbLogical(r), 0.0f, 360.0f);
    }
    for (int k = 0; k < m_wings; ++k) {
        dc->MoveTo(cx, cy);
        dc->LineTo(ZorvDbLogical(wingPoint(k, m_outer)));
    }
    CZorvDbDatabase* db = database();
    const CZorvDbDisplayTableRecord* rec = db ? db->displayTable()->getCurrentRecord() : nullptr;
    // Without a current display record the scale is 0 and the mark shrinks to an empty box.
    const double s = rec ? rec->scaleX() : 0.0;
    const CZorvGePoint2d mark = wingPoint(0, m_inner);
    // The box reaches 4 s to each side of the inner end of wing 0, which marks where the rotation
    // begins. For s = 2 it starts 8 units before that point and is 16 wide.
    const LONG l = ZorvDbToLong(mark.x * _dDispScale - 4 * s), t = ZorvDbToLong(mark.y * _dDispScale - 4 * s);
    dc->Ellipse(l, t, ZorvDbToLong(l + 8 * s), ZorvDbToLong(t + 8 * s));
    RemovePen(dc, old);
}

void CZorvDbCobweb::setGripPoints()
{
    std::vector<CZorvGePoint2d>& grips = gripPoints();
    grips.clear();
    grips.push_back(m_centre);
    // The order is centre, then inner and outer end for each wing, so wing k has grips 1 + 2k and
    // 2 + 2k. One more follows: 4 wings give 10 grips.
    for (int k = 0; k < m_wings; ++k) {
        grips.push_back(wingPoint(k, m_inner));
        grips.push_back(wingPoint(k, m_outer));
    }
    const CZorvGePoint2d outer0 = wingPoint(0, m_outer);
    const CZorvGeVector2d unit = (outer0 - m_centre).normal(0.001);
    // The last grip stands a fifth of the outer radius beyond wing 0: for an outer radius of 10 it
    // is 12 from the centre.
    grips.push_back(outer0 + unit * (m_outer / 5));
    *GetEntityRect() = static_cast<CRect>(GetOutRect());
}

int CZorvDbCobweb::isOn(const CZorvGePoint2d& p, const double& tol) const
{
    for (double r : {m_inner, m_outer}) {
        CZorvGeCircArc2d circle;
        circle.set(m_centre, r);
        if (circle.isOn(p, tol)) return 1;
    }
    // Away from both circles, a point still counts when it lies on one of the wings.
    return GetWingNum(p, tol) >= 0 ? 1 : 0;
}

bool CZorvDbCobweb::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvGePoint2d& g : gripPoints())
        if (IsInsideRect(c1, c2, g)) return true;
    return false;
}

bool CZorvDbCobweb::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    // This includes the grip beyond wing 0, so the window must reach past the outer circle on that
    // side.
    for (const CZorvGePoint2d& g : gripPoints())
        if (!IsInsideRect(c1, c2, g)) return false;
    return true;
}
