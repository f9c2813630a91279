#include "zorvdrawview.h"

#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbundoedit.h"

#include "zorvdrawdoc.h"
#include "zorvdrawformat.h"
#include "zorvdrawprint.h"
#include "zorvdrawresources.h"

#include "mfcui/cframewnd.h"
#include "mfcui/cwinapp.h"
#include "mfcui/zorvmodal.h"
#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdrawframes.h"
#include "zorvdb/zorvdbdatabase.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CZorvDrawView, CView)

BEGIN_MESSAGE_MAP(CZorvDrawView, CView)
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_COMMAND(ID_EDIT_UNDO, &CZorvDrawView::OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, &CZorvDrawView::OnEditRedo)
    ON_COMMAND(ID_VIEW_ZOOM_EXTENTS, &CZorvDrawView::OnZoomExtents)
    ON_COMMAND(ID_VIEW_ZOOM_WINDOW, &CZorvDrawView::OnZoomWindow)
    ON_COMMAND(ID_VIEW_ZOOM_PREVIOUS, &CZorvDrawView::OnZoomPrevious)
    ON_COMMAND(ID_VIEW_ZOOM_IN, &CZorvDrawView::OnZoomIn)
    ON_COMMAND(ID_VIEW_ZOOM_OUT, &CZorvDrawView::OnZoomOut)
    ON_COMMAND(ID_VIEW_GRID, &CZorvDrawView::OnGrid)
    ON_COMMAND(ID_FILE_PRINT_PDF, &CZorvDrawView::OnPrintPdf)
    ON_COMMAND_RANGE(ZorvDb::kCmdLine, ZorvDb::kCmdPolylineEdit, &CZorvDrawView::OnLibraryCommand)
    ON_COMMAND_RANGE(ID_DRAW_FIRST, ID_DRAW_LAST, &CZorvDrawView::OnDrawCommand)
    ON_COMMAND_RANGE(ID_FORMAT_LAYER, ID_FORMAT_LINEWIDTH, &CZorvDrawView::OnFormatCommand)
    ON_COMMAND_RANGE(ID_FORMAT_TEXTSTYLE, ID_FORMAT_TEXTSTYLE, &CZorvDrawView::OnFormatCommand)
    ON_COMMAND_RANGE(ID_ZORV_LAYERPROP_LAYERS, ID_ZORV_LAYERPROP_LAYERS, &CZorvDrawView::OnFormatCommand)
    ON_MESSAGE(81, &CZorvDrawView::OnPropertyChanged)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DRAW_FIRST, ID_DRAW_LAST, &CZorvDrawView::OnUpdateDrawCommand)
    ON_COMMAND_RANGE(ID_DRAW_DIM_FIRST, ID_DRAW_DIM_LAST, &CZorvDrawView::OnDimensionCommand)
    ON_COMMAND(ID_DRAW_LINE_CONTINUE, &CZorvDrawView::OnLineContinue)
    ON_COMMAND(ID_DRAW_ARC_CONTINUE, &CZorvDrawView::OnArcContinue)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DRAW_DIM_FIRST, ID_DRAW_DIM_LAST, &CZorvDrawView::OnUpdateDimensionCommand)
    ON_COMMAND(ID_ZORV_STATUS_GRID, &CZorvDrawView::OnStatusGrid)
    ON_COMMAND(ID_ZORV_STATUS_SNAP, &CZorvDrawView::OnStatusSnap)
    ON_COMMAND(ID_ZORV_STATUS_ORTHO, &CZorvDrawView::OnStatusOrtho)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_SETCURSOR()
    ON_MESSAGE(ZORV_WM_TRACK_MOUSE, &CZorvDrawView::OnTrackMouse)
    ON_MESSAGE(WM_MOUSELEAVE, &CZorvDrawView::OnMouseLeave)
    ON_MESSAGE(WM_IME_COMPOSITION, &CZorvDrawView::OnImeComposition)
END_MESSAGE_MAP()

CZorvDrawView::~CZorvDrawView() = default;

CZorvDrawDoc* CZorvDrawView::GetDocument() const { return dynamic_cast<CZorvDrawDoc*>(m_pDocument); }

