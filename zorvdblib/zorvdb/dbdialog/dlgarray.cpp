/*
 * Runs the array dialog from the choice of entities to the adding of their copies. Edits and picks
 * on the two pages end in updatePreview, which reads the page in front into its members and
 * invalidates the preview; the static's paint then comes back to DrawPreview, so the sketch works
 * from the same fields as MakeCopies. The pages are made in OnInitDialog, so code that can run
 * earlier tests their pointers. OK and Cancel hide the window instead of ending it, which leaves
 * the values and the selection in place.
 */
#include "zorvdb/dbdialog/dlgarray.h"

#include "mfcui/ctlmsgmap.h"
#include "mfcui/ddx.h"
#include "mfcui/zorvmodal.h"
#include "mfcwnd/gdiobject.h"
#include "mfcwnd/wndmsgmap.h"
#include "win/commctrl.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/gemath/zorvge.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using ZorvGe::kPi;

// Turns p about m and rounds to whole pixels. With y growing downward a positive angle goes
// clockwise on the screen: (30, 0) about (0, 0) by 90 degrees gives (0, 30), which lies below the
// centre.
CPoint Turn(CPoint p, CPoint m, double degrees)
{
    const double a = degrees * kPi / 180.0;
    const double dx = p.x - m.x, dy = p.y - m.y;
    return CPoint(m.x + static_cast<int>(std::lround(dx * std::cos(a) - dy * std::sin(a))),
                  m.y + static_cast<int>(std::lround(dx * std::sin(a) + dy * std::cos(a))));
}

void Outline(CDC& dc, const CPoint (&c)[4])
{
    dc.MoveTo(c[0].x, c[0].y);
    for (int i = 1; i < 4; ++i) dc.LineTo(c[i].x, c[i].y);
    dc.LineTo(c[0].x, c[0].y);
}

void Box(CPoint p, int hx, int hy, CPoint (&c)[4])
{
    // The corners go round the box in order, as Outline joins neighbours. hx and hy are half
    // sizes, so 5 and 2 span 10 by 4 pixels.
    c[0] = CPoint(p.x - hx, p.y - hy);
    c[1] = CPoint(p.x + hx, p.y - hy);
    c[2] = CPoint(p.x + hx, p.y + hy);
    c[3] = CPoint(p.x - hx, p.y + hy);
}

} // namespace

BEGIN_MESSAGE_MAP(CArrayPreview, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CArrayPreview::OnPaint()
{
    // The paint DC is made even without an owner, because it validates the update region;
    // otherwise WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    if (m_owner) m_owner->DrawPreview(dc, r);
}

BEGIN_MESSAGE_MAP(CDlgArray, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_ZORV_ARRAY_TAB, &CDlgArray::OnTcnSelchangeTabArray)
    ON_BN_CLICKED(IDC_ZORV_ARRAY_SELENT, &CDlgArray::OnBnClickedBtnSelent)
    ON_BN_CLICKED(IDOK, &CDlgArray::OnBnClickedOk)
    ON_BN_CLICKED(IDCANCEL, &CDlgArray::OnBnClickedCancel)
END_MESSAGE_MAP()

CDlgArray::CDlgArray(CWnd* parent) : CDialog(IDD_ZORV_ARRAY, parent)
{
    ZorvDbRegisterArrayResources();
    m_preview.m_owner = this;
}

CDlgArray::~CDlgArray()
{
    // Each page's window is destroyed while its object still exists, and the dialog's own window
    // goes last, as it is their parent.
    if (m_pRec && m_pRec->m_hWnd) m_pRec->DestroyWindow();
    if (m_pPolar && m_pPolar->m_hWnd) m_pPolar->DestroyWindow();
    delete m_pRec;
    delete m_pPolar;
    if (m_hWnd) DestroyWindow();
}

void CDlgArray::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZORV_ARRAY_TAB, m_tab);
    DDX_Control(dx, IDC_ZORV_ARRAY_PREVIEW, m_preview);
    DDX_Text(dx, IDC_ZORV_ARRAY_COUNT, m_strCount);
}

