// DIB conversion: GetDIBits, SetDIBits, CreateDIBitmap and the packed-DIB helpers.
#include "gdi/zorvgdidib.h"

#include <QHash>
#include <QImage>

#include "gdi/zorvgdiobject.h"
#include "gdi/wingdi.h"

#include <algorithm>
#include <cstring>

namespace {

// Also keeps the smallest LONG out of biHeight, a value whose absolute value doesn't fit in a
// LONG.
constexpr LONG kMaxDibSide = 65536;

// Accepts only uncompressed, single-plane headers of a depth that ColorAt can decode. A negative
// height passes because it marks a top-down DIB; a biSize above 40 passes because longer headers
// begin with the same fields.
bool ValidHeader(const BITMAPINFOHEADER& h)
{
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0
        || h.biHeight < -kMaxDibSide || h.biHeight > kMaxDibSide || h.biPlanes != 1 || h.biCompression != BI_RGB)
        return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32)
        return false;
    // Computed in 64 bits, since 65536 * 65536 would overflow an int.
    long long pixels = static_cast<long long>(h.biWidth) * std::abs(static_cast<long long>(h.biHeight));
    return pixels <= kZorvMaxBitmapPixels;
}

// Number of colour table entries to read. A 4-bit DIB has 16 when biClrUsed is 0, and a larger
// biClrUsed is cut to 16. Depths above 8 bits store colours in the pixels themselves.
std::size_t PaletteCount(const BITMAPINFOHEADER& h)
{
    if (h.biBitCount > 8)
        return 0;
    std::size_t full = std::size_t{1} << h.biBitCount;
    return h.biClrUsed ? std::min<std::size_t>(h.biClrUsed, full) : full;
}

// Writes 8-bit rows and the colour table for `img`.
void Reduce8(const QImage& img, std::vector<RGBQUAD>& palette, std::vector<BYTE>& indices)
{
    const int w = img.width();
    const int h = img.height();
    // One byte per pixel in image order, top row first and without row padding; GetDIBits reads it
    // as y * width + x.
    indices.assign(static_cast<std::size_t>(w) * h, 0);
    QHash<QRgb, int> index;
    bool exact = true;
    palette.clear();
    // Colours are numbered in file order: bottom row first, left to right.
    for (int row = h - 1; row >= 0 && exact; --row) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(row));
        for (int x = 0; x < w; ++x) {
            // The top byte is dropped so that pixels differing only there share one entry.
            QRgb c = line[x] & 0x00FFFFFFu;
            auto it = index.constFind(c);
            if (it == index.constEnd()) {
                // A 257th distinct colour ends the exact pass: the break leaves this row and the
                // cleared flag stops the outer loop.
                if (index.size() == 256) {
                    exact = false;
                    break;
                }
                // The map and the palette grow together, so the map's size before the insert is
                // the new colour's palette position.
                it = index.insert(c, index.size());
                palette.push_back(RGBQUAD{static_cast<BYTE>(qBlue(c)), static_cast<BYTE>(qGreen(c)),
                    static_cast<BYTE>(qRed(c)), 0});
            }
            indices[static_cast<std::size_t>(row) * w + x] = static_cast<BYTE>(*it);
        }
    }
    if (!exact) {
        // Too many colours: Qt picks a table instead. The partial palette is discarded, and every
        // row of indices is overwritten below.
        QImage ix = img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        palette.clear();
        for (QRgb c : ix.colorTable())
            palette.push_back(RGBQUAD{static_cast<BYTE>(qBlue(c)), static_cast<BYTE>(qGreen(c)),
                static_cast<BYTE>(qRed(c)), 0});
        // Copied row by row because Qt pads its scan lines, while the index buffer is packed
        // tightly.
        for (int row = 0; row < h; ++row)
            std::memcpy(&indices[static_cast<std::size_t>(row) * w], ix.constScanLine(row), static_cast<std::size_t>(w));
    }
    // Padded with black to a fixed 256 entries, the size GetDIBits copies out and ZorvPackDib8
    // reserves.
    palette.resize(256, RGBQUAD{0, 0, 0, 0});
}

