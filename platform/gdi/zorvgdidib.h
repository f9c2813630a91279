#pragma once
// Packed device-independent bitmaps as files store them: a BITMAPINFOHEADER, its colour table,
// then the pixel rows (bottom row first when the height is positive, rows padded to 4 bytes).
#include "gdi/gdidefs.h"

#include <cstddef>
#include <vector>

// Bytes in one DIB row of `width` pixels at `bitCount` bits (padded to 4 bytes); 0 when too big.
std::size_t ZorvDibStride(LONG width, WORD bitCount);

// The bitmap as an 8-bit packed DIB with a 256-entry colour table. A bitmap of at most 256
// colours keeps them exactly; more colours are reduced without dithering. Empty on failure.
std::vector<BYTE> ZorvPackDib8(HBITMAP bitmap);

// A bitmap from a packed DIB of `size` bytes; nullptr when the header, colour table or pixel
// data do not fit in `size` or describe something we do not read (1, 4, 8, 24 or 32 bits, BI_RGB).
HBITMAP ZorvBitmapFromPackedDib(const BYTE* data, std::size_t size);
