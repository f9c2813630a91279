#pragma once
// The GDI+ flat API subset the program draws with: paths holding text outlines and lines, font
// families, matrices, pens, brushes and graphics over a device context. It draws with QPainter,
// antialiased as GDI+ draws. Colours are ARGB; coordinates are world units through the graphics'
// world transform. A font family that is not installed is refused (FontFamilyNotFound); text
// otherwise falls back, glyph by glyph, to an installed font that has the glyph (Korean text
// reaches a CJK font).
#include "gdi/gdidefs.h"
#include "win/windef.h"

#include <cstdint>

namespace Gdiplus {

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    NotImplemented = 6,
    FontFamilyNotFound = 14,
};
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum Unit { UnitWorld = 0, UnitPixel = 2 };
enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2 };
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1 };
using ARGB = std::uint32_t;
using REAL = float;

struct RectF {
    REAL X = 0, Y = 0, Width = 0, Height = 0;
};
struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
};

} // namespace Gdiplus

using GpStatus = Gdiplus::Status;
struct GpPath;
struct GpMatrix;
struct GpGraphics;
struct GpPen;
struct GpBrush;
struct GpFontFamily;
struct GpStringFormat;
using GpSolidFill = GpBrush;

extern "C++" {
GpStatus GdiplusStartup(ULONG_PTR* token, const Gdiplus::GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

GpStatus GdipCreatePath(Gdiplus::FillMode mode, GpPath** path);
GpStatus GdipDeletePath(GpPath* path);
GpStatus GdipAddPathLine(GpPath* path, Gdiplus::REAL x1, Gdiplus::REAL y1, Gdiplus::REAL x2, Gdiplus::REAL y2);
// Adds the outlines of `text` (UTF-16 units, `length` or -1 for zero-terminated) in the family at
// `emSize` world units with its top-left at the layout rectangle's origin.
GpStatus GdipAddPathString(GpPath* path, const wchar_t* text, int length, const GpFontFamily* family, int style,
    Gdiplus::REAL emSize, const Gdiplus::RectF* layout, const GpStringFormat* format);
// The bounds of the path (through `matrix` when given); the pen is not consulted.
GpStatus GdipGetPathWorldBounds(GpPath* path, Gdiplus::RectF* bounds, const GpMatrix* matrix, const GpPen* pen);

GpStatus GdipCreateFontFamilyFromName(const wchar_t* name, void* collection, GpFontFamily** family);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
GpStatus GdipStringFormatGetGenericTypographic(GpStringFormat** format);

GpStatus GdipCreateMatrix(GpMatrix** matrix);
GpStatus GdipCreateMatrix2(Gdiplus::REAL m11, Gdiplus::REAL m12, Gdiplus::REAL m21, Gdiplus::REAL m22,
    Gdiplus::REAL dx, Gdiplus::REAL dy, GpMatrix** matrix);
GpStatus GdipDeleteMatrix(GpMatrix* matrix);
GpStatus GdipSetMatrixElements(GpMatrix* matrix, Gdiplus::REAL m11, Gdiplus::REAL m12, Gdiplus::REAL m21,
    Gdiplus::REAL m22, Gdiplus::REAL dx, Gdiplus::REAL dy);
GpStatus GdipGetMatrixElements(const GpMatrix* matrix, Gdiplus::REAL* six);
GpStatus GdipScaleMatrix(GpMatrix* matrix, Gdiplus::REAL sx, Gdiplus::REAL sy, Gdiplus::MatrixOrder order);
GpStatus GdipTranslateMatrix(GpMatrix* matrix, Gdiplus::REAL dx, Gdiplus::REAL dy, Gdiplus::MatrixOrder order);
GpStatus GdipTransformMatrixPoints(const GpMatrix* matrix, Gdiplus::REAL* xy, int count);

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipGraphicsClear(GpGraphics* graphics, Gdiplus::ARGB colour);
GpStatus GdipSetWorldTransform(GpGraphics* graphics, const GpMatrix* matrix);

GpStatus GdipCreatePen1(Gdiplus::ARGB colour, Gdiplus::REAL width, Gdiplus::Unit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipSetPenStartCap(GpPen* pen, Gdiplus::LineCap cap);
GpStatus GdipSetPenEndCap(GpPen* pen, Gdiplus::LineCap cap);
GpStatus GdipCreateSolidFill(Gdiplus::ARGB colour, GpSolidFill** brush);
GpStatus GdipDeleteBrush(GpBrush* brush);

GpStatus GdipDrawPath(GpGraphics* graphics, const GpPen* pen, const GpPath* path);
GpStatus GdipFillPath(GpGraphics* graphics, const GpBrush* brush, const GpPath* path);
GpStatus GdipDrawLineI(GpGraphics* graphics, const GpPen* pen, int x1, int y1, int x2, int y2);
}