CZorvDbDatabase* CZorvDrawView::Database() const
{
    CZorvDrawDoc* doc = GetDocument();
    return doc ? doc->Database() : nullptr;
}

CZorvDbDisplayTableRecord* CZorvDrawView::Record() const
{
    CZorvDbDatabase* db = Database();
    return db ? db->displayTable()->getCurrentRecord() : nullptr;
}

void CZorvDrawView::OnInitialUpdate()
{
    if (!m_dc) m_dc = std::make_unique<CClientDC>(this);
    if (!m_coordText.m_hWnd) m_coordText.Create(nullptr, L"", 0, CRect(0, 0, 0, 0), this, 0);
    CZorvDbDatabase* db = Database();
    CZorvDbDisplayTableRecord* rec = Record();
    if (!db || !rec) return;
    // The host's part of the contract: the current database, the view's device context, the
    // record bound to this view and the command handler given its database.
    _gpDatabase = db;
    db->setViewDC(m_dc.get());
    rec->setView(this, m_dc.get());
    if (db->commandHandler()) db->commandHandler()->SetDatabase(db);
    BindCommandHandler();
    ZoomExtents();
    m_fitOnSize = true;
}

void CZorvDrawView::OnActivateView(BOOL activate, CView* activateView, CView* deactivateView)
{
    CView::OnActivateView(activate, activateView, deactivateView);
    CZorvDbDatabase* db = Database();
    if (!activate || !db || !m_dc) return;
    if (auto* frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd())) frame->ShowDrawingProperties(db);
}

CZorvCommandHandler* CZorvDrawView::Handler() const
{
    CZorvDbDatabase* db = Database();
    return db ? dynamic_cast<CZorvCommandHandler*>(db->commandHandler()) : nullptr;
}

void CZorvDrawView::BindCommandHandler()
{
    CZorvCommandHandler* h = Handler();
    if (!h) return;
    h->SetDatabase(Database());
    h->SetDispWindow(this);
    if (auto* frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd()))
        h->setMsgWindow(frame->HistoryWindow(), frame->CommandEdit());
    h->SetCrossCursor(::LoadCursorW(nullptr, IDC_CROSS));
    h->SetSelCursor(::LoadCursorW(nullptr, IDC_ARROW));
    ShowSettingsOnStatusBar();
    if (auto* frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd())) frame->ShowDrawingProperties(Database());
}

void CZorvDrawView::RunLibraryCommand(unsigned long id)
{
    // The dimension command makes the kind last chosen in the Dimension submenu.
    if (id == ZorvDb::kCmdDim) {
        unsigned long kind = m_dimensionKind;
        RunLibraryCommandWith(id, kind);
        return;
    }
    unsigned long option = CommandOption(id);
    RunLibraryCommandWith(id, option);
    m_commandOptions[id] = option;
}

unsigned long CZorvDrawView::CommandOption(unsigned long id) const
{
    const auto it = m_commandOptions.find(id);
    return it == m_commandOptions.end() ? 0 : it->second;
}