BOOL CDlgArray::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_tab and m_preview to their windows; the
    // tab calls below depend on that.
    CDialog::OnInitDialog();
    m_pRec = new CDlgArrayRec(this);
    m_pPolar = new CDlgArrayPolar(this);
    m_pRec->m_owner = this;
    m_pPolar->m_owner = this;
    m_pRec->Create(IDD_ZORV_ARRAY_REC, this);
    m_pPolar->Create(IDD_ZORV_ARRAY_POLAR, this);
    for (CDialog* page : {static_cast<CDialog*>(m_pRec), static_cast<CDialog*>(m_pPolar)}) {
        CRect r;
        page->GetClientRect(&r);
        page->MoveWindow(14, 34, r.Width() - 1, r.Height() - 3);
    }
    m_tab.InsertItem(0, L"Rectangular");
    m_tab.InsertItem(1, L"Polar");
    SelectTab(0);
    return TRUE;
}

// The pages are reached only once OnInitDialog has made them, and that method does not pass the
// handler on, so this is to be called after the dialog's window is created.
void CDlgArray::SetCommandHandler(CZorvCommandHandler* handler)
{
    m_handler = handler;
    if (m_pRec) m_pRec->m_handler = handler;
    if (m_pPolar) m_pPolar->m_handler = handler;
}

int CDlgArray::CurrentTab() const { return m_currentTab; }

void CDlgArray::SelectTab(int tab)
{
    // Anything but 1 counts as the rectangular tab, including the -1 that GetCurSel gives without
    // a selection. SetCurSel sends no TCN_SELCHANGE, so the call below does not come back here.
    m_currentTab = tab == 1 ? 1 : 0;
    if (m_tab.m_hWnd && m_tab.GetCurSel() != m_currentTab) m_tab.SetCurSel(m_currentTab);
    if (m_pRec) m_pRec->ShowWindow(m_currentTab == 0 ? SW_SHOW : SW_HIDE);
    if (m_pPolar) m_pPolar->ShowWindow(m_currentTab == 1 ? SW_SHOW : SW_HIDE);
    updatePreview();
}

void CDlgArray::OnTcnSelchangeTabArray(NMHDR*, LRESULT* result)
{
    SelectTab(m_tab.GetCurSel());
    if (result) *result = 0;
}

void CDlgArray::updatePreview()
{
    // Only the page in front is read. Its edits overwrite its members, so a value set in code must
    // be written to the edits first or it is lost here.
    if (CurrentTab() == 1) {
        if (m_pPolar && m_pPolar->m_hWnd) m_pPolar->UpdateData(TRUE);
    } else if (m_pRec && m_pRec->m_hWnd) {
        m_pRec->UpdateData(TRUE);
    }
    if (m_preview.m_hWnd) m_preview.Invalidate(TRUE);
}

BOOL CDlgArray::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (AfxMessageBox(L"Exit now?", MB_YESNO) == IDYES) OnCancel();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDlgArray::BeginPick()
{
    m_picking = true;
    ShowWindow(SW_HIDE);
}

void CDlgArray::EndPick()
{
    m_picking = false;
    // The pick's prompt line goes to the history: the command line is empty again.
    if (m_handler && !m_handler->MessageText().IsEmpty()) m_handler->setMsg();
    updatePreview();
    ShowWindow(SW_SHOW);
}

void CDlgArray::OnBnClickedBtnSelent()
{
    // The old selection is dropped before the new pick, so a pick that gives nothing leaves an
    // empty set, and MakeCopies then returns 0.
    m_selection.clear();
    UpdateData(TRUE);
    BeginPick();
    if (m_handler) {
        if (m_handler->TrackerCount() > 0) {
            m_handler->GetSelectedEntity(m_selection);
            m_handler->ClearTracker(false);
        } else {
            m_handler->GetEntities(ZorvDb::kPromptSelectEntities, &m_selection);
        }
    }
    if (!m_selection.empty()) {
        m_strCount.Format(L"%d Entities Selected.", static_cast<int>(m_selection.size()));
        UpdateData(FALSE);
    }
    EndPick();
}

void CDlgArray::OnOK() { ShowWindow(SW_HIDE); }

void CDlgArray::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgArray::OnBnClickedCancel() { OnCancel(); }

void CDlgArray::OnBnClickedOk()
{
    UpdateData(TRUE);
    if (m_pRec) m_pRec->UpdateData(TRUE);
    if (m_pPolar) m_pPolar->UpdateData(TRUE);
    // -1 means refused with a message, so the dialog stays for a correction. 0, as when nothing is
    // selected, still hides it.
    if (MakeCopies() < 0) return;
    if (CWnd* parent = GetParent()) parent->Invalidate(TRUE);
    OnOK();
}

