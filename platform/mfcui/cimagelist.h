#pragma once
// CImageList: a list of images of one size, each with its transparent part (from a mask colour
// or a mask bitmap), drawn into device contexts and shown by the tree, list and tab controls.
#include <QImage>

#include <vector>

#include "mfc/cobject.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "win/commctrl.h"

// Creation flags
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

// Drawing styles
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_MASK 0x0010
#define ILD_BLEND25 0x0002
#define ILD_BLEND50 0x0004
#define ILD_FOCUS ILD_BLEND25
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50

class CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // A handle naming this list (null until created).
    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    static CImageList* FromHandle(HIMAGELIST list);

    // An empty list of images cx by cy. `initial` and `grow` are sizes of the store only.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A list made from the bitmap resource `bitmapId` cut into images `cx` wide, `mask` the
    // transparent colour (CLR_NONE: none). FALSE when the resource is missing or unreadable.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    BOOL GetIconSize(int* cx, int* cy) const;

    // Appends the bitmap cut into images of the list's width (a narrower bitmap gives one image);
    // pixels of colour `mask` become transparent (CLR_NONE or CLR_DEFAULT: none; CLR_DEFAULT
    // takes the top-left pixel's colour). Answers the index of the first new image, -1 on failure.
    int Add(CBitmap* bitmap, COLORREF mask);
    // The same with a monochrome-style mask: white mask pixels are transparent.
    int Add(CBitmap* bitmap, CBitmap* mask);
    // An image (any size is scaled to the list's size) with its own transparency.
    int Add(const QImage& image);
    BOOL Replace(int index, CBitmap* bitmap, CBitmap* mask);
    // Removes one image, or all of them with -1.
    BOOL Remove(int index);

    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }

    // Draws image `index` with its top-left corner at `point` (logical units of `dc`).
    // ILD_BLEND25 / ILD_BLEND50 blend it with the highlight colour; with a background colour set
    // (not CLR_NONE) and without ILD_TRANSPARENT the transparent part is filled with it.
    BOOL Draw(CDC* dc, int index, POINT point, UINT style);

    // The image with its transparency (ARGB32); a null image for a bad index.
    QImage ZorvImage(int index) const;

private:
    int AddStrip(const QImage& strip, const QImage* maskImage, COLORREF maskColor);
    void Clear();
    friend HIMAGELIST ImageList_Create(int, int, UINT, int, int);
    friend BOOL ImageList_Destroy(HIMAGELIST);
    bool m_ownedByHandle = false;

    int m_cx = 0;
    int m_cy = 0;
    UINT m_flags = 0;
    COLORREF m_bkColor = CLR_NONE;
    std::vector<QImage> m_images;
};

// A list owned by its handle, as controls hand one out (a drag image): freed with ImageList_Destroy.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
// Frees a list made by ImageList_Create; FALSE for any other handle.
BOOL ImageList_Destroy(HIMAGELIST list);
