// The dimension base's access to the database's dimension style (text style, arrow block) and
// the arrows the kinds place: the built-in arrow, tick and dot, or a block of the drawing.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensionblockarrow.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfilestructs.h"
#include "zorvdb/zorvdbhost.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {
// Names of the style hold 31 characters and the terminator.
constexpr std::size_t kStyleNameUnits = 32;

// A null table, an empty name and a failed lookup all give the same null id, so callers need a
// single isNull test and cannot tell these cases apart.
CZorvDbObjectId StyleRecordNamed(const CZorvDbTable* table, const std::wstring& name)
{
    CZorvDbObjectId id;
    if (!table || name.empty() || !table->getAt(name.c_str(), id)) return CZorvDbObjectId();
    return id;
}

// The dynamic_cast yields null both for an id without an object and for an object that is not a
// table record, so a null result covers either case.
const wchar_t* NameOf(const CZorvDbObjectId& id)
{
    const auto* rec = dynamic_cast<const CZorvDbTableRecord*>(id.getPObject());
    return rec ? rec->getName() : nullptr;
}
} // namespace

CZorvDbObjectId CZorvDbDimension::dimensionTxtStyle() const
{
    CZorvDbDatabase* db = database();
    if (!db) return CZorvDbObjectId();
    // The style holds the text style by name, not by id, so the record is looked up again on each
    // call. A name that the table no longer holds gives a null id.
    return StyleRecordNamed(db->textStyleTable(), ZorvDbGetField(db->dimensionStyle().textStyle, kStyleNameUnits));
}

// The name goes into the database's dimension style and not into a member of this dimension, so
// dimensionTxtStyle on another dimension of the same database answers with the new style too.
bool CZorvDbDimension::setDimensionTxtStyle(CZorvDbObjectId& style)
{
    CZorvDbDatabase* db = database();
    const wchar_t* name = NameOf(style);
    // The id must lead to a named table record. Otherwise the call fails before anything is
    // written or marked.
    if (!db || !name) return false;
    ZorvDbSetField(db->dimensionStyle().textStyle, kStyleNameUnits, name);
    markRegenerate();
    return true;
}

CZorvDbObjectId CZorvDbDimension::dimensionBlkId() const
{
    CZorvDbDatabase* db = database();
    if (!db) return CZorvDbObjectId();
    return StyleRecordNamed(db->blockTable(), ZorvDbGetField(db->dimensionStyle().arrowBlock, kStyleNameUnits));
}

bool CZorvDbDimension::setDimensionBlk(CZorvDbObjectId& block)
{
    CZorvDbDatabase* db = database();
    const wchar_t* name = NameOf(block);
    if (!db || !name) return false;
    ZorvDbSetField(db->dimensionStyle().arrowBlock, kStyleNameUnits, name);
    markRegenerate();
    return true;
}

void CZorvDbDimension::setArrow(CZorvDbObjectId& block)
{
    CZorvDbDatabase* db = database();
    if (!db || block.isNull()) return;
    const wchar_t* name = NameOf(block);
    if (!name) return;
    // A name needs room for its terminator: 31 characters are stored, 32 are refused with a
    // message and the previous arrow stays.
    if (std::wcslen(name) >= kStyleNameUnits) {
        ZorvDbHost::MessageBox(L"Block Name length is too long.");
        return;
    }
    ZorvDbSetField(db->dimensionStyle().arrowBlock, kStyleNameUnits, name);
    markRegenerate();
}

// Takes a plain name, so the built-in arrows "arrow", "tick" and "dot" can be chosen without a
// block record. The name is not checked against the block table here; getArrorId does that when
// the arrow is needed.
void CZorvDbDimension::setArrow(const wchar_t* name)
{
    if (CZorvDbDatabase* db = database()) ZorvDbSetField(db->dimensionStyle().arrowBlock, kStyleNameUnits, name ? name : L"");
    markRegenerate();
}

bool CZorvDbDimension::getArrowName(wchar_t*) const { return database() != nullptr; }