// Decodes one pixel of a DIB row to RGB. The row must cover x at the given depth; only the palette
// index is checked here.
QRgb ColorAt(const BYTE* row, int x, WORD bits, const RGBQUAD* palette, std::size_t paletteCount)
{
    std::size_t idx = 0;
    switch (bits) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
    case 1: idx = (row[x / 8] >> (7 - x % 8)) & 1; break;
    // Even x uses the high nibble, odd x the low one.
    case 4: idx = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F; break;
    case 8: idx = row[x]; break;
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 32: return qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    default: return qRgb(0, 0, 0);
    }
    // An index beyond the supplied colours becomes black instead of reading past the table.
    if (idx >= paletteCount || !palette)
        return qRgb(0, 0, 0);
    return qRgb(palette[idx].rgbRed, palette[idx].rgbGreen, palette[idx].rgbBlue);
}

} // namespace

// Bytes per row, rounded up to a multiple of four. Five pixels at 24 bits take 15 bytes, so the
// stride is (120 + 31) / 32 * 4 = 16. An out-of-range width gives 0, which must be ruled out
// before dividing by the result.
std::size_t ZorvDibStride(LONG width, WORD bitCount)
{
    if (width <= 0 || width > kMaxDibSide)
        return 0;
    return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

// Works in two modes. With null bits it only describes the bitmap in the header; otherwise it
// copies up to `lines` rows from DIB row `start` and returns how many it copied. Callers must set
// biSize in both modes.
int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT)
{
    auto bm = ZorvGdiFind<CZorvGdiBitmap>(bitmap);
    if (!bm || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    const QImage& img = bm->image;
    if (!bits) {
        h.biWidth = img.width();
        h.biHeight = img.height();
        h.biPlanes = 1;
        // A depth the caller has already set is kept and determines biSizeImage.
        if (h.biBitCount == 0)
            h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(ZorvDibStride(h.biWidth, h.biBitCount) * img.height());
        return img.height();
    }
    // Nothing is scaled, so the header must match the bitmap's size exactly; the sign of the
    // height only selects the row order.
    if (h.biWidth != img.width() || std::abs(h.biHeight) != img.height()
        || (h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32))
        return 0;
    const bool bottomUp = h.biHeight > 0;
    const std::size_t stride = ZorvDibStride(h.biWidth, h.biBitCount);
    const UINT height = static_cast<UINT>(img.height());
    if (start >= height)
        return 0;
    // `start` is known to be below `height`, so the unsigned subtraction can't wrap.
    lines = std::min(lines, height - start);
    std::vector<RGBQUAD> palette;
    std::vector<BYTE> indices;
    if (h.biBitCount == 8) {
        // Reduces the whole image even when few rows are wanted, so reading an unchanged bitmap in
        // bands yields the same palette each time.
        Reduce8(img, palette, indices);
        std::copy(palette.begin(), palette.end(), info->bmiColors);
    }
    auto* out = static_cast<BYTE*>(bits);
    for (UINT i = 0; i < lines; ++i) {
        UINT dibRow = start + i;
        // In a bottom-up DIB of height 10, DIB row 0 is image row 9.
        int y = bottomUp ? static_cast<int>(height - 1 - dibRow) : static_cast<int>(dibRow);
        // The buffer begins with the first requested row, so it is indexed by i and not by dibRow.
        BYTE* row = out + static_cast<std::size_t>(i) * stride;
        // Zeroes the padding at the end of the row too.
        std::memset(row, 0, stride);
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            QRgb c = line[x];
            switch (h.biBitCount) {
            case 8: row[x] = indices[static_cast<std::size_t>(y) * img.width() + x]; break;
            case 24:
                row[3 * x] = static_cast<BYTE>(qBlue(c));
                row[3 * x + 1] = static_cast<BYTE>(qGreen(c));
                row[3 * x + 2] = static_cast<BYTE>(qRed(c));
                break;
            default:
                row[4 * x] = static_cast<BYTE>(qBlue(c));
                row[4 * x + 1] = static_cast<BYTE>(qGreen(c));
                row[4 * x + 2] = static_cast<BYTE>(qRed(c));
                row[4 * x + 3] = 0;
                break;
            }
        }
    }
    h.biCompression = BI_RGB;
    // Covers the full image, even if only some rows were copied.
    h.biSizeImage = static_cast<DWORD>(stride * height);
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    return static_cast<int>(lines);
}