void CDlgArray::MoveEntity(CZorvGeVector2d v, CZorvDbEntity* e)
{
    if (!e) return;
    e->TranslateBy(v);
    e->setGripPoints();
}

void CDlgArray::RotateEntity(double angle, CZorvGePoint2d centre, CZorvDbEntity* e)
{
    if (!e) return;
    e->RotateBy(angle, centre);
    e->setGripPoints();
}

// Gives the point that stands for the whole selection when copies move without turning. It is the
// first grip of the set's first entity, which is first by pointer value, not by picking order.
CZorvGePoint2d CDlgArray::ReferencePoint(const CZorvGePoint2d& centre) const
{
    if (m_selection.empty()) return centre;
    std::vector<CZorvGePoint2d>* grips = nullptr;
    CZorvDbEntity* first = *m_selection.begin();
    if (!first || !first->getGripPointVec(grips) || !grips || grips->empty()) {
        // A first failure may just mean the grips were not set yet, so they are set once and asked
        // for again; if that fails too, the centre serves.
        if (first) first->setGripPoints();
        grips = nullptr;
        if (!first || !first->getGripPointVec(grips) || !grips || grips->empty()) return centre;
    }
    return grips->front();
}

long CDlgArray::MakeCopies()
{
    if (m_selection.empty() || !m_handler || !m_handler->database()) return 0;
    CZorvDbDatabase* db = m_handler->database();
    const long n = static_cast<long>(m_selection.size());
    // Each offset of the array: a move, or a rotation about the centre.
    struct Place {
        CZorvGeVector2d move;
        double angle = 0.0;
        bool rotate = false;
    };
    std::vector<Place> places;
    CZorvGePoint2d centre;
    if (CurrentTab() == 1 && m_pPolar) {
        int count = 0;
        double step = 0.0;
        if (!ZorvPolarArrayLayout(m_pPolar->Method(), m_pPolar->m_nItems, m_pPolar->m_nFill, m_pPolar->m_nBetween,
                                  count, step)) {
            ZorvDbHost::MessageBox(L"The polar array needs at least two items and an angle between them.");
            return -1;
        }
        // The source is the first item, so each entity gets count - 1 copies: 4 items and 5
        // entities give 15. The product is taken in double, where large counts do not overflow.
        if (static_cast<double>(count - 1) * n > kMaxCopies) {
            ZorvDbHost::MessageBox(L"The array would make too many copies.");
            return -1;
        }
        centre = CZorvGePoint2d(m_pPolar->m_dCentreX, m_pPolar->m_dCentreY);
        const CZorvGePoint2d r = ReferencePoint(centre);
        for (int k = 1; k < count; ++k) {
            const double a = k * step * kPi / 180.0;
            Place p;
            p.angle = a;
            p.rotate = m_pPolar->m_bRotate != 0;
            // Without rotation the entity keeps its heading and shifts as far as the reference
            // point would travel: centre (0, 0), point (10, 0) and 90 degrees give a move of (-10,
            // 10).
            CZorvGePoint2d moved = r;
            moved.rotateBy(a, centre);
            p.move = moved - r;
            places.push_back(p);
        }
    } else if (m_pRec) {
        const int rows = m_pRec->m_nRows, cols = m_pRec->m_nColumns;
        if (rows < 1 || cols < 1) {
            ZorvDbHost::MessageBox(L"The array needs at least one row and one column.");
            return -1;
        }
        if ((static_cast<double>(rows) * cols - 1.0) * n > kMaxCopies) {
            ZorvDbHost::MessageBox(L"The array would make too many copies.");
            return -1;
        }
        const double turn = m_pRec->m_nAngle * kPi / 180.0;
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) {
                if (i == 0 && j == 0) continue;
                Place p;
                p.move = CZorvGeVector2d(i * m_pRec->m_dColumnOffset, j * m_pRec->m_dRowOffset);
                // The offset is laid out on the unturned grid and then turned, while the entities
                // keep their heading: column 1, row 0, offset 5 and 90 degrees give a move of (0,
                // 5).
                p.move.rotateBy(turn);
                places.push_back(p);
            }
    }
    // Counts the copies added. Until one is in, made != 0 is false, so a refused first copy leaves
    // the next to start the undo step.
    long made = 0;
    for (const Place& p : places)
        for (CZorvDbEntity* e : m_selection) {
            CZorvDbEntity* copy = e ? e->CopyEntity(true) : nullptr;
            if (!copy) continue;
            if (p.rotate) RotateEntity(p.angle, centre, copy);
            else MoveEntity(p.move, copy);
            // (An insert refused by the drawing is gone, and not counted.)
            if (!ZorvDbAddEntityWithUndo(*db, copy, made != 0).isNull()) ++made;
        }
    return made;
}

