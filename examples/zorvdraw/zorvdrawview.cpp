#include "zorvdrawview.h"

#include "zorvdrawdoc.h"
#include "zorvdrawresources.h"

#include "gdi/zorvprinterdc.h"
#include "mfcui/cframewnd.h"
#include "mfcui/cwinapp.h"
#include "mfcui/zorvmodal.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// An A4 page at 150 dots per inch with a 5 mm unprintable margin.
constexpr int kPaperWidthMm = 210;
constexpr int kPaperHeightMm = 297;
constexpr int kPageDpi = 150;
constexpr int kMarginMm = 5;

} // namespace

IMPLEMENT_DYNCREATE(CZorvDrawView, CView)

BEGIN_MESSAGE_MAP(CZorvDrawView, CView)
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_COMMAND(ID_VIEW_ZOOM_EXTENTS, &CZorvDrawView::OnZoomExtents)
    ON_COMMAND(ID_VIEW_ZOOM_WINDOW, &CZorvDrawView::OnZoomWindow)
    ON_COMMAND(ID_VIEW_ZOOM_PREVIOUS, &CZorvDrawView::OnZoomPrevious)
    ON_COMMAND(ID_VIEW_ZOOM_IN, &CZorvDrawView::OnZoomIn)
    ON_COMMAND(ID_VIEW_ZOOM_OUT, &CZorvDrawView::OnZoomOut)
    ON_COMMAND(ID_VIEW_GRID, &CZorvDrawView::OnGrid)
    ON_COMMAND(ID_FILE_PRINT_PDF, &CZorvDrawView::OnPrintPdf)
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
    ZoomExtents();
}

void CZorvDrawView::OnUpdate(CView*, LPARAM, CObject*)
{
    if (m_dc) Redraw();
}

void CZorvDrawView::OnDraw(CDC*)
{
    // The record paints on the view's own device context (the back buffer is copied there).
    if (CZorvDbDisplayTableRecord* rec = Record(); rec && m_dc) rec->Draw(m_dc.get());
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
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        frame->SetMessageText(CStringA(CStringW(CoordinateText().c_str())).GetString());
}

void CZorvDrawView::OnLButtonDown(UINT, CPoint point)
{
    if (!m_zoomWindowMode) return;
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
    request.filter = "PDF (*.pdf)|*.pdf||";
    request.defaultExt = "pdf";
    request.initialName = GetDocument() ? std::string(GetDocument()->GetTitle().GetString()) + ".pdf" : "drawing.pdf";
    std::string path;
    if (!CZorvModal::FileDialog(request, path)) return;
    if (!PrintToPdf(path)) AfxMessageBox(("The PDF file could not be written: " + path).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

bool CZorvDrawView::PrintToPdf(const std::string& path)
{
    CZorvDbDisplayTableRecord* rec = Record();
    if (!rec || path.empty()) return false;
    HDC page = ZorvCreatePrinterDC(kPaperWidthMm, kPaperHeightMm, kPageDpi, kMarginMm);
    if (!page) return false;
    // The page borrows the record: the view's window comes back afterwards.
    const CRect viewWindow = rec->logicalWindow();
    QImage image;
    {
        CDC printer;
        printer.Attach(page);
        rec->MakeUpDisplayWindow(&printer);
        rec->Draw(&printer);
        if (QImage* drawn = ZorvPrinterPage(page)) image = drawn->copy();
        printer.Detach();
    }
    ::DeleteDC(page);
    rec->setLogicalWindow(viewWindow);
    Redraw();
    if (image.isNull()) return false;
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(kPageDpi);
    writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    painter.drawImage(QPoint(0, 0), image);
    return painter.end();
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
