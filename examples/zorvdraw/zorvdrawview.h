#pragma once
// CZorvDrawView: the display window of a drawing. Its window is the view the drawing's current
// display record is bound to (with a device context kept for the view's life); it paints through
// the record, zooms with the wheel about the cursor, by a dragged window, to the extents and
// back, pans while the middle button is dragged, shows the cursor's coordinates in the status
// bar and prints the view to PDF.
#include "mfcui/cview.h"
#include "mfcwnd/dc.h"

#include <map>
#include <memory>
#include <string>

class CZorvCommandHandler;
class CZorvUndoHandler;
class CZorvDrawDoc;
class CZorvDbDatabase;
class CZorvDbDisplayTableRecord;

class CZorvDrawView : public CView {
    DECLARE_DYNCREATE(CZorvDrawView)
public:
    CZorvDrawView() = default;
    ~CZorvDrawView() override;

    CZorvDrawDoc* GetDocument() const;
    CZorvDbDatabase* Database() const;
    CZorvDbDisplayTableRecord* Record() const;
    CDC* DisplayDC() const { return m_dc.get(); }

    void OnInitialUpdate() override;
    // The layer-property toolbar shows the drawing of the view that becomes active.
    void OnActivateView(BOOL activate, CView* activateView, CView* deactivateView) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;

    // Maps and redraws the view.
    void Redraw();
    void ZoomExtents();
    // Shows the window between two device points.
    void ZoomWindowBetween(CPoint a, CPoint b);
    // Pans by a drag of (dx, dy) pixels.
    void PanBy(int dx, int dy);
    // Prints the view on an A4 page into a PDF file; false when nothing could be written.
    bool PrintToPdf(const std::string& path);
    // The text of the last coordinate read-out.
    std::wstring CoordinateText() const;
    // The drawing's command handler, bound to this view and the frame's command window.
    CZorvCommandHandler* Handler() const;
    CZorvUndoHandler* UndoHandler() const;
    void BindCommandHandler();
    // Runs a command of the library and adds the entity it makes to the drawing. Each command
    // gets the option it left last time (the arc repeats the way it was drawn); the command
    // line is closed when it ends (its last line goes to the history, the edit is left empty).
    void RunLibraryCommand(unsigned long id);
    // The option a command keeps for its next run (0 until it ran).
    unsigned long CommandOption(unsigned long id) const;
    // Runs a command with the given option (not kept), as the continue commands do.
    void RunLibraryCommandWith(unsigned long id, unsigned long& option);
    // Keys handed to the command line (Enter, Esc, Space): ignored while an input loop or a
    // tracker runs, which reads them itself.
    bool ForwardCommandKey(UINT key);
    // Takes back the newest step of the drawing's undo list / replays the oldest undone step;
    // false when there is none (or while a command runs).
    bool UndoStep();
    bool RedoStep();
    // The kind the dimension command makes (its option: 1 leader ... 10 leader with circled
    // text), chosen in the Draw menu's Dimension submenu; aligned until one is chosen.
    unsigned long DimensionKind() const { return m_dimensionKind; }
    // The context menu of the selected entity at `point` (client coordinates), as a right click
    // there opens it; false when no selected entity is there (or a command runs).
    bool OpenEntityMenu(CPoint point);

protected:
    // The drawing after an undo or redo step: marked changed and drawn anew.
    void AfterUndoStep();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnZoomExtents();
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnZoomWindow();
    afx_msg void OnZoomPrevious();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnGrid();
    afx_msg void OnPrintPdf();
    afx_msg void OnLibraryCommand(UINT id);
    afx_msg void OnDrawCommand(UINT id);
    afx_msg void OnUpdateDrawCommand(CCmdUI* ui);
    afx_msg void OnDimensionCommand(UINT id);
    // Line and arc going on from the end of what was drawn last.
    afx_msg void OnLineContinue();
    afx_msg void OnArcContinue();
    afx_msg void OnUpdateDimensionCommand(CCmdUI* ui);
    afx_msg void OnStatusGrid();
    afx_msg void OnStatusSnap();
    afx_msg void OnStatusOrtho();
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg LRESULT OnTrackMouse(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    // The point under the pointer on the status bar while the pointer is over the view; the
    // idle text once it has left.
    void ShowCoordinates();
    void HideCoordinates();
    afx_msg LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFormatCommand(UINT id);
    afx_msg LRESULT OnPropertyChanged(WPARAM what, LPARAM value);
    // Shows the drawing's grid, snap and ortho settings on the status bar's buttons.
    void ShowSettingsOnStatusBar();
    void PostNcDestroy() override;

    std::unique_ptr<CClientDC> m_dc;
    CWnd m_coordText;
    bool m_coordinatesShown = false;
    bool m_zoomWindowMode = false;
    bool m_dragging = false;
    bool m_panning = false;
    // Until the drawing is first painted, a new size fits the whole drawing again: the frame may
    // still be placing the window after the drawing was opened.
    bool m_fitOnSize = false;
    CPoint m_anchor;
    unsigned long m_dimensionKind = 2;
    std::map<unsigned long, unsigned long> m_commandOptions;
    DECLARE_MESSAGE_MAP()
};