void CZorvDrawView::RunLibraryCommandWith(unsigned long id, unsigned long& option)
{
    CZorvCommandHandler* h = Handler();
    CZorvDbDatabase* db = Database();
    if (!h || !db || h->IsInputActive()) return;
    // The window the command runs on is this view, whichever view was bound last.
    _gpDatabase = db;
    BindCommandHandler();
    // The loops read keys from the queue: typing goes to the view while a command runs (the
    // view echoes it into the command window).
    SetFocus();
    CZorvUndoHandler* undo = UndoHandler();
    const std::size_t steps = undo ? undo->UndoList().size() : 0;
    CZorvDbEntity* entity = h->DoCommand(static_cast<ZorvDb::CommandID>(id), option);
    // The command's last line goes to the history: the edit is empty for the next command.
    if (!h->MessageText().IsEmpty()) h->setMsg();
    // An editing command returns an entity of the drawing, or nothing: it recorded its own
    // changes. The library records no undo for a created entity: the host does, so that Undo
    // erases it. The drawing changed when an entity was added or a step recorded (the polyline
    // edit returns its polyline also when it was left with Esc, which changes nothing).
    const bool added = entity && !entity->IsDbEntity();
    if (added) ZorvDbAddEntityWithUndo(*db, entity, false);
    if (added || (undo && undo->UndoList().size() != steps))
        if (CZorvDrawDoc* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
    // Every command ends with the drawing drawn anew from the database, so that what it erased,
    // moved or highlighted while it ran leaves no trace on the view.
    Redraw();
}

CZorvUndoHandler* CZorvDrawView::UndoHandler() const
{
    CZorvDbDatabase* db = Database();
    return db ? dynamic_cast<CZorvUndoHandler*>(db->undoHandler()) : nullptr;
}

bool CZorvDrawView::UndoStep()
{
    CZorvUndoHandler* u = UndoHandler();
    CZorvCommandHandler* h = Handler();
    if (!u || (h && h->IsInputActive())) return false;
    _gpDatabase = Database();
    // Grips of entities the step changes would be stale: the selection is dropped first.
    if (h) h->ClearTracker(false);
    u->m_pWnd = this;
    const bool done = u->Undo();
    if (done) Redraw();
    return done;
}

bool CZorvDrawView::RedoStep()
{
    CZorvUndoHandler* u = UndoHandler();
    CZorvCommandHandler* h = Handler();
    if (!u || (h && h->IsInputActive())) return false;
    _gpDatabase = Database();
    if (h) h->ClearTracker(false);
    u->m_pWnd = this;
    const bool done = u->Redo();
    if (done) Redraw();
    return done;
}

void CZorvDrawView::OnEditUndo() { UndoStep(); }
void CZorvDrawView::OnEditRedo() { RedoStep(); }

bool CZorvDrawView::ForwardCommandKey(UINT key)
{
    CZorvCommandHandler* h = Handler();
    if (!h || h->IsInputActive()) return false;
    if (key == VK_ESCAPE) {
        // Esc between commands drops the grip selection and leaves no stale grip on the screen.
        h->ClearTracker(false);
        Redraw();
    }
    h->onKeyDown(key, 0, 0);
    return true;
}

void CZorvDrawView::OnLibraryCommand(UINT id) { RunLibraryCommand(id); }

void CZorvDrawView::OnDrawCommand(UINT id)
{
    // A menu pick goes through the command line, so the history shows it and Enter repeats it.
    if (CZorvCommandHandler* h = Handler(); h && !h->IsInputActive()) h->RunCommand(id - ID_DRAW_BASE);
}

void CZorvDrawView::OnUpdateDrawCommand(CCmdUI* ui)
{
    ui->Enable(CZorvCommandHandler::HasCommand(ui->m_nID - ID_DRAW_BASE));
}

void CZorvDrawView::OnDimensionCommand(UINT id)
{
    CZorvCommandHandler* h = Handler();
    if (!h || h->IsInputActive()) return;
    m_dimensionKind = id - ID_DRAW_DIM_BASE;
    h->RunCommand(ZorvDb::kCmdDim);
}

void CZorvDrawView::OnLineContinue()
{
    // A line from where the last one ended.
    unsigned long option = 1;
    RunLibraryCommandWith(ZorvDb::kCmdLine, option);
}

void CZorvDrawView::OnArcContinue()
{
    // An arc tangent to what was drawn last; with nothing to go on from, the arc asks as usual
    // and keeps the way the user then chose.
    unsigned long option = 400;
    RunLibraryCommandWith(ZorvDb::kCmdArc, option);
    if (option != 400) m_commandOptions[ZorvDb::kCmdArc] = option;
}

void CZorvDrawView::OnUpdateDimensionCommand(CCmdUI* ui) { ui->Enable(CZorvCommandHandler::HasCommand(ZorvDb::kCmdDim)); }

void CZorvDrawView::ShowSettingsOnStatusBar()
{
    auto* frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd());
    CZorvDbDatabase* db = Database();
    if (!frame || !db) return;
    frame->StatusBar().SetCheck(ID_ZORV_STATUS_GRID, db->settings().gridShown != 0);
    frame->StatusBar().SetCheck(ID_ZORV_STATUS_SNAP, db->settings().gridSnap != 0);
    frame->StatusBar().SetCheck(ID_ZORV_STATUS_ORTHO, db->settings().orthogonal != 0);
}

