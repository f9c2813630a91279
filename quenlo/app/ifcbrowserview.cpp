#include "app/ifcbrowserview.h"

#include "app/documentpanes.h"
#include "app/graphicwidget.h"
#include "app/ifcbrowserdoc.h"
#include "app/res/resource.h"
#include "app/nativewindowsize.h"
#include "app/viewcentre.h"
#include "app/rubberbandoverlay.h"
#include "gdi/gdidefs.h"
#include "ifc/occcolournumbers.h"
#include "mfcui/cframewnd.h"
#include "mfcui/cwinapp.h"
#include "mfcwnd/dc.h"
#include "winhost/zorvembeddedwidget.h"

#include <AIS_InteractiveContext.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <Aspect_GradientFillMethod.hxx>
#include <Aspect_TypeOfTriedronPosition.hxx>
#include <Graphic3d_GraphicDriver.hxx>
#include <Graphic3d_Vec2.hxx>
#include <Quantity_Color.hxx>
#include <Standard_Failure.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <SelectMgr_EntityOwner.hxx>

#include <algorithm>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <iostream>
#include <vector>

IMPLEMENT_DYNCREATE(CQerdIfcBrowserView, CFormView)

BEGIN_MESSAGE_MAP(CQerdIfcBrowserView, CFormView)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
    ON_COMMAND(ID_VIEW_FITALL, &CQerdIfcBrowserView::OnFitAll)
    ON_COMMAND(ID_VIEW_ZOOM_WINDOW, &CQerdIfcBrowserView::OnZoomWindow)
    ON_COMMAND(ID_VIEW_ZOOM_IN, &CQerdIfcBrowserView::OnZoomIn)
    ON_COMMAND(ID_VIEW_ZOOM_OUT, &CQerdIfcBrowserView::OnZoomOut)
    ON_COMMAND(ID_VIEW_PAN, &CQerdIfcBrowserView::OnPan)
    ON_COMMAND(ID_VIEW_ROTATE, &CQerdIfcBrowserView::OnRotate)
    ON_COMMAND(ID_VIEWPORT_FRONT, &CQerdIfcBrowserView::OnViewportFront)
    ON_COMMAND(ID_VIEWPORT_BACK, &CQerdIfcBrowserView::OnViewportBack)
    ON_COMMAND(ID_VIEWPORT_LEFT, &CQerdIfcBrowserView::OnViewportLeft)
    ON_COMMAND(ID_VIEWPORT_RIGHT, &CQerdIfcBrowserView::OnViewportRight)
    ON_COMMAND(ID_VIEWPORT_TOP, &CQerdIfcBrowserView::OnViewportTop)
    ON_COMMAND(ID_VIEWPORT_BOTTOM, &CQerdIfcBrowserView::OnViewportBottom)
    ON_COMMAND(ID_VIEWPORT_SW_ISO, &CQerdIfcBrowserView::OnViewportSouthWest)
    ON_COMMAND(ID_VIEWPORT_SE_ISO, &CQerdIfcBrowserView::OnViewportSouthEast)
    ON_COMMAND(ID_VIEWPORT_NE_ISO, &CQerdIfcBrowserView::OnViewportNorthEast)
    ON_COMMAND(ID_VIEWPORT_NW_ISO, &CQerdIfcBrowserView::OnViewportNorthWest)
    ON_COMMAND(ID_BACKGROUND_CHANGE, &CQerdIfcBrowserView::OnBackgroundChange)
    ON_COMMAND(ID_LANGUAGE_KOREAN, &CQerdIfcBrowserView::OnLanguageKorean)
    ON_UPDATE_COMMAND_UI(ID_LANGUAGE_KOREAN, &CQerdIfcBrowserView::OnUpdateLanguageKorean)
    ON_COMMAND(ID_LANGUAGE_ENGLISH, &CQerdIfcBrowserView::OnLanguageEnglish)
    ON_UPDATE_COMMAND_UI(ID_LANGUAGE_ENGLISH, &CQerdIfcBrowserView::OnUpdateLanguageEnglish)
    ON_COMMAND(ID_OPTION_UCS_ICON, &CQerdIfcBrowserView::OnOptionUcsIcon)
    ON_UPDATE_COMMAND_UI(ID_OPTION_UCS_ICON, &CQerdIfcBrowserView::OnUpdateOptionUcsIcon)
    ON_COMMAND(ID_OPTION_EXPAND_ATTRIBUTES, &CQerdIfcBrowserView::OnOptionExpandAttributes)
    ON_UPDATE_COMMAND_UI(ID_OPTION_EXPAND_ATTRIBUTES, &CQerdIfcBrowserView::OnUpdateOptionExpandAttributes)
    ON_COMMAND(ID_VIEW_PERSPECTIVE, &CQerdIfcBrowserView::OnViewPerspective)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PERSPECTIVE, &CQerdIfcBrowserView::OnUpdateViewPerspective)
    ON_COMMAND(ID_MEMO_ADD, &CQerdIfcBrowserView::OnMemoAdd)
    ON_COMMAND(ID_TEMPLATE_MANAGER, &CQerdIfcBrowserView::OnTemplateManager)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATE_MANAGER, &CQerdIfcBrowserView::OnUpdateTemplateManager)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, &CQerdIfcBrowserView::OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, &CQerdIfcBrowserView::OnUpdateFileSaveAs)
    ON_COMMAND(ID_OPTION_LANGUAGE_DIALOG, &CQerdIfcBrowserView::OnOptionLanguageDialog)