void CDlgArray::DrawPreview(CDC& dc, const CRect& r)
{
    const CPoint m(r.Width() / 2, r.Height() / 2);
    CBrush white(RGB(255, 255, 255));
    dc.FillRect(&r, &white);
    CRgn clip;
    clip.CreateRectRgnIndirect(&r);
    dc.SelectClipRgn(&clip);
    CPen grey(PS_SOLID, 0, RGB(130, 130, 130));
    CPen light(PS_SOLID, 0, RGB(200, 200, 200));
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    // The DC's own pen is kept and put back at the end, since the pens here are destroyed on
    // return and must not be selected then.
    CPen* old = dc.SelectObject(&light);
    if (CurrentTab() == 1 && m_pPolar) {
        dc.SelectStockObject(NULL_BRUSH);
        dc.Ellipse(m.x - 30, m.y - 30, m.x + 30, m.y + 30);
        dc.SelectObject(&black);
        dc.MoveTo(m.x - 3, m.y);
        dc.LineTo(m.x + 4, m.y);
        dc.MoveTo(m.x, m.y - 3);
        dc.LineTo(m.x, m.y + 4);
        const CZorvGePoint2d w(m_pPolar->m_dCentreX, m_pPolar->m_dCentreY);
        const CZorvGePoint2d ref = ReferencePoint(w);
        const double a0 = ref == w ? 0.0 : (ref - w).angle() * 180.0 / kPi;
        int count = 0;
        double step = 0.0;
        const bool ok = ZorvPolarArrayLayout(m_pPolar->Method(), m_pPolar->m_nItems, m_pPolar->m_nFill,
                                             m_pPolar->m_nBetween, count, step);
        CPoint p = Turn(CPoint(m.x + 30, m.y), m, a0);
        CPoint corners[4];
        Box(p, 5, 2, corners);
        Outline(dc, corners);
        dc.SelectObject(&grey);
        // A sketch never needs more items than a full turn in whole degrees.
        const int shown = ok ? std::min(count, 361) : 1;
        for (int k = 1; k < shown; ++k) {
            // A turning box takes its corners round from the box before; a fixed one moves its
            // middle and is built upright again.
            if (m_pPolar->m_bRotate) {
                for (CPoint& c : corners) c = Turn(c, m, step);
            } else {
                p = Turn(p, m, step);
                Box(p, 5, 2, corners);
            }
            Outline(dc, corners);
        }
    } else if (m_pRec) {
        dc.MoveTo(m.x - 40, m.y);
        dc.LineTo(m.x + 40, m.y);
        dc.MoveTo(m.x, m.y - 30);
        dc.LineTo(m.x, m.y + 30);
        dc.SelectObject(&black);
        const double turn = m_pRec->m_nAngle * kPi / 180.0;
        // The sketch shows at most 11 x 11 cells.
        const int cols = std::min(m_pRec->m_nColumns, 11), rows = std::min(m_pRec->m_nRows, 11);
        bool first = true;
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) {
                // Cells are a fixed 8 pixels apart and take only their sign from the offsets:
                // column 3 with an offset of -2.5 lies at dx = -24.
                double dx = 8.0 * i, dy = 8.0 * j;
                if (m_pRec->m_dColumnOffset < 0) dx = -dx;
                if (m_pRec->m_dRowOffset < 0) dy = -dy;
                const double tx = dx * std::cos(turn) - dy * std::sin(turn);
                const double ty = dx * std::sin(turn) + dy * std::cos(turn);
                const CPoint c(m.x + static_cast<int>(std::lround(tx)), m.y + static_cast<int>(std::lround(ty)));
                CPoint corners[4];
                Box(c, 3, 2, corners);
                Outline(dc, corners);
                if (first) {
                    dc.SelectObject(&grey);
                    first = false;
                }
            }
    }
    dc.SelectObject(old);
    dc.SelectClipRgn(nullptr);
}