void CZorvDrawView::OnStatusGrid()
{
    OnGrid();
    ShowSettingsOnStatusBar();
}

void CZorvDrawView::OnStatusSnap()
{
    if (CZorvDbDatabase* db = Database()) db->settings().gridSnap = db->settings().gridSnap ? 0 : 1;
    ShowSettingsOnStatusBar();
}

void CZorvDrawView::OnStatusOrtho()
{
    if (CZorvDbDatabase* db = Database()) db->settings().orthogonal = db->settings().orthogonal ? 0 : 1;
    ShowSettingsOnStatusBar();
}

void CZorvDrawView::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // Typing in the view shows in the command window's line.
    if (auto* frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd()))
        if (CEditCmd* edit = frame->CommandEdit()) edit->onMyChar(ch, repeat, flags);
}

void CZorvDrawView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE) {
        // The key is the command line's, not a character of it: the character its translation
        // queued goes, so that the prompt of a command it starts does not get it.
        if (CZorvCommandHandler* h = Handler(); h && !h->IsInputActive()) {
            MSG typed;
            ::PeekMessageW(&typed, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE);
        }
        ForwardCommandKey(key);
        return;
    }
    CView::OnKeyDown(key, repeat, flags);
}

BOOL CZorvDrawView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (CZorvCommandHandler* h = Handler(); h && h->SetTrackerCursor(this, hitTest) >= 0) return TRUE;
    return CView::OnSetCursor(wnd, hitTest, message);
}

LRESULT CZorvDrawView::OnTrackMouse(WPARAM wParam, LPARAM lParam)
{
    // The read-out, grid snap and ortho of a point a loop follows.
    CZorvDbDatabase* db = Database();
    if (!db) return 0;
    db->SetCoordinate(this, &m_coordText, wParam, lParam);
    ShowCoordinates();
    return 0;
}

void CZorvDrawView::ShowCoordinates()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame) return;
    // A loop holding the mouse hears of it wherever the pointer goes (to the command line, to
    // type): the status bar tells a point of the drawing only while the pointer is over it.
    POINT at{};
    RECT client{};
    ::GetCursorPos(&at);
    ::ScreenToClient(m_hWnd, &at);
    GetClientRect(&client);
    if (!CRect(client).PtInRect(at)) {
        HideCoordinates();
        return;
    }
    frame->SetMessageText(CStringA(CStringW(CoordinateText().c_str())).GetString());
    m_coordinatesShown = true;
    // The status bar is cleared when the pointer leaves the view.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
}

void CZorvDrawView::HideCoordinates()
{
    if (!m_coordinatesShown) return;
    m_coordinatesShown = false;
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) frame->ShowIdleMessage();
}

LRESULT CZorvDrawView::OnMouseLeave(WPARAM, LPARAM)
{
    HideCoordinates();
    return 0;
}

LRESULT CZorvDrawView::OnImeComposition(WPARAM wParam, LPARAM lParam)
{
    if (CZorvCommandHandler* h = Handler()) h->OnComposition(wParam, lParam);
    return 0;
}

void CZorvDrawView::OnUpdate(CView*, LPARAM, CObject*)
{
    if (m_dc) Redraw();
}

void CZorvDrawView::OnDraw(CDC*)
{
    // The record paints on the view's own device context (the back buffer is copied there).
    if (CZorvDbDisplayTableRecord* rec = Record(); rec && m_dc) {
        rec->Draw(m_dc.get());
        m_fitOnSize = false;
    }
}

void CZorvDrawView::Redraw()
{
    CZorvDbDisplayTableRecord* rec = Record();
    if (!rec || !m_dc) return;
    rec->MakeUpDisplayWindow(m_dc.get());
    rec->Draw(m_dc.get());
}

void CZorvDrawView::ZoomExtents()
{
    CZorvDbDisplayTableRecord* rec = Record();
    if (!rec) return;
    rec->ZoomExt();
    Redraw();
}