END_MESSAGE_MAP()

CQerdIfcBrowserView::RubberBand CQerdIfcBrowserView::s_rubberBand;
int CQerdIfcBrowserView::s_picturesRequested = 0;
CPoint CQerdIfcBrowserView::s_selectStart;
CPoint CQerdIfcBrowserView::s_shiftSelectStart;

namespace {
// The field of view of the perspective camera: 0.1 radian.
constexpr double kPerspectiveAngleDegrees = 0.1 * 180.0 / M_PI;
// What was selected when a Shift rubber band started: the band toggles its objects on top.
std::vector<Handle(SelectMgr_EntityOwner)>& ShiftSelectBase()
{
    static std::vector<Handle(SelectMgr_EntityOwner)> owners;
    return owners;
}

// Puts the selection back to `owners`.
void RestoreSelection(const Handle(AIS_InteractiveContext)& context, const std::vector<Handle(SelectMgr_EntityOwner)>& owners)
{
    if (owners.empty()) {
        context->ClearSelected(Standard_False);
        return;
    }
    AIS_NArray1OfEntityOwner array(1, static_cast<Standard_Integer>(owners.size()));
    for (std::size_t i = 0; i < owners.size(); ++i) array.SetValue(static_cast<Standard_Integer>(i) + 1, owners[i]);
    context->Select(array, AIS_SelectionScheme_Replace);
}
} // namespace

CQerdIfcBrowserView::CQerdIfcBrowserView() : CFormView(IDD_QUENLO_FORM) {}

CQerdIfcBrowserView::~CQerdIfcBrowserView()
{
    m_pOverlay.reset();
    if (!m_hView.IsNull()) m_hView->Remove();
}

CQerdIfcBrowserDoc* CQerdIfcBrowserView::GetDocument() const
{
    return dynamic_cast<CQerdIfcBrowserDoc*>(m_pDocument);
}

// ---- The framework's steps -------------------------------------------------------------------

BOOL CQerdIfcBrowserView::PreTranslateMessage(MSG* msg)
{
    // Keys and mouse messages pass the tooltip first.
    switch (msg ? msg->message : 0) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (m_ToolTip.GetSafeHwnd()) m_ToolTip.RelayEvent(msg);
        break;
    default:
        break;
    }
    return CFormView::PreTranslateMessage(msg);
}

void CQerdIfcBrowserView::SetUpToolTip()
{
    if (!m_ToolTip.GetSafeHwnd() && !m_ToolTip.Create(this)) return;
    m_ToolTip.Activate(TRUE);
    // The program's tooltip parameters, one tool for the whole view, half a second's delay.
    if (auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp()); app && app->GetTooltipManager()) {
        const CMFCToolTipInfo params = app->GetTooltipManager()->GetTooltipParams(AFX_TOOLTIP_TYPE_DEFAULT);
        m_ToolTip.SetParams(&params);
    }
    m_ToolTip.AddTool(this, ".");
    m_ToolTip.SetDelayTime(500);
}