// Writes DIB rows into the bitmap with both aligned at the top left, clipping what doesn't fit and
// leaving uncovered pixels alone. Returns the number of rows actually written, which can be below
// `lines`.
int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT)
{
    auto bm = ZorvGdiFind<CZorvGdiBitmap>(bitmap);
    if (!bm || !info || !bits || !ValidHeader(info->bmiHeader))
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    QImage& img = bm->image;
    const int width = std::min<int>(h.biWidth, img.width());
    const UINT dibHeight = static_cast<UINT>(std::abs(h.biHeight));
    const bool bottomUp = h.biHeight > 0;
    const std::size_t stride = ZorvDibStride(h.biWidth, h.biBitCount);
    if (start >= dibHeight)
        return 0;
    lines = std::min(lines, dibHeight - start);
    const RGBQUAD* palette = h.biBitCount <= 8 ? info->bmiColors : nullptr;
    const std::size_t paletteCount = PaletteCount(h);
    const auto* in = static_cast<const BYTE*>(bits);
    int done = 0;
    for (UINT i = 0; i < lines; ++i) {
        UINT dibRow = start + i;
        // Based on the DIB's height, not the image's. A bottom-up DIB of 12 rows on a 10-row image
        // maps rows 0 and 1 to y = 11 and 10, which are skipped, and the result is 10.
        int y = bottomUp ? static_cast<int>(dibHeight - 1 - dibRow) : static_cast<int>(dibRow);
        if (y < 0 || y >= img.height())
            continue;
        // Uses i, so skipped rows still advance through the source.
        const BYTE* row = in + static_cast<std::size_t>(i) * stride;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | ColorAt(row, x, h.biBitCount, palette, paletteCount);
        ++done;
    }
    return done;
}

// `header` sets the new bitmap's size, while `info` describes the source pixels. Without CBM_INIT,
// bits or info, the bitmap stays black as created.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
    UINT usage)
{
    if (!header || !ValidHeader(*header))
        return nullptr;
    HBITMAP h = ZorvGdiCreateBitmap(header->biWidth, std::abs(header->biHeight));
    if (!h)
        return nullptr;
    if ((init & CBM_INIT) && bits && info)
        SetDIBits(hdc, h, 0, static_cast<UINT>(std::abs(info->bmiHeader.biHeight)), bits, info, usage);
    return h;
}

// Builds one block of header, 256 colours and bottom-up 8-bit rows. The pixels start at 40 + 1024
// = 1064, so a 5 by 2 bitmap with stride 8 takes 1080 bytes. An unknown handle gives an empty
// vector.
std::vector<BYTE> ZorvPackDib8(HBITMAP bitmap)
{
    auto bm = ZorvGdiFind<CZorvGdiBitmap>(bitmap);
    if (!bm)
        return {};
    const int w = bm->image.width();
    const int hgt = bm->image.height();
    const std::size_t stride = ZorvDibStride(w, 8);
    const std::size_t headerBytes = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    std::vector<BYTE> packed(headerBytes + stride * static_cast<std::size_t>(hgt), 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(packed.data());
    info->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, hgt, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    // The header and the pixel pointer both lie inside `packed`, so this call fills the colour
    // table and the rows in place.
    if (GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(hgt), packed.data() + headerBytes, info, DIB_RGB_COLORS) != hgt)
        return {};
    return packed;
}

// Takes a packed DIB of uncertain length and checks every size against `size` before reading that
// part. Returns null if a check fails.
HBITMAP ZorvBitmapFromPackedDib(const BYTE* data, std::size_t size)
{
    if (!data || size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER h;
    // Copied out because `data` need not be aligned for the structure.
    std::memcpy(&h, data, sizeof h);
    if (!ValidHeader(h) || h.biSize > size)
        return nullptr;
    // Rejected rather than clamped: PaletteCount would cut the count, and the pixel offset would
    // then fall inside the colour table.
    if (h.biBitCount <= 8 && h.biClrUsed > (1u << h.biBitCount))
        return nullptr;
    const std::size_t paletteBytes = PaletteCount(h) * sizeof(RGBQUAD);
    const std::size_t stride = ZorvDibStride(h.biWidth, h.biBitCount);
    const std::size_t rows = static_cast<std::size_t>(std::abs(static_cast<long long>(h.biHeight)));
    const std::size_t offset = h.biSize + paletteBytes;
    // The order matters: the first test keeps size - offset from wrapping, the second prevents a
    // division by zero, and dividing avoids an overflow in rows * stride.
    if (offset > size || stride == 0 || rows > (size - offset) / stride)
        return nullptr;
    // The header and colour table are copied into an aligned BITMAPINFO with room for 256 colours.
    std::vector<BYTE> infoBytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
    info->bmiHeader = h;
    // Only the 40-byte part is kept, with the colours directly behind it, so a longer source size
    // no longer applies.
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    std::memcpy(info->bmiColors, data + h.biSize, paletteBytes);
    return CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, data + offset, info, DIB_RGB_COLORS);
}