void CZorvDrawView::ZoomWindowBetween(CPoint a, CPoint b)
{
    CZorvDbDisplayTableRecord* rec = Record();
    if (!rec || !m_dc) return;
    const CZorvGePoint2d p = rec->GetLogicalPoint(a);
    const CZorvGePoint2d q = rec->GetLogicalPoint(b);
    CRect r(ZorvDbToLong(std::min(p.x, q.x) * _dDispScale), ZorvDbToLong(std::min(p.y, q.y) * _dDispScale),
            ZorvDbToLong(std::max(p.x, q.x) * _dDispScale), ZorvDbToLong(std::max(p.y, q.y) * _dDispScale));
    rec->ZoomWindow(m_dc.get(), r);
}

void CZorvDrawView::PanBy(int dx, int dy)
{
    CZorvDbDisplayTableRecord* rec = Record();
    if (!rec || !m_dc) return;
    // Dragging right shows what lies left: the window moves against the drag (logical y is up).
    rec->RealPanWindow(m_dc.get(), ZorvDbToLong(-dx * rec->scaleX()), ZorvDbToLong(dy * rec->scaleY()));
}

std::wstring CZorvDrawView::CoordinateText() const
{
    CStringW text;
    if (m_coordText.m_hWnd) m_coordText.GetWindowText(text);
    return std::wstring(text.GetString());
}

void CZorvDrawView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    CZorvDbDisplayTableRecord* rec = Record();
    if (!rec || !m_dc || cx <= 0 || cy <= 0) return;
    rec->Onsize(cx, cy);
    Redraw();
    // Fitted once the record has taken the new size (a resize on its own keeps the scale).
    if (m_fitOnSize)
        ZoomExtents();
}

BOOL CZorvDrawView::OnMouseWheel(UINT, short delta, CPoint screenPoint)
{
    CZorvDbDisplayTableRecord* rec = Record();
    CZorvDbDatabase* db = Database();
    if (!rec || !db || !m_dc || delta == 0) return TRUE;
    POINT p{screenPoint.x, screenPoint.y};
    ::ScreenToClient(m_hWnd, &p);
    const double step = db->settings().zoomStep;
    rec->ScaleUpDown(m_dc.get(), CPoint(p.x, p.y), delta > 0 ? 1 - step : 1 + step);
    return TRUE;
}

void CZorvDrawView::OnMouseMove(UINT, CPoint point)
{
    if (m_panning) {
        PanBy(point.x - m_anchor.x, point.y - m_anchor.y);
        m_anchor = point;
    }
    CZorvDbDatabase* db = Database();
    if (!db || !Record()) return;
    CPoint cursor = point;
    db->SetCoordinate(this, &m_coordText, reinterpret_cast<WPARAM>(&cursor), 0);
    ShowCoordinates();
}

void CZorvDrawView::OnLButtonDown(UINT, CPoint point)
{
    if (!m_zoomWindowMode) {
        // Grips first; otherwise a click on an entity selects it for grip editing.
        CZorvCommandHandler* h = Handler();
        CZorvDbDisplayTableRecord* rec = Record();
        if (!h || !rec) return;
        const std::size_t before = h->TrackerCount();
        h->TrackTracker(this, point);
        CZorvDbObjectId id;
        if (h->TrackerCount() == before && rec->selectEntity(point, id))
            if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject())) h->DoDragEntity(e, point);
        return;
    }
    m_dragging = true;
    m_anchor = point;
    ::SetCapture(m_hWnd);
}

void CZorvDrawView::OnLButtonUp(UINT, CPoint point)
{
    if (!m_dragging) return;
    m_dragging = false;
    m_zoomWindowMode = false;
    ::ReleaseCapture();
    ZoomWindowBetween(m_anchor, point);
}

void CZorvDrawView::OnRButtonDown(UINT flags, CPoint point)
{
    if (!OpenEntityMenu(point)) CView::OnRButtonDown(flags, point);
}