void CQerdIfcBrowserView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    CQerdIfcBrowserDoc* doc = GetDocument();

    if (doc && !doc->GetViewer().IsNull()) {
        try {
            m_hView = doc->GetViewer()->CreateView();
            // Nothing is drawn while the view is being set up: the first picture is drawn once,
            // when the view is shown with its model.
            const Standard_Boolean immediate = m_hView->SetImmediateUpdate(Standard_False);
            // Degenerate mode is switched on and reported on; it has no effect any more.
            m_bDegenerate = TRUE;
            CreateGraphicWindow();
            if (m_bTrihedronShown) ShowTrihedron(true);
            m_hView->SetBgGradientColors(Quantity_Color(OccColourOfNumber(465)), Quantity_Color(OccColourOfNumber(302)),
                                         Aspect_GFM_VER, Standard_False);
            m_hView->Camera()->SetProjectionType(Graphic3d_Camera::Projection_Orthographic);
            m_pOverlay = std::make_unique<CQerdRubberBandOverlay>(doc->GetAISContext(), m_hView);
            m_hView->SetImmediateUpdate(immediate);
        } catch (const Standard_Failure& failure) {
            std::cerr << "3D view: " << failure.GetMessageString() << '\n';
        }
    }

    SetUpToolTip();
    m_nMouseMode = kModeSelect;
    m_nOptionLanguage = 0;
    m_pMainFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (doc) SetDocumentPointers(doc->GetTemplate(), doc->GetParameterTables());
}

void CQerdIfcBrowserView::CreateGraphicWindow()
{
    CRect client;
    GetClientRect(&client);
    auto* widget = new CQerdGraphicWidget(m_hWnd);
    widget->resize(std::max<int>(1, client.Width()), std::max<int>(1, client.Height()));
    m_pGraphicWidget = ZorvEmbedWidget(m_hWnd, widget);
    if (!m_pGraphicWidget) return;

    auto attach = [this]() {
        if (m_hView.IsNull() || !m_pGraphicWidget) return;
        CQerdIfcBrowserDoc* doc = GetDocument();
        if (!doc || doc->GetViewer().IsNull()) return;
        const Handle(Aspect_DisplayConnection)& display = doc->GetViewer()->Driver()->GetDisplayConnection();
        Handle(Xw_Window) window = new Xw_Window(display, static_cast<Aspect_Drawable>(m_pGraphicWidget->winId()));
        window->SetBackground(Quantity_Color(OccColourOfNumber(2)));
        m_hWindow = window;
        m_hView->SetWindow(window);
        if (!window->IsMapped()) window->Map();
    };
    widget->onPaint = [this]() { RequestPicture(); };
    widget->onResized = [this]() {
        // The host placed the widget anew: the picture follows.
        FollowWidgetSize();
    };
    widget->onNativeWindowChanged = [this, attach]() {
        if (!m_hWindow.IsNull() && m_pGraphicWidget &&
            static_cast<Aspect_Drawable>(m_pGraphicWidget->winId()) != m_hWindow->NativeHandle())
            attach();
    };
    attach();
}

void CQerdIfcBrowserView::OnActivateView(BOOL activate, CView* activateView, CView* deactivateView)
{
    if (activate) {
        if (CQerdIfcBrowserDoc* doc = GetDocument()) {
            doc->SetViewPointers(m_pTemplate, m_pParameterTables);
            SetDocumentPointers(doc->GetTemplate(), doc->GetParameterTables());
            doc->UpdatePanes();
            doc->BuildModel();
            doc->ShowInPanes();
        }
    }
    CFormView::OnActivateView(activate, activateView, deactivateView);
}

void CQerdIfcBrowserView::OnDraw(CDC*)
{
    if (GetDocument()) DrawPicture();
}

void CQerdIfcBrowserView::DrawPicture()
{
    if (m_hView.IsNull() || m_hWindow.IsNull()) return;
    // Once the document's file is read, paints and resizes draw nothing until its model is
    // shown: an empty view would be drawn only to be drawn again at once. The first picture of
    // the view's own is then the fitted model. While the read still works, an uncovered view is
    // drawn (empty), so that it never shows what lay over it.
    if (const CQerdIfcBrowserDoc* doc = GetDocument();
        doc && doc->IsWaitingForModel() && !doc->IsModelReadUnderWay())
        return;
    if (DocumentCloses()) {
        // The picture kept is out of date (the camera may have moved): the next paint draws anew.
        m_pictureWindow = 0;
        return;
    }
    SetPictureRequested(false);
    m_hView->Redraw();
    ++m_nPicturesDrawn;
    ++m_nScenesDrawn;
    m_pictureSize = m_followedSize;
    m_pictureWindow = m_hWindow->NativeHandle();
}

