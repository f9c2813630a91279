/*
 * Defines three plain structs whose member order, widths and padding are the file format, then
 * compile-time checks that pin their sizes and offsets, then helpers that move text between wide
 * strings and the fixed text fields. Code fills a text field through ZorvDbSetField and reads it
 * back through ZorvDbGetField, giving the field's length in code units, not bytes. Inserting,
 * widening or reordering a member changes the format, and the static_asserts stop the build when a
 * checked position moves.
 */
#pragma once
// The fixed parts at the start of a drawing file: the file header (with its thumbnail), the
// drawing settings and the dimension defaults. They are written and read as whole memory
// images, so their layouts are byte-exact (checked below); text fields are UTF-16 code units.
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvxy.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The texts ahead of the thumbnail take 1286 bytes, and 1286 + 20280 gives the 21566 bytes checked
// below, so another value here changes the size of the whole header.
constexpr std::size_t kZorvDbThumbnailBytes = 20280;

// Two-byte units followed by single bytes leave no gaps for alignment: 12 + 33 + 33 + 33 + 8 + 12
// + 256 + 256 = 643 units, so the thumbnail starts at byte 1286.
struct ZORVDB_EXPORT ZorvDbFileHeader_tag {
    // Field lengths include the terminator that ZorvDbSetField writes: 12 units hold at most 11
    // units of text, and a 33-unit field at most 32.
    char16_t signature[12];
    char16_t computerName[33];
    char16_t author[33];
    char16_t fileTitle[33];
    char16_t fileVersion[8];
    char16_t date[12];
    char16_t filePath[256];
    char16_t description[256];
    std::uint8_t thumbnail[kZorvDbThumbnailBytes];

    // Signature "Q-Dax", version "1.001a", every other text empty, thumbnail zero.
    ZorvDbFileHeader_tag();
};

// Sixteen single-byte members fill offsets 0 to 15, so the four-byte member after them is aligned
// without hidden padding. The number in an unused or pad name is that member's byte offset, which
// helps when checking the layout by hand.
struct ZORVDB_EXPORT ZorvDbDrawingSettings_tag {
    std::uint8_t orthogonal;
    std::uint8_t gridFactor;
    std::uint8_t snapToEntity;
    std::uint8_t gridShown;
    std::uint8_t polarDisplay;
    std::uint8_t gridSnap;
    std::uint8_t unused6;
    std::uint8_t unused7;
    std::uint8_t unused8;
    std::uint8_t pointStyle;
    std::uint8_t pointSize;
    std::uint8_t pickBox;
    std::uint8_t snapIntersection;
    std::uint8_t snapCentre;
    std::uint8_t snapNearest;
    std::uint8_t gridPointSnap;
    std::uint32_t unused16;
    std::uint16_t currentSpace;
    // Moves the next member from offset 22 to 24, since a double starts on a multiple of eight. As
    // a named member the gap can be given a value, which padding added by the compiler cannot.
    std::uint8_t pad22[2];
    double linetypeScale;
    double textHeight;
    double gridSpacing;
    double unused48;
    double unused56;
    double zoomStep;
    double scaleReference;
    ZorvXY basePoint;
    ZorvXY limitsMin;
    ZorvXY limitsMax;
    ZorvXY extentsMin;
    ZorvXY extentsMax;
    ZorvXY viewMin;
    ZorvXY viewMax;
    std::uint16_t colorIndex;
    // Fills 194 to 196 so that the four-byte lineWeight is aligned.
    std::uint8_t pad194[2];
    std::int32_t lineWeight;
    char16_t layerName[81];
    char16_t linetypeName[81];
    char16_t textStyleName[81];
    // Three names of 81 units take 162 bytes each and end at 200 + 486 = 686; two more bytes bring
    // the next point to 688, a multiple of eight.
    std::uint8_t pad686[2];
    ZorvXY unusedCorner1;
    ZorvXY unusedCorner2;
    // Fills the record up to its fixed size, 720 + 480 = 1200 bytes.
    std::uint8_t unused720[480];

    ZorvDbDrawingSettings_tag();
};

// Two names of 32 units take 128 bytes, nine 16-bit values reach 146, the padding reaches 152, and
// ten doubles end at 232.
struct ZORVDB_EXPORT ZorvDbDimensionStyle_tag {
    char16_t arrowBlock[32];
    char16_t textStyle[32];
    std::uint16_t angularDecimals;
    std::uint16_t angularDropZeros;
    std::uint16_t colorDimLine;
    std::uint16_t colorExtLine;
    std::uint16_t colorText;
    std::uint16_t linearDecimals;
    std::uint16_t unused140;
    std::uint16_t unused142;
    std::uint16_t linearDropZeros;
    std::uint8_t pad146[6];
    double arrowSize;
    double unused160;
    double unused168;
    double unused176;
    double extension;
    double unused192;
    double gap;
    double unused208;
    double unused216;
    double textHeight;

