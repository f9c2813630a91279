#pragma once
// CStaticAttView: the parameter-relation figure, a static control of the Parameter Relations pane.
// It draws each parameter group of a template's parameter table as a box (name and value columns)
// in one row, 30 units apart, with red links from a value that names a parameter of a later group
// to that parameter. The user pans (click mode 1, or the middle button) and zooms (click modes 2
// and 3, or the wheel) about a point, and fits the figure to the control.
#include "app/panes/attview.h"
#include "mfcui/cstatic.h"

class CStaticAttView : public CStatic {
public:
    CStaticAttView();
    ~CStaticAttView() override;

    // Rebuilds from the first table of `tables` (file name -> CParameterTable*) in `language`
    // (1 Korean, 0 English), then fits. No tables, or none in the map, leaves the figure empty.
    void BuildFigure(CMapStringToPtr* tables, int language);
    void FitToWindow();
    // Zooms by `factor` about the client point `point`; the figure point under it stays there.
    void ZoomAbout(POINT point, double factor);
    // Clears the figure.
    void Clear();

    int m_nClickMode = 0; // 0 none, 1 pan, 2 zoom in, 3 zoom out

    // What the figure holds (for the pane and for tests).
    const std::vector<std::unique_ptr<CAttView>>& GetBoxes() const { return m_boxes; }
    const std::vector<std::unique_ptr<linePt>>& GetLinks() const { return m_links; }
    double GetZoom() const { return m_dZoom; }
    double GetContentWidth() const { return m_dWidth; }
    double GetContentHeight() const { return m_dHeight; }
    // The client point where figure point (x, y) is drawn.
    void FigureToClient(double x, double y, double* cx, double* cy) const;
    bool HasTemplate() const { return m_bHasTemplate; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    void BuildLinks();
    void Translate(double dx, double dy);

    std::vector<std::unique_ptr<CAttView>> m_boxes;
    std::vector<std::unique_ptr<linePt>> m_links;
    double m_dWidth = 0, m_dHeight = 0;
    double m_dZoom = 1.0;
    GpMatrix* m_pMatrix = nullptr;
    GpStatus m_status = Gdiplus::Ok;
    POINT m_ptPress{0, 0};
    double m_dPanX = 0, m_dPanY = 0;
    bool m_bHasTemplate = false;
};
