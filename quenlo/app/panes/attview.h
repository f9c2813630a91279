#pragma once
// The pieces of the parameter-relation figure: linePt (one line segment in figure units), the
// label (a text as glyph outlines at an origin, with the cell the layout gives it) and CAttView,
// one group box: its title, a name and a value label per parameter, its frame and separators.
#include "gdiplus/gdiplusflat.h"
#include "mfc/cmapstringtoptr.h"
#include "mfc/cstring.h"
#include "mfcwnd/wnd.h"

#include <memory>
#include <vector>

class linePt {
public:
    linePt(int ax1, int ay1, int ax2, int ay2) : x1(ax1), y1(ay1), x2(ax2), y2(ay2) {}
    virtual ~linePt() = default;
    int x1, y1, x2, y2;
};

class CAttLabel {
public:
    // The text's outlines at (x, y) in the figure's font, em size 4 units.
    CAttLabel(const CString& text, float x, float y, bool title);
    ~CAttLabel();
    CAttLabel(const CAttLabel&) = delete;
    CAttLabel& operator=(const CAttLabel&) = delete;

    Gdiplus::RectF Bounds() const;
    void Draw(GpGraphics* graphics);

    CString m_strText;
    GpPath* m_pPath = nullptr;
    GpStatus m_status = Gdiplus::Ok;
    float m_x = 0, m_y = 0;
    BYTE m_bTitle = 0;
    float m_cellX = 0, m_cellY = 0, m_cellW = 0, m_cellH = 0;
};

// The font family of the figure's texts: "맑은 고딕", else "돋움", else an installed Korean font;
// shared, made on first use (null when no font at all is installed).
GpFontFamily* AttViewFontFamily();

class CAttView : public CWnd {
public:
    CAttView();
    ~CAttView() override;

    // Lays the box out with its top-left at (x, y): the title, then one row per parameter of
    // `parameters` (name -> CParameter*) with its display name in `language` and its value text.
    void Build(double x, double y, const CString& title, const CMapStringToPtr* parameters, int language);
    // The frame's extent.
    Gdiplus::RectF FrameBounds() const;
    // Texts, then the lines but the last.
    void Draw(GpGraphics* graphics, GpPen* linePen);

    std::vector<std::unique_ptr<CAttLabel>> m_names;
    std::vector<std::unique_ptr<CAttLabel>> m_values;
    std::vector<std::unique_ptr<linePt>> m_lines;
    std::unique_ptr<CAttLabel> m_title;
    GpPath* m_pFrame = nullptr;
    GpStatus m_status = Gdiplus::Ok;
};
