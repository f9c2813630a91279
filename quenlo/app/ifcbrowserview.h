#pragma once
// CQerdIfcBrowserView: the 3D view of a document. A form view (form 102, no controls) whose
// client area is covered by a native widget on which Open CASCADE draws. It keeps one V3d view
// whose camera is either orthographic or perspective, turns mouse input into selection,
// rubber-band selection, zoom, pan and rotation according to its mouse mode, opens the
// document's context menu, and draws the rubber band itself. Its first activation lets the
// document build its model.
#include "app/customtooltipctrl.h"
#include "app/memoviewport.h"
#include "mfc/cmapstringtoptr.h"
#include "mfc/cstring.h"
#include "mfcui/cview.h"
#include "mfcwnd/gdiobject.h"
#include "mfcwnd/wndmsgmap.h"

#include <Aspect_Window.hxx>
#include <Graphic3d_Camera.hxx>
#include <V3d_TypeOfOrientation.hxx>
#include <V3d_View.hxx>

#include <memory>

class CCmdUI;
class CFrameWnd;
class CQerdIfcBrowserDoc;
class CQerdRubberBandOverlay;
class CTemplate;
class QObject;
class QWidget;

class CQerdIfcBrowserView : public CFormView {
    DECLARE_DYNCREATE(CQerdIfcBrowserView)
public:
    // Mouse modes: what a left drag or click does.
    enum MouseMode : int {
        kModeSelect = 0,     // select (click or rubber band)
        kModeZoomIn = 2,     // zoom in by clicking (stays)
        kModeZoomOut = 3,    // zoom out by clicking (stays)
        kModeZoomWindow = 4, // zoom to a dragged window (one drag)
        kModePan = 5,        // pan (one drag)
        kModeRotate = 7,     // rotate (one drag)
    };
    // Languages of labels.
    enum Language : int { kEnglish = 0, kKorean = 1 };

    CQerdIfcBrowserView();
    ~CQerdIfcBrowserView() override;
    CQerdIfcBrowserView(const CQerdIfcBrowserView&) = delete;
    CQerdIfcBrowserView& operator=(const CQerdIfcBrowserView&) = delete;

    CQerdIfcBrowserDoc* GetDocument() const;

    // ---- The framework's steps --------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactivateView) override;
    void OnDraw(CDC* dc) override;
    // The rubber band: erases the rectangle drawn before (when `draw` is FALSE) or draws the new
    // one (when TRUE) with the pen and raster operation of `style` (0 to 4).
    virtual void DrawRectangle(int minX, int minY, int maxX, int maxY, BOOL draw, int style = 0);

    // ---- Operations ----------------------------------------------------------------------------
    // Fits the model into the current V3d view (margin 0.01, no depth fit, update), then fits
    // the depth range.
    void FitAll();
    // How many pictures the view has drawn itself (paints, resizes, fits, redraws).
    int GetPicturesDrawn() const { return m_nPicturesDrawn; }
    // How many of them drew the scene anew (the rest showed the picture kept from the last).
    int GetScenesDrawn() const { return m_nScenesDrawn; }
    // Draws the view's picture, unless its document's file is read and its model not shown yet,
    // or its document is closing (its windows go).
    void DrawPicture();
    // The window system asks for the view's window to be painted (uncovered, shown; the widget's
    // paints and the view window's own): the picture drawn last is shown again as it is kept,
    // without drawing the scene anew, unless the camera, the view's size or its window changed
    // since (then DrawPicture).
    void PaintUncovered();
    // Asks for one paint (PaintUncovered), made once the events waiting are handled: several
    // paints the window system asks for in a row (a window shown is exposed more than once) give
    // one. A picture drawn meanwhile answers it.
    void RequestPicture();
    // Paints asked for and not made yet, by all views.
    static int GetPicturesRequested() { return s_picturesRequested; }
    // The 3D view of the main frame's active document window, or null.
    static CQerdIfcBrowserView* GetActive();
    // The view's window is shown and its document's model is there, but the picture of it is not
    // drawn yet (or the camera moved since).
    bool AwaitsPicture() const;
    // Switches the camera between orthographic and perspective. Perspective starts from the
    // fixed direction (0.2588, 0.9659, 0) each time; switching back restores the orthographic
    // camera as it was.
    void SetPerspective(bool on);
    // Shows or hides the trihedron on the current V3d view (lower left, wireframe).
    void ShowTrihedron(bool on);
    // The current camera as a memo viewport (the document applies one back).
    MemoViewPort GetViewPort() const;

    // ---- Accessors -----------------------------------------------------------------------------
    const Handle(V3d_View)& GetCurrentView() const { return m_hView; }
    int GetMouseMode() const { return m_nMouseMode; }
    void SetMouseMode(int mode) { m_nMouseMode = mode; }
    int GetLanguage() const { return m_nLanguage; }
    void SetLanguage(int language) { m_nLanguage = language; }
    int GetOptionLanguage() const { return m_nOptionLanguage; }
    void SetOptionLanguage(int language) { m_nOptionLanguage = language; }
    BOOL IsExpandedAttributes() const { return m_bExpandedAttributes; }
    void SetExpandedAttributes(BOOL on) { m_bExpandedAttributes = on; }
    BOOL IsTrihedronShown() const { return m_bTrihedronShown; }
    void SetTrihedronShown(BOOL on) { m_bTrihedronShown = on; }
    BOOL IsPerspective() const { return m_bPerspective; }
    CPoint GetPressPoint() const { return CPoint(m_nPressX, m_nPressY); }
    CPoint GetLastPoint() const { return CPoint(m_nLastX, m_nLastY); }
    CTemplate* GetTemplate() const { return m_pTemplate; }
    CMapStringToPtr* GetParameterTables() const { return m_pParameterTables; }
    // The view's copies of its document's pointers (handed back on activation).
    void SetDocumentPointers(CTemplate* tpl, CMapStringToPtr* tables)
    {
        m_pTemplate = tpl;
        m_pParameterTables = tables;
    }
    const CString& GetToolTipLabel() const { return m_strToolTipLabel; }
    CCustomToolTipCtrl& GetToolTip() { return m_ToolTip; }
    const CString& GetToolTipDescription() const { return m_strToolTipDescription; }
    // The native widget Open CASCADE draws on (nullptr before the initial update).
    QWidget* GetGraphicWidget() const { return m_pGraphicWidget; }