bool CQerdIfcBrowserView::DocumentCloses() const
{
    // A closing document's windows go (the menu bar of the frame left behind may resize them
    // first): a picture drawn then is never seen.
    const CQerdIfcBrowserDoc* doc = GetDocument();
    return doc && doc->IsClosing();
}

CQerdIfcBrowserView* CQerdIfcBrowserView::GetActive()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* child = frame ? frame->GetActiveFrame() : nullptr;
    return child ? dynamic_cast<CQerdIfcBrowserView*>(child->GetActiveView()) : nullptr;
}

bool CQerdIfcBrowserView::AwaitsPicture() const
{
    if (m_hView.IsNull() || m_hWindow.IsNull() || !m_pGraphicWidget || !m_pGraphicWidget->isVisible()) return false;
    if (const CQerdIfcBrowserDoc* doc = GetDocument(); !doc || doc->IsClosing() || doc->IsWaitingForModel())
        return false;
    return m_pictureWindow == 0 || m_hView->IsInvalidated();
}

void CQerdIfcBrowserView::PaintUncovered()
{
    // Drawing the whole scene again for every uncovering (a menu or a dialog closed over the
    // view) kept everything else waiting, a dialog just opened included, while the scene was
    // drawn: the view keeps its last picture, and that is shown again unless it is out of date.
    if (!m_hView.IsNull() && !m_hWindow.IsNull() && m_pictureWindow != 0 && !m_hView->IsInvalidated() &&
        m_pictureWindow == m_hWindow->NativeHandle() && m_pictureSize == m_followedSize) {
        if (const CQerdIfcBrowserDoc* doc = GetDocument(); !doc || !doc->IsWaitingForModel() || doc->IsModelReadUnderWay()) {
            SetPictureRequested(false);
            if (DocumentCloses()) return;
            m_hView->RedrawImmediate();
            ++m_nPicturesDrawn;
            return;
        }
    }
    DrawPicture();
}

void CQerdIfcBrowserView::RequestPicture()
{
    if (m_bPictureRequested || !m_pGraphicWidget) return;
    SetPictureRequested(true);
    // The paint is made in the view's name: a view that goes first (its widget is disposed of
    // later) takes the paint it asked for with it.
    if (!m_pPaintRequests) m_pPaintRequests = std::make_unique<QObject>();
    QTimer::singleShot(0, m_pPaintRequests.get(), [this] {
        if (m_bPictureRequested) PaintUncovered();
        SetPictureRequested(false);
    });
}

void CQerdIfcBrowserView::SetPictureRequested(bool requested)
{
    if (requested == m_bPictureRequested) return;
    m_bPictureRequested = requested;
    s_picturesRequested += requested ? 1 : -1;
}

void CQerdIfcBrowserView::OnPaint()
{
    // The window system's paint of the view's window (shown, uncovered) is answered as the
    // widget's own: the picture kept, unless it is out of date. (OnDraw, which the document calls
    // once it has shown its model again, draws anew.)
    CPaintDC dc(this);
    if (GetDocument()) PaintUncovered();
}

BOOL CQerdIfcBrowserView::OnEraseBkgnd(CDC*) { return TRUE; }

void CQerdIfcBrowserView::OnSize(UINT type, int cx, int cy)
{
    CFormView::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0 || m_hView.IsNull() || m_hWindow.IsNull()) return;
    // The widget covers the client area; whoever presents it may place it later, and its own
    // resize then follows too.
    if (m_pGraphicWidget && (m_pGraphicWidget->width() != cx || m_pGraphicWidget->height() != cy))
        m_pGraphicWidget->resize(cx, cy);
    FollowWidgetSize();
}