    ZorvDbDimensionStyle_tag();
};

// The drawing settings embed nine points, so a ZorvXY of another size would shift everything
// behind basePoint.
static_assert(sizeof(ZorvXY) == 16);
// A size check alone would miss two members of equal width changing places, as computerName and
// author could; the offset checks catch that.
static_assert(sizeof(ZorvDbFileHeader_tag) == 21566);
static_assert(offsetof(ZorvDbFileHeader_tag, computerName) == 24);
static_assert(offsetof(ZorvDbFileHeader_tag, author) == 90);
static_assert(offsetof(ZorvDbFileHeader_tag, fileTitle) == 156);
static_assert(offsetof(ZorvDbFileHeader_tag, fileVersion) == 222);
static_assert(offsetof(ZorvDbFileHeader_tag, date) == 238);
static_assert(offsetof(ZorvDbFileHeader_tag, filePath) == 262);
static_assert(offsetof(ZorvDbFileHeader_tag, description) == 774);
static_assert(offsetof(ZorvDbFileHeader_tag, thumbnail) == 1286);
static_assert(sizeof(ZorvDbDrawingSettings_tag) == 1200);
static_assert(offsetof(ZorvDbDrawingSettings_tag, unused16) == 16);
static_assert(offsetof(ZorvDbDrawingSettings_tag, currentSpace) == 20);
static_assert(offsetof(ZorvDbDrawingSettings_tag, linetypeScale) == 24);
static_assert(offsetof(ZorvDbDrawingSettings_tag, zoomStep) == 64);
static_assert(offsetof(ZorvDbDrawingSettings_tag, basePoint) == 80);
static_assert(offsetof(ZorvDbDrawingSettings_tag, limitsMin) == 96);
static_assert(offsetof(ZorvDbDrawingSettings_tag, limitsMax) == 112);
static_assert(offsetof(ZorvDbDrawingSettings_tag, viewMin) == 160);
static_assert(offsetof(ZorvDbDrawingSettings_tag, viewMax) == 176);
static_assert(offsetof(ZorvDbDrawingSettings_tag, colorIndex) == 192);
static_assert(offsetof(ZorvDbDrawingSettings_tag, lineWeight) == 196);
static_assert(offsetof(ZorvDbDrawingSettings_tag, layerName) == 200);
static_assert(offsetof(ZorvDbDrawingSettings_tag, linetypeName) == 362);
static_assert(offsetof(ZorvDbDrawingSettings_tag, textStyleName) == 524);
static_assert(offsetof(ZorvDbDrawingSettings_tag, unusedCorner1) == 688);
static_assert(offsetof(ZorvDbDrawingSettings_tag, unusedCorner2) == 704);
static_assert(offsetof(ZorvDbDrawingSettings_tag, unused720) == 720);
static_assert(sizeof(ZorvDbDimensionStyle_tag) == 232);
static_assert(offsetof(ZorvDbDimensionStyle_tag, textStyle) == 64);
static_assert(offsetof(ZorvDbDimensionStyle_tag, angularDecimals) == 128);
static_assert(offsetof(ZorvDbDimensionStyle_tag, linearDropZeros) == 144);
static_assert(offsetof(ZorvDbDimensionStyle_tag, arrowSize) == 152);
static_assert(offsetof(ZorvDbDimensionStyle_tag, extension) == 184);
static_assert(offsetof(ZorvDbDimensionStyle_tag, gap) == 200);
static_assert(offsetof(ZorvDbDimensionStyle_tag, textHeight) == 224);

// Text fields of these structures: copy in (cut to the field, always terminated) and out.
ZORVDB_EXPORT void ZorvDbSetField(char16_t* field, std::size_t units, const wchar_t* text);
ZORVDB_EXPORT std::wstring ZorvDbGetField(const char16_t* field, std::size_t units);
// Whether a field holds a terminator.
ZORVDB_EXPORT bool ZorvDbFieldTerminated(const char16_t* field, std::size_t units);
// True when at least one text field of the header (signature, computer name, author, title,
// version, date, folder, description) holds a text of printable characters.
ZORVDB_EXPORT bool ZorvDbHeaderHoldsText(const ZorvDbFileHeader_tag& header);