// Turns the stored name into the code that addArrowtoSub switches on: 1 to 3 for the built-in
// arrows, 9 for a block and 0 for no arrow. Only 9 comes with a non-null block id. Without a
// database the caller's id is left untouched.
int CZorvDbDimension::getArrorId(CZorvDbObjectId& block) const
{
    CZorvDbDatabase* db = database();
    if (!db) return 0;
    block.setNull();
    const std::wstring name = ZorvDbGetField(db->dimensionStyle().arrowBlock, kStyleNameUnits);
    // The built-in names are tested before the block table and without regard to case, so a block
    // named "Arrow" is never reached through this name.
    if (ZorvDbEqualNoCase(name.c_str(), L"arrow")) return 1;
    if (ZorvDbEqualNoCase(name.c_str(), L"tick")) return 2;
    if (ZorvDbEqualNoCase(name.c_str(), L"dot")) return 3;
    const CZorvDbObjectId id = StyleRecordNamed(db->blockTable(), name);
    if (id.isNull()) return 0;
    block = id;
    return 9;
}

// Places the arrow with its tip or centre at the point; the direction leads from the tip into the
// body, so a caller passes the direction along its line away from the tip.
int CZorvDbDimension::addArrowtoSub(CZorvGePoint2d& point, CZorvGeVector2d direction)
{
    CZorvDbObjectId block;
    const int kind = getArrorId(block);
    const double s = style().arrowSize;
    // A zero direction (of either sign) has the angle 0.
    const CZorvGeVector2d u(direction.x == 0.0 && direction.y == 0.0 ? 0.0 : direction.angle());
    const CZorvGeVector2d n = u.perpVector();
    CZorvDbEntity* arrow = nullptr;
    switch (kind) {
    case 1: {
        // Four nested triangles, each tip, left corner, right corner, tip.
        auto* pl = new CZorvDbPolyline(0, nullptr);
        // Factors that shrink length and half width from one triangle to the next, while the tip
        // moves on by s/6. With s = 6 the tips lie at 0, 1, 2 and 3, the lengths are 6, 4.68, 3.37
        // and 2.02, and the bases therefore lie at 6, 5.68, 5.37 and 5.02: each triangle stays
        // inside the one before.
        static const double f[3] = {0.78, 0.72, 0.6};
        static const double g[3] = {0.75, 0.65, 0.5};
        CZorvGePoint2d tip = point;
        double length = s;
        double half = s / 4;
        for (int k = 0; k < 4; ++k) {
            pl->AppendVertex(tip, 0.0, -1.0, -1.0);
            pl->AppendVertex(tip + u * length + n * half, 0.0, -1.0, -1.0);
            pl->AppendVertex(tip + u * length - n * half, 0.0, -1.0, -1.0);
            pl->AppendVertex(tip, 0.0, -1.0, -1.0);
            if (k < 3) {
                tip = tip + u * (s / 6);
                length *= f[k];
                half *= g[k];
            }
        }
        // Filled, so that the head is solid at any zoom (the nested outlines alone show as
        // stripes once the head is larger than a few pixels).
        pl->SetClosed(true);
        pl->SetFill(true);
        pl->SetFillMode(0);
        arrow = pl;
        break;
    }
    case 2: {
        // The tick is turned 45 degrees from the line and reaches s/2 to both sides of the point,
        // so its whole length is the arrow size.
        const CZorvGeVector2d t(u.angle() + M_PI / 4);
        arrow = new CZorvDbLine(point + t * (s / 2), point - t * (s / 2));
        break;
    }
    case 3: {
        auto* dot = new CZorvDbPoint(point);
        dot->SetSize(s);
        dot->SetFillMode(true);
        dot->SetPdMode(1);
        arrow = dot;
        break;
    }
    case 9:
        arrow = ZorvDbDimensionBlockArrow::Make(point, u.angle(), block);
        break;
    default:
        break;
    }
    if (arrow) {
        appendSub(arrow, style().colorDimLine);
        // The built-in arrow draws thinner than the rest of the dimension.
        if (kind == 1) arrow->setLineWeight(static_cast<ZorvDb::LineWeight>(9));
    }
    // The count covers all sub-entities of the dimension, not just the arrow. With code 0 nothing
    // is added and the count is what it was before.
    return static_cast<int>(subEntities().size());
}
