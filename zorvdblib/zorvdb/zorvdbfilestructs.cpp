/*
 * Converts the fixed UTF-16 fields of the file structures to and from wide text, judges whether a
 * header holds readable text, and gives new structures their starting values. Each constructor
 * clears its whole structure before setting the values that differ from zero.
 */
#include "zorvdb/zorvdbfilestructs.h"

#include "mfc/utf16io.h"

#include <cstring>

void ZorvDbSetField(char16_t* field, std::size_t units, const wchar_t* text)
{
    // A null text is encoded as an empty one.
    utf16::EncodeFixed(text ? std::wstring_view(text) : std::wstring_view(), units, reinterpret_cast<BYTE*>(field));
}

std::wstring ZorvDbGetField(const char16_t* field, std::size_t units)
{
    return utf16::DecodeFixed(reinterpret_cast<const BYTE*>(field), units);
}

bool ZorvDbFieldTerminated(const char16_t* field, std::size_t units)
{
    // Stays within the field, so it can be asked of a field that has no end.
    for (std::size_t i = 0; i < units; ++i)
        if (field[i] == 0) return true;
    return false;
}

namespace {
// True for a field that starts with a character and has no control character before its
// terminator: a tab (0x09) or 0x7F makes it false. A field without terminator is judged over its
// full length.
bool HoldsText(const char16_t* field, std::size_t units)
{
    if (units == 0 || field[0] == 0) return false;
    for (std::size_t i = 0; i < units && field[i] != 0; ++i)
        if (field[i] < 0x20 || field[i] == 0x7F) return false;
    return true;
}
} // namespace

bool ZorvDbHeaderHoldsText(const ZorvDbFileHeader_tag& h)
{
    // One readable field is enough.
    return HoldsText(h.signature, 12) || HoldsText(h.computerName, 33) || HoldsText(h.author, 33) ||
           HoldsText(h.fileTitle, 33) || HoldsText(h.fileVersion, 8) || HoldsText(h.date, 12) ||
           HoldsText(h.filePath, 256) || HoldsText(h.description, 256);
}

ZorvDbFileHeader_tag::ZorvDbFileHeader_tag()
{
    // Must come first, as it would wipe the values set below. It also clears any padding between
    // the fields.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    ZorvDbSetField(signature, 12, L"Q-Dax");
    ZorvDbSetField(fileVersion, 8, L"1.001a");
}

ZorvDbDrawingSettings_tag::ZorvDbDrawingSettings_tag()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    gridFactor = 1;
    unused7 = 4;
    pointStyle = 3;
    pointSize = 5;
    pickBox = 5;
    linetypeScale = 1.0;
    textHeight = 2.0;
    gridSpacing = 1.0;
    unused56 = 1.0;
    zoomStep = 0.2;
    scaleReference = 100.0;
    limitsMax.set(420.0, 297.0);
    colorIndex = 256;
    // The value of ZorvDb::kLnWtByLayer.
    lineWeight = -1;
    ZorvDbSetField(layerName, 81, L"0");
    ZorvDbSetField(linetypeName, 81, L"ByLayer");
    ZorvDbSetField(textStyleName, 81, L"standard");
    unusedCorner2.set(420.0, 297.0);
}

ZorvDbDimensionStyle_tag::ZorvDbDimensionStyle_tag()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    ZorvDbSetField(arrowBlock, 32, L"arrow");
    // The same style name the drawing settings start with, here in a field of 32 units instead of
    // 81.
    ZorvDbSetField(textStyle, 32, L"standard");
    angularDecimals = 2;
    angularDropZeros = 1;
    colorDimLine = 256;
    colorExtLine = 256;
    colorText = 256;
    linearDecimals = 2;
    unused142 = 1;
    linearDropZeros = 1;
    arrowSize = 2.0;
    unused160 = 2.0;
    unused168 = 5.0;
    unused176 = 7.0;
    extension = 1.0;
    unused192 = 0.5;
    gap = 0.5;
    unused208 = 0.005;
    unused216 = 1.0;
    textHeight = 1.6;
}
