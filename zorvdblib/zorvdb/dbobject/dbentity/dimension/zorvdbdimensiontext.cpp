/*
 * Wraps the text entity so that dimension code can hold it as a plain CZorvDbEntity and needs no
 * text header. Each accessor casts its argument through Of and then forwards to the text. When the
 * cast fails, setters do nothing, getters return a neutral value, and the two frame functions
 * return false. Make allocates with new and hands the raw pointer to the caller, who usually
 * passes it on to the dimension as a sub-entity.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensiontext.h"

#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"

namespace {
// dynamic_cast of a null pointer is null, so a null entity takes the same path as one of another
// class.
CZorvDbText* Of(CZorvDbEntity* e) { return dynamic_cast<CZorvDbText*>(e); }
const CZorvDbText* Of(const CZorvDbEntity* e) { return dynamic_cast<const CZorvDbText*>(e); }
} // namespace

namespace ZorvDbDimensionText {

CZorvDbEntity* Make(const CZorvGePoint2d& at, const wchar_t* text, const CZorvDbObjectId& style, double height,
                    double rotation)
{
    return new CZorvDbText(at, text ? text : L"", style, height, rotation);
}

bool Is(const CZorvDbEntity* e) { return Of(e) != nullptr; }

const wchar_t* String(const CZorvDbEntity* e) { return Of(e) ? Of(e)->textString() : L""; }

void SetHorizontalMode(CZorvDbEntity* e, unsigned short mode)
{
    if (CZorvDbText* t = Of(e)) t->setHorizontalMode(mode);
}

unsigned short HorizontalMode(const CZorvDbEntity* e) { return Of(e) ? Of(e)->horizontalMode() : 0; }

void SetVerticalMode(CZorvDbEntity* e, unsigned short mode)
{
    if (CZorvDbText* t = Of(e)) t->setVerticalMode(mode);
}

unsigned short VerticalMode(const CZorvDbEntity* e) { return Of(e) ? Of(e)->verticalMode() : 0; }

CZorvGePoint2d AlignPoint(const CZorvDbEntity* e) { return Of(e) ? Of(e)->alignPoint() : CZorvGePoint2d(); }

void SetAlignPoint(CZorvDbEntity* e, const CZorvGePoint2d& p)
{
    if (CZorvDbText* t = Of(e)) t->setAlignPoint(p);
}

CZorvGePoint2d Position(const CZorvDbEntity* e) { return Of(e) ? Of(e)->position() : CZorvGePoint2d(); }

void SetPosition(CZorvDbEntity* e, const CZorvGePoint2d& p)
{
    if (CZorvDbText* t = Of(e)) t->setPosition(p);
}

double Rotation(const CZorvDbEntity* e) { return Of(e) ? Of(e)->rotation() : 0.0; }

void SetRotation(CZorvDbEntity* e, double rotation)
{
    if (CZorvDbText* t = Of(e)) t->setRotation(rotation);
}

double Height(const CZorvDbEntity* e) { return Of(e) ? Of(e)->height() : 0.0; }

bool DrawBox(const CZorvDbEntity* e) { return Of(e) && Of(e)->getDrawBox(); }

void SetDrawBox(CZorvDbEntity* e, bool on)
{
    if (CZorvDbText* t = Of(e)) t->setDrawBox(on);
}

// The box is written only on success, so the result must be tested before it is used.
bool GetTextBox(CZorvDbEntity* e, CZorvDbBox& box)
{
    CZorvDbText* t = Of(e);
    if (!t) return false;
    box = t->GetTextBox();
    return true;
}

bool GetTextRect(CZorvDbEntity* e, CZorvDbRect& rect)
{
    CZorvDbText* t = Of(e);
    if (!t) return false;
    // Only the four sides are copied over; anything else the caller's rectangle holds stays as it
    // was.
    const CZorvDbRect r = t->getTextRect();
    rect.top = r.top;
    rect.bottom = r.bottom;
    rect.left = r.left;
    rect.right = r.right;
    return true;
}

double TextLength(CZorvDbEntity* e) { return Of(e) ? Of(e)->getTextLength() : 0.0; }

} // namespace ZorvDbDimensionText