bool CZorvDrawView::OpenEntityMenu(CPoint point)
{
    CZorvCommandHandler* h = Handler();
    CZorvDbDatabase* db = Database();
    if (!h || !db || h->IsInputActive() || m_zoomWindowMode || m_panning) return false;
    CZorvDbEntityTracker* tracker = h->TrackerAt(point);
    if (!tracker) return false;
    _gpDatabase = db;
    BindCommandHandler();
    CZorvUndoHandler* undo = UndoHandler();
    const std::size_t steps = undo ? undo->UndoList().size() : 0;
    const int result = tracker->TrackMenu(this, point);
    // The entity left the selection (unselected, erased, exploded or replaced): its grips go.
    if (result == -1) h->RemoveTracker(tracker);
    // A polyline join erases the polylines it takes in: selected ones lose their grips too.
    std::set<CZorvDbEntity*> selected;
    h->GetSelectedEntity(selected);
    for (CZorvDbEntity* e : selected)
        if (e->isErased()) h->RemoveTrackerOf(e);
    if (undo && undo->UndoList().size() != steps)
        if (CZorvDrawDoc* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
    Redraw();
    return true;
}

void CZorvDrawView::OnMButtonDown(UINT, CPoint point)
{
    m_panning = true;
    m_anchor = point;
    ::SetCapture(m_hWnd);
}

void CZorvDrawView::OnMButtonUp(UINT, CPoint point)
{
    if (!m_panning) return;
    PanBy(point.x - m_anchor.x, point.y - m_anchor.y);
    m_panning = false;
    ::ReleaseCapture();
}

void CZorvDrawView::OnZoomExtents() { ZoomExtents(); }
void CZorvDrawView::OnZoomWindow() { m_zoomWindowMode = true; }

void CZorvDrawView::OnZoomPrevious()
{
    if (CZorvDbDisplayTableRecord* rec = Record(); rec && m_dc) rec->ZoomPrev(m_dc.get());
}

void CZorvDrawView::OnZoomIn()
{
    if (CZorvDbDisplayTableRecord* rec = Record(); rec && m_dc) rec->ZoomIn(m_dc.get());
}

void CZorvDrawView::OnZoomOut()
{
    if (CZorvDbDisplayTableRecord* rec = Record(); rec && m_dc) rec->ZoomOut(m_dc.get());
}

void CZorvDrawView::OnGrid()
{
    if (CZorvDbDatabase* db = Database()) {
        db->settings().gridShown = db->settings().gridShown ? 0 : 1;
        Redraw();
    }
}

void CZorvDrawView::OnPrintPdf()
{
    ZorvFileDialogRequest request;
    request.open = false;
    // Titled for what it does, as the menu names it (a save dialog without a title says "Save As").
    request.title = "Print to PDF";
    request.filter = "PDF (*.pdf)|*.pdf||";
    request.defaultExt = "pdf";
    request.initialName = ZorvDrawDefaultPdfPath(GetDocument());
    std::string path;
    if (!CZorvModal::FileDialog(request, path)) return;
    if (!PrintToPdf(path)) AfxMessageBox(("The PDF file could not be written: " + path).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

bool CZorvDrawView::PrintToPdf(const std::string& path)
{
    CZorvDbDisplayTableRecord* rec = Record();
    if (!rec || path.empty()) return false;
    // The page borrows the record: the view's window comes back afterwards.
    const CRect viewWindow = rec->logicalWindow();
    const bool done = ZorvDrawPrintToPdf(*rec, path);
    rec->setLogicalWindow(viewWindow);
    Redraw();
    return done;
}

void CZorvDrawView::PostNcDestroy()
{
    if (CZorvDbDatabase* db = Database()) {
        if (CZorvDbDisplayTableRecord* rec = Record()) rec->setView(nullptr, nullptr);
        if (db->viewDC() == m_dc.get()) db->setViewDC(nullptr);
        // The back buffer was made on this view's context.
        db->setBuffDC(nullptr);
    }
    m_dc.reset();
    CView::PostNcDestroy();
}

void CZorvDrawView::OnFormatCommand(UINT id)
{
    if (ZorvDrawRunFormatCommand(id, Database(), this)) Redraw();
    if (auto* frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd())) frame->ShowDrawingProperties(Database());
}

LRESULT CZorvDrawView::OnPropertyChanged(WPARAM what, LPARAM value)
{
    ZorvDrawApplyPropertyPick(Database(), what, value);
    if (auto* frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd()); frame && Database())
        frame->LayerBar().nonSelectedEntity(Database());
    return 0;
}
