// Stand-in text until the text entity joins the library: a single-line text that keeps its
// string, points, modes, height and rotation, and measures 0.9 height per character. It draws
// its base line. Only the dimensions make it.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensiontext.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class CDimTextStandIn : public CZorvDbEntity {
public:
    CDimTextStandIn() : CZorvDbEntity(nullptr)
    {
        setClassType(ZorvDb::kText);
        setObjectStatus(kEntity);
    }
    std::wstring text;
    CZorvGePoint2d position;
    CZorvGePoint2d align;
    double height = 0.0;
    double rotation = 0.0;
    unsigned short hmode = 0;
    unsigned short vmode = 0;
    bool box = false;

    double length() const { return 0.9 * height * static_cast<double>(text.size()); }
    CZorvGePoint2d start() const
    {
        const CZorvGePoint2d a = align == CZorvGePoint2d::kOrigin ? position : align;
        const CZorvGeVector2d d(rotation);
        if (hmode == 1) return a - d * (length() / 2);
        if (hmode == 2) return a - d * length();
        return position;
    }
    void corners(CZorvGePoint2d out[4]) const
    {
        const CZorvGeVector2d d(rotation);
        const CZorvGeVector2d n = d.perpVector();
        const CZorvGePoint2d s = start();
        out[0] = s;
        out[1] = s + d * length();
        out[2] = out[1] + n * height;
        out[3] = s + n * height;
    }
    CZorvDbRect GetOutRect() override
    {
        CZorvGePoint2d c[4];
        corners(c);
        CZorvDbRect r(nullptr);
        r.left = r.right = c[0].x;
        r.top = r.bottom = c[0].y;
        for (const CZorvGePoint2d& p : c) {
            r.left = std::min(r.left, p.x);
            r.right = std::max(r.right, p.x);
            r.top = std::min(r.top, p.y);
            r.bottom = std::max(r.bottom, p.y);
        }
        return r;
    }
    void Draw(CDC* dc) override
    {
        if (!dc || !isVisiable()) return;
        CZorvGePoint2d c[4];
        corners(c);
        CPen* old = setPen(dc);
        dc->MoveTo(ZorvDbLogical(c[0]));
        dc->LineTo(ZorvDbLogical(c[1]));
        if (box) {
            dc->LineTo(ZorvDbLogical(c[2]));
            dc->LineTo(ZorvDbLogical(c[3]));
            dc->LineTo(ZorvDbLogical(c[0]));
        }
        RemovePen(dc, old);
    }
    void setGripPoints() override { gripPoints() = {position}; }
    void makeProperty() override {}
    int isOn(const CZorvGePoint2d& p, const double& tol) const override
    {
        CZorvGePoint2d c[4];
        corners(c);
        const CZorvGeVector2d d(rotation);
        const CZorvGeVector2d v = p - c[0];
        const double along = v.dotProduct(d);
        const double across = v.dotProduct(d.perpVector());
        return along >= -tol && along <= length() + tol && across >= -tol && across <= height + tol ? 1 : 0;
    }
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override
    {
        return IsInsideRect(c1, c2, start());
    }
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override
    {
        CZorvGePoint2d c[4];
        corners(c);
        return std::all_of(c, c + 4, [&](const CZorvGePoint2d& p) { return IsInsideRect(c1, c2, p); });
    }
    bool intersectWith(CZorvDbEntity&, int& count, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        count = 0;
        return false;
    }
    bool intersectWith(const CZorvGeEllipArc2d&, int& count, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        count = 0;
        return false;
    }
    bool intersectWith(const CZorvGeCircArc2d&, int& count, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        count = 0;
        return false;
    }
    bool intersectWith(const CZorvGeLine2d&, int& count, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        count = 0;
        return false;
    }
};

CDimTextStandIn* Of(CZorvDbEntity* e) { return dynamic_cast<CDimTextStandIn*>(e); }
const CDimTextStandIn* Of(const CZorvDbEntity* e) { return dynamic_cast<const CDimTextStandIn*>(e); }

} // namespace

namespace ZorvDbDimensionText {

CZorvDbEntity* Make(const CZorvGePoint2d& at, const wchar_t* text, const CZorvDbObjectId&, double height,
                    double rotation)
{
    auto* t = new CDimTextStandIn;
    t->text = text ? text : L"";
    if (t->text.size() > 255) t->text.resize(255);
    t->position = at;
    t->height = height;
    t->rotation = rotation;
    return t;
}

bool Is(const CZorvDbEntity* e) { return Of(e) != nullptr; }

const wchar_t* String(const CZorvDbEntity* e) { return Of(e) ? Of(e)->text.c_str() : L""; }

void SetHorizontalMode(CZorvDbEntity* e, unsigned short mode)
{
    if (auto* t = Of(e)) t->hmode = mode;
}

unsigned short HorizontalMode(const CZorvDbEntity* e) { return Of(e) ? Of(e)->hmode : 0; }

void SetVerticalMode(CZorvDbEntity* e, unsigned short mode)
{
    if (auto* t = Of(e)) t->vmode = mode;
}

unsigned short VerticalMode(const CZorvDbEntity* e) { return Of(e) ? Of(e)->vmode : 0; }

CZorvGePoint2d AlignPoint(const CZorvDbEntity* e)
{
    const CDimTextStandIn* t = Of(e);
    if (!t) return CZorvGePoint2d();
    return t->align == CZorvGePoint2d::kOrigin ? t->position : t->align;
}

void SetAlignPoint(CZorvDbEntity* e, const CZorvGePoint2d& p)
{
    if (auto* t = Of(e)) t->align = p;
}

CZorvGePoint2d Position(const CZorvDbEntity* e) { return Of(e) ? Of(e)->position : CZorvGePoint2d(); }

void SetPosition(CZorvDbEntity* e, const CZorvGePoint2d& p)
{
    if (auto* t = Of(e)) t->position = p;
}

double Rotation(const CZorvDbEntity* e) { return Of(e) ? Of(e)->rotation : 0.0; }

void SetRotation(CZorvDbEntity* e, double rotation)
{
    if (auto* t = Of(e)) t->rotation = rotation;
}

double Height(const CZorvDbEntity* e) { return Of(e) ? Of(e)->height : 0.0; }

bool DrawBox(const CZorvDbEntity* e) { return Of(e) && Of(e)->box; }

void SetDrawBox(CZorvDbEntity* e, bool on)
{
    if (auto* t = Of(e)) t->box = on;
}

bool GetTextBox(CZorvDbEntity* e, CZorvDbBox& box)
{
    CDimTextStandIn* t = Of(e);
    if (!t) return false;
    box = CZorvDbBox(t->start(), t->length(), t->height, t->rotation);
    return true;
}

bool GetTextRect(CZorvDbEntity* e, CZorvDbRect& rect)
{
    CDimTextStandIn* t = Of(e);
    if (!t) return false;
    const CZorvGePoint2d s = t->start();
    rect.left = s.x;
    rect.top = s.y;
    rect.right = s.x + t->length();
    rect.bottom = s.y + t->height;
    return true;
}

double TextLength(CZorvDbEntity* e) { return Of(e) ? Of(e)->length() : 0.0; }

} // namespace ZorvDbDimensionText
