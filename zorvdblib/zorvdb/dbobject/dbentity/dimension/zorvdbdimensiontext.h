#pragma once
// The text sub-entity of a dimension (a CZorvDbText), as the dimension kinds use it: made at a
// point in a text style, height and rotation, then aligned, framed and measured. The kinds hold
// it as an entity and reach it only through these functions.
#include "zorvdb/dbobject/zorvdbtablerecord.h"
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"

class CZorvDbBox;
class CZorvDbEntity;
class CZorvDbRect;

namespace ZorvDbDimensionText {
// A new text entity of the current database; a null style takes the database's current one.
ZORVDB_EXPORT CZorvDbEntity* Make(const CZorvGePoint2d& at, const wchar_t* text, const CZorvDbObjectId& style,
                                  double height, double rotation);
// True for a text entity.
ZORVDB_EXPORT bool Is(const CZorvDbEntity* e);
// The functions below expect a text entity (Is answers true); others are left alone.
ZORVDB_EXPORT const wchar_t* String(const CZorvDbEntity* e);
ZORVDB_EXPORT void SetHorizontalMode(CZorvDbEntity* e, unsigned short mode);
ZORVDB_EXPORT unsigned short HorizontalMode(const CZorvDbEntity* e);
ZORVDB_EXPORT void SetVerticalMode(CZorvDbEntity* e, unsigned short mode);
ZORVDB_EXPORT unsigned short VerticalMode(const CZorvDbEntity* e);
// The align point, or the position when none was set.
ZORVDB_EXPORT CZorvGePoint2d AlignPoint(const CZorvDbEntity* e);
ZORVDB_EXPORT void SetAlignPoint(CZorvDbEntity* e, const CZorvGePoint2d& p);
ZORVDB_EXPORT CZorvGePoint2d Position(const CZorvDbEntity* e);
ZORVDB_EXPORT void SetPosition(CZorvDbEntity* e, const CZorvGePoint2d& p);
ZORVDB_EXPORT double Rotation(const CZorvDbEntity* e);
ZORVDB_EXPORT void SetRotation(CZorvDbEntity* e, double rotation);
ZORVDB_EXPORT double Height(const CZorvDbEntity* e);
ZORVDB_EXPORT bool DrawBox(const CZorvDbEntity* e);
ZORVDB_EXPORT void SetDrawBox(CZorvDbEntity* e, bool on);
// The text's frame.
ZORVDB_EXPORT bool GetTextBox(CZorvDbEntity* e, CZorvDbBox& box);
// The text's unrotated rectangle.
ZORVDB_EXPORT bool GetTextRect(CZorvDbEntity* e, CZorvDbRect& rect);
// The length of the text in drawing units.
ZORVDB_EXPORT double TextLength(CZorvDbEntity* e);
} // namespace ZorvDbDimensionText