void CQerdIfcBrowserView::FollowWidgetSize(bool redraw)
{
    if (m_hView.IsNull() || m_hWindow.IsNull() || !m_pGraphicWidget) return;
    const qreal ratio = m_pGraphicWidget->devicePixelRatioF();
    const int width = static_cast<int>(std::lround(m_pGraphicWidget->width() * ratio));
    const int height = static_cast<int>(std::lround(m_pGraphicWidget->height() * ratio));
    if (width <= 0 || height <= 0) return;
    // A size the view already has needs no new picture: the widget's own paint covers whatever
    // was uncovered. (One resize reaches here twice, from the widget and from the frame.)
    if (width == m_followedSize.cx && height == m_followedSize.cy && m_hWindow->NativeHandle() == m_followedWindow)
        return;
    m_followedSize = CSize(width, height);
    m_followedWindow = m_hWindow->NativeHandle();
    // Qt sends its size to the X server on a connection of its own and in its own time; the
    // native window is given the size on Open CASCADE's connection, so the window reads the
    // size the widget has now, and the picture covers it at every resize, maximise and restore.
    if (CQerdIfcBrowserDoc* doc = GetDocument(); doc && !doc->GetViewer().IsNull())
        QerdResizeNativeWindow(doc->GetViewer()->Driver()->GetDisplayConnection(), m_hWindow->NativeHandle(), width,
                               height);
    m_hWindow->DoResize();
    // A view that updates at once draws a picture of its own when told of its new size, even
    // while its model is still being read; the one picture of a resize is DrawPicture's.
    const Standard_Boolean immediate = m_hView->SetImmediateUpdate(Standard_False);
    m_hView->MustBeResized();
    m_hView->SetImmediateUpdate(immediate);
    if (redraw) DrawPicture();
}

void CQerdIfcBrowserView::OnDestroy()
{
    SetPictureRequested(false);
    m_pPaintRequests.reset();
    m_pOverlay.reset();
    if (!m_hView.IsNull()) {
        m_hView->Remove();
        m_hView.Nullify();
    }
    m_hWindow.Nullify();
    m_pGraphicWidget = nullptr;
    CFormView::OnDestroy();
}

// ---- Operations ------------------------------------------------------------------------------

void CQerdIfcBrowserView::FitAll()
{
    if (m_hView.IsNull()) return;
    // The window may have been resized (maximised while a model was being built) without the view
    // having seen it yet: fit to the size it has now, and draw one picture once the camera is fitted.
    FollowWidgetSize(false);
    // The view draws at every camera change when it updates at once: the fit and the depth fit
    // would draw a picture each before the one below.
    const Standard_Boolean immediate = m_hView->SetImmediateUpdate(Standard_False);
    m_hView->FitAll(0.01, Standard_False);
    m_hView->ZFitAll(1.0);
    m_hView->SetImmediateUpdate(immediate);
    DrawPicture();
}

void CQerdIfcBrowserView::SetPerspective(bool on)
{
    m_bPerspective = on ? TRUE : FALSE;
    if (m_hView.IsNull()) return;
    const Handle(Graphic3d_Camera)& camera = m_hView->Camera();
    if (on) {
        if (camera->ProjectionType() != Graphic3d_Camera::Projection_Perspective) {
            m_hOrthographicCamera = new Graphic3d_Camera();
            m_hOrthographicCamera->Copy(camera);
        }
        camera->SetProjectionType(Graphic3d_Camera::Projection_Perspective);
        camera->SetFOVy(kPerspectiveAngleDegrees);
        m_hView->SetProj(0.2588, 0.9659, 0.0);
    } else {
        if (!m_hOrthographicCamera.IsNull()) {
            camera->Copy(m_hOrthographicCamera);
            m_hOrthographicCamera.Nullify();
        }
        camera->SetProjectionType(Graphic3d_Camera::Projection_Orthographic);
        m_hView->Redraw();
    }
}

void CQerdIfcBrowserView::ShowTrihedron(bool on)
{
    if (m_hView.IsNull()) return;
    if (on)
        m_hView->TriedronDisplay(Aspect_TOTP_LEFT_LOWER, OccColourOfNumber(412), 0.07, V3d_WIREFRAME);
    else
        m_hView->TriedronErase();
}

MemoViewPort CQerdIfcBrowserView::GetViewPort() const
{
    MemoViewPort vp;
    if (m_hView.IsNull()) return vp;
    m_hView->Proj(vp.projX, vp.projY, vp.projZ);
    m_hView->At(vp.atX, vp.atY, vp.atZ);
    m_hView->Up(vp.upX, vp.upY, vp.upZ);
    m_hView->Size(vp.sizeX, vp.sizeY);
    m_hView->Eye(vp.eyeX, vp.eyeY, vp.eyeZ);
    vp.sizeZ = m_hView->ZSize();
    vp.twist = m_hView->Twist();
    viewcentre::Get(m_hView, vp.centerX, vp.centerY);
    return vp;
}