    // The rubber band's state, shared by every view (one drag at a time).
    struct RubberBand {
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool drawn = false;
        int rop2 = 0;
    };
    static const RubberBand& GetRubberBand() { return s_rubberBand; }

    // ---- View commands ---------------------------------------------------------------------
    afx_msg void OnFitAll();
    afx_msg void OnZoomWindow();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnPan();
    afx_msg void OnRotate();
    afx_msg void OnViewportFront();
    afx_msg void OnViewportBack();
    afx_msg void OnViewportLeft();
    afx_msg void OnViewportRight();
    afx_msg void OnViewportTop();
    afx_msg void OnViewportBottom();
    afx_msg void OnViewportSouthWest();
    afx_msg void OnViewportSouthEast();
    afx_msg void OnViewportNorthEast();
    afx_msg void OnViewportNorthWest();
    // The projection commands' common road: the orientation on the current V3d view, then fit.
    void SetProjection(V3d_TypeOfOrientation orientation);
    afx_msg void OnBackgroundChange();
    afx_msg void OnLanguageKorean();
    afx_msg void OnUpdateLanguageKorean(CCmdUI* cmdUI);
    afx_msg void OnLanguageEnglish();
    afx_msg void OnUpdateLanguageEnglish(CCmdUI* cmdUI);
    afx_msg void OnOptionUcsIcon();
    afx_msg void OnUpdateOptionUcsIcon(CCmdUI* cmdUI);
    afx_msg void OnOptionExpandAttributes();
    afx_msg void OnUpdateOptionExpandAttributes(CCmdUI* cmdUI);
    afx_msg void OnViewPerspective();
    afx_msg void OnUpdateViewPerspective(CCmdUI* cmdUI);
    afx_msg void OnMemoAdd();
    afx_msg void OnTemplateManager();
    afx_msg void OnUpdateTemplateManager(CCmdUI* cmdUI);
    afx_msg void OnUpdateFileSave(CCmdUI* cmdUI);
    afx_msg void OnUpdateFileSaveAs(CCmdUI* cmdUI);
    afx_msg void OnOptionLanguageDialog();

    // ---- Window messages -------------------------------------------------------------------
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    // `point` is in screen coordinates.
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnDestroy();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void CreateGraphicWindow();
    // Makes the tooltip (once) and gives it the program's parameters, its one tool and its delay.
    void SetUpToolTip();
    // The Open CASCADE window takes the graphic widget's present size, and the view follows
    // (with a new picture when `redraw`).
    void FollowWidgetSize(bool redraw = true);
    // Turns the degenerate mode on when it was off at the initial update (it has no effect on
    // current Open CASCADE and is kept for the logic).
    void DegenerateOn();
    // Zooms the current V3d view by the factor Zoom(x1, y1, x2, y2) gives while keeping the
    // scene point under client point (cx, cy) where it is.
    void ZoomAboutPoint(int x1, int y1, int x2, int y2, int cx, int cy);

    int m_nOptionLanguage = 0;
    CFrameWnd* m_pMainFrame = nullptr;
    CTemplate* m_pTemplate = nullptr;
    CMapStringToPtr* m_pParameterTables = nullptr;
    Handle(V3d_View) m_hView;
    BOOL m_bExpandedAttributes = FALSE;
    int m_nMouseMode = kModeSelect;
    int m_nPressX = 0, m_nPressY = 0;
    int m_nLastX = 0, m_nLastY = 0;
    BOOL m_bDegenerate = TRUE;
    // The orthographic camera as it was when perspective was switched on.
    Handle(Graphic3d_Camera) m_hOrthographicCamera;
    BOOL m_bTrihedronShown = TRUE;
    BOOL m_bPerspective = FALSE;
    std::unique_ptr<CPen> m_pRubberBandPen;
    int m_nLanguage = kKorean;
    CString m_strToolTipLabel;
    CString m_strToolTipDescription;
    // The view's tooltip: one tool, the whole view, with the text ".".
    CCustomToolTipCtrl m_ToolTip;
    Handle(Aspect_Window) m_hWindow;
    QWidget* m_pGraphicWidget = nullptr;
    // The size and native window the view last took in FollowWidgetSize.
    CSize m_followedSize{0, 0};
    Aspect_Drawable m_followedWindow = 0;
    int m_nPicturesDrawn = 0;
    int m_nScenesDrawn = 0;
    // The size and native window of the last picture DrawPicture drew (none: 0).
    CSize m_pictureSize{0, 0};
    Aspect_Drawable m_pictureWindow = 0;
    bool m_bPictureRequested = false;
    // The receiver of the paints asked for; it goes with the view's window.
    std::unique_ptr<QObject> m_pPaintRequests;
    std::unique_ptr<CQerdRubberBandOverlay> m_pOverlay;

    void SetPictureRequested(bool requested);
    // The view's document is closing (its windows go with it).
    bool DocumentCloses() const;

    static int s_picturesRequested;
    static RubberBand s_rubberBand;
    static CPoint s_selectStart;
    static CPoint s_shiftSelectStart;
};