void CQerdIfcBrowserView::DegenerateOn()
{
    // Degenerate (fast) display no longer exists; the flag is kept for the logic.
    if (!m_bDegenerate) m_bDegenerate = TRUE;
}

void CQerdIfcBrowserView::ZoomAboutPoint(int x1, int y1, int x2, int y2, int cx, int cy)
{
    if (m_hView.IsNull() || (x1 == x2 && y1 == y2)) return;
    Standard_Real px = 0.0, py = 0.0, pz = 0.0;
    m_hView->Convert(cx, cy, px, py, pz);
    m_hView->Zoom(x1, y1, x2, y2);
    Standard_Integer nx = 0, ny = 0;
    m_hView->Convert(px, py, pz, nx, ny);
    // Pan the point back under the cursor.
    if (nx != cx || ny != cy) m_hView->Pan(cx - nx, ny - cy, 1.0, Standard_True);
}

// ---- Mouse -------------------------------------------------------------------------------------

namespace {
void ReportBadMode(int mode)
{
    std::cerr << " incompatible Current Mode " << mode << '\n';
}
} // namespace

void CQerdIfcBrowserView::OnLButtonDown(UINT flags, CPoint point)
{
    m_nPressX = m_nLastX = point.x;
    m_nPressY = m_nLastY = point.y;
    if (!(flags & MK_CONTROL) && !m_hView.IsNull()) {
        switch (m_nMouseMode) {
        case kModeSelect:
            if (flags & MK_SHIFT) {
                s_shiftSelectStart = point;
                ShiftSelectBase().clear();
                if (CQerdIfcBrowserDoc* doc = GetDocument(); doc && !doc->GetAISContext().IsNull()) {
                    const Handle(AIS_InteractiveContext)& ctx = doc->GetAISContext();
                    for (ctx->InitSelected(); ctx->MoreSelected(); ctx->NextSelected())
                        ShiftSelectBase().push_back(ctx->SelectedOwner());
                }
            } else {
                s_selectStart = point;
            }
            break;
        case kModeZoomIn:
            m_hView->Zoom(point.x, point.y, static_cast<int>(point.x * 1.1), static_cast<int>(point.y * 1.1));
            break;
        case kModeZoomOut:
            m_hView->Zoom(point.x, point.y, static_cast<int>(point.x * 0.9), static_cast<int>(point.y * 0.9));
            break;
        case kModeRotate:
            DegenerateOn();
            m_hView->StartRotation(point.x, point.y, 0.0);
            break;
        case kModeZoomWindow:
        case kModePan: break;
        default: ReportBadMode(m_nMouseMode); break;
        }
    }
    Default();
}

void CQerdIfcBrowserView::OnMouseMove(UINT flags, CPoint point)
{
    CQerdIfcBrowserDoc* doc = GetDocument();
    if (m_hView.IsNull() || !doc) {
        m_nLastX = point.x;
        m_nLastY = point.y;
        return;
    }
    const Handle(AIS_InteractiveContext)& context = doc->GetAISContext();
    if (flags & MK_LBUTTON) {
        if (flags & MK_CONTROL) {
            m_hView->Zoom(m_nLastX, m_nLastY, point.x, point.y);
            m_nLastX = point.x;
            m_nLastY = point.y;
            return;
        }
        switch (m_nMouseMode) {
        case kModeSelect: {
            m_nLastX = point.x;
            m_nLastY = point.y;
            DrawRectangle(m_nPressX, m_nPressY, point.x, point.y, FALSE, 4);
            if (!context.IsNull()) {
                if (flags & MK_SHIFT) {
                    const CPoint s = s_shiftSelectStart;
                    RestoreSelection(context, ShiftSelectBase());
                    context->SelectRectangle(Graphic3d_Vec2i(std::min<int>(s.x, point.x), std::min<int>(s.y, point.y)),
                                             Graphic3d_Vec2i(std::max<int>(s.x, point.x), std::max<int>(s.y, point.y)),
                                             m_hView, AIS_SelectionScheme_XOR);
                } else {
                    const CPoint s = s_selectStart;
                    context->SelectRectangle(Graphic3d_Vec2i(std::min<int>(s.x, point.x), std::min<int>(s.y, point.y)),
                                             Graphic3d_Vec2i(std::max<int>(s.x, point.x), std::max<int>(s.y, point.y)),
                                             m_hView, AIS_SelectionScheme_Replace);
                }
                context->UpdateCurrentViewer();
            }
            DrawRectangle(m_nPressX, m_nPressY, point.x, point.y, TRUE, 4);
            break;
        }
        case kModeZoomWindow:
            m_nLastX = point.x;
            m_nLastY = point.y;
            DrawRectangle(m_nPressX, m_nPressY, point.x, point.y, FALSE, 3);
            DrawRectangle(m_nPressX, m_nPressY, point.x, point.y, TRUE, 3);
            break;
        case kModePan:
            m_hView->Pan(point.x - m_nLastX, m_nLastY - point.y, 1.0);
            m_nLastX = point.x;
            m_nLastY = point.y;
            break;
        case kModeRotate:
            m_hView->Rotation(point.x, point.y);
            m_hView->Redraw();
            break;
        case kModeZoomIn:
        case kModeZoomOut: break;
        default: ReportBadMode(m_nMouseMode); break;
        }
    } else if (flags & MK_MBUTTON) {
        if (flags & MK_CONTROL) {
            m_hView->Rotation(point.x, point.y);
            m_hView->Redraw();
        } else {
            m_hView->Pan(point.x - m_nLastX, m_nLastY - point.y, 1.0);
            m_nLastX = point.x;
            m_nLastY = point.y;
        }
    } else if (flags & MK_RBUTTON) {
        // Ctrl with the right button starts a rotation and nothing follows it.
    } else {
        m_nLastX = point.x;
        m_nLastY = point.y;
        if (!context.IsNull()) context->MoveTo(point.x, point.y, m_hView, Standard_True);
    }
}

void CQerdIfcBrowserView::OnLButtonUp(UINT flags, CPoint point)
{
    CQerdIfcBrowserDoc* doc = GetDocument();
    if (flags & (MK_CONTROL | MK_SHIFT)) {
        // A rubber band dragged with Shift (or Ctrl pressed during a drag) ends here too: it
        // does not stay on the screen.
        if (s_rubberBand.drawn) DrawRectangle(m_nPressX, m_nPressY, m_nLastX, m_nLastY, FALSE, 4);
        if (doc) {
            if (flags & MK_CONTROL)
                doc->EraseClicked();
            else
                doc->ToggleClicked();
        }
    } else {
        switch (m_nMouseMode) {
        case kModeSelect:
            if (point.x == m_nPressX && point.y == m_nPressY) {
                m_nLastX = point.x;
                m_nLastY = point.y;
                // What lies under the click is detected now: the last movement over the view
                // may have come before the selectable parts changed (edges only in dimension
                // mode) or before the model moved under a resting pointer.
                if (doc && !doc->GetAISContext().IsNull() && !m_hView.IsNull())
                    doc->GetAISContext()->MoveTo(point.x, point.y, m_hView, Standard_False);
                if (doc) doc->Click();
            } else {
                DrawRectangle(m_nPressX, m_nPressY, m_nLastX, m_nLastY, FALSE, 4);
                m_nLastX = point.x;
                m_nLastY = point.y;
            }
            break;
        case kModeZoomWindow:
            DrawRectangle(m_nPressX, m_nPressY, m_nLastX, m_nLastY, FALSE, 3);
            m_nLastX = point.x;
            m_nLastY = point.y;
            if ((std::abs(point.x - m_nPressX) > 1 || std::abs(point.y - m_nPressY) > 1) && !m_hView.IsNull())
                m_hView->WindowFitAll(m_nPressX, m_nPressY, point.x, point.y);
            m_nMouseMode = kModeSelect;
            break;
        case kModePan:
        case kModeRotate: m_nMouseMode = kModeSelect; break;
        default: break;
        }
    }
    Default();
}

void CQerdIfcBrowserView::OnMButtonDown(UINT flags, CPoint point)
{
    if ((flags & MK_CONTROL) && !m_hView.IsNull()) {
        DegenerateOn();
        m_hView->StartRotation(point.x, point.y, 0.0);
    }
    Default();
}

void CQerdIfcBrowserView::OnMButtonUp(UINT, CPoint) { Default(); }

void CQerdIfcBrowserView::OnRButtonDown(UINT flags, CPoint point)
{
    if (!(flags & MK_CONTROL)) {
        if (CQerdIfcBrowserDoc* doc = GetDocument()) doc->Popup(point.x, point.y, m_hView);
    } else if (!m_hView.IsNull()) {
        DegenerateOn();
        m_hView->StartRotation(point.x, point.y, 0.0);
    }
    Default();
}

BOOL CQerdIfcBrowserView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    if (window.PtInRect(point)) {
        const double factor = delta < 0 ? 0.9 : 1.1;
        CPoint client = point;
        ScreenToClient(&client);
        ZoomAboutPoint(m_nLastX, m_nLastY, static_cast<int>(factor * client.x), static_cast<int>(factor * client.y),
                       client.x, client.y);
        CFormView::OnMouseWheel(flags, delta, point);
        return TRUE;
    }
    if (HWND figure = QerdDocumentPanes().GetFigureWindow()) {
        RECT rect{};
        ::GetWindowRect(figure, &rect);
        if (CRect(rect).PtInRect(point)) {
            return static_cast<BOOL>(::SendMessageW(figure, WM_MOUSEWHEEL,
                                                    MAKEWPARAM(flags, static_cast<WORD>(delta)),
                                                    MAKELPARAM(point.x, point.y)));
        }
    }
    return CFormView::OnMouseWheel(flags, delta, point);
}

void CQerdIfcBrowserView::OnKeyDown(UINT, UINT, UINT) { Default(); }

// ---- Rubber band ---------------------------------------------------------------------------------

void CQerdIfcBrowserView::DrawRectangle(int minX, int minY, int maxX, int maxY, BOOL draw, int style)
{
    COLORREF color = RGB(0, 0, 0);
    int penStyle = PS_SOLID;
    if (!m_pRubberBandPen && style >= 0 && style <= 3) {
        m_pRubberBandPen = std::make_unique<CPen>();
        switch (style) {
        case 0: m_pRubberBandPen->CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); s_rubberBand.rop2 = R2_MERGEPENNOT; break;
        case 1: m_pRubberBandPen->CreatePen(PS_DOT, 1, RGB(0, 0, 0)); s_rubberBand.rop2 = R2_XORPEN; break;
        case 2: m_pRubberBandPen->CreatePen(PS_DASH, 1, RGB(255, 0, 0)); s_rubberBand.rop2 = R2_XORPEN; break;
        default: m_pRubberBandPen->CreatePen(PS_DASH, 1, RGB(0, 0, 0)); s_rubberBand.rop2 = R2_NOTXORPEN; break;
        }
    } else if (style == 4) {
        m_pRubberBandPen.reset();
        s_rubberBand.rop2 = R2_MERGEPENNOT;
    }
    if (m_pRubberBandPen) {
        LOGPEN lp{};
        if (m_pRubberBandPen->GetLogPen(&lp)) {
            color = lp.lopnColor;
            penStyle = static_cast<int>(lp.lopnStyle);
        }
    }

    if (m_hWnd) {
        CClientDC dc(this);
        CPen* old = m_pRubberBandPen ? dc.SelectObject(m_pRubberBandPen.get()) : nullptr;
        dc.SetROP2(s_rubberBand.rop2);
        auto outline = [&dc](const RubberBand& r) {
            dc.MoveTo(r.minX, r.minY);
            dc.LineTo(r.minX, r.maxY);
            dc.LineTo(r.maxX, r.maxY);
            dc.LineTo(r.maxX, r.minY);
            dc.LineTo(r.minX, r.minY);
        };
        if (s_rubberBand.drawn && !draw) {
            outline(s_rubberBand);
            s_rubberBand.drawn = false;
        }
        s_rubberBand.minX = std::min(minX, maxX);
        s_rubberBand.minY = std::min(minY, maxY);
        s_rubberBand.maxX = std::max(minX, maxX);
        s_rubberBand.maxY = std::max(minY, maxY);
        if (draw) {
            outline(s_rubberBand);
            s_rubberBand.drawn = true;
        }
        if (old) dc.SelectObject(old);
    }

    if (m_pOverlay) {
        if (s_rubberBand.drawn)
            m_pOverlay->Show(s_rubberBand.minX, s_rubberBand.minY, s_rubberBand.maxX, s_rubberBand.maxY, color,
                             penStyle);
        else
            m_pOverlay->Hide();
    }
}
