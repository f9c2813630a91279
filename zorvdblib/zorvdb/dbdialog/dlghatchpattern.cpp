#include "zorvdb/dbdialog/dlghatchpattern.h"

#include "mfc/zorvregularfile.h"
#include "mfcui/ctlmsgmap.h"
#include "mfcui/ddx.h"
#include "mfcwnd/wndmsgmap.h"
#include "win/commctrl.h"
#include "zorvdb/dbdialog/zorvdbhatchresources.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatchpattern.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbhost.h"

#include "win/tchar.h"

#include <cwchar>

namespace {
CDlgHatchPattern* g_open = nullptr;
} // namespace

BEGIN_MESSAGE_MAP(CHatchPreviewFrame, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CHatchPreviewFrame::OnPaint()
{
    Default();
    if (m_owner) m_owner->DrawPreview();
}

BEGIN_MESSAGE_MAP(CDlgHatchPattern, CDialog)
    ON_BN_CLICKED(IDOK, &CDlgHatchPattern::OnOk)
    ON_CBN_SELCHANGE(IDC_ZORV_HATCH_PATTERN, &CDlgHatchPattern::OnSelchangeCombo)
    ON_NOTIFY(NM_CLICK, IDC_ZORV_HATCH_LIST, &CDlgHatchPattern::OnClickList)
    ON_EN_CHANGE(IDC_ZORV_HATCH_SCALE, &CDlgHatchPattern::OnChangeValue)
    ON_EN_CHANGE(IDC_ZORV_HATCH_ANGLE, &CDlgHatchPattern::OnChangeValue)
END_MESSAGE_MAP()

CDlgHatchPattern::CDlgHatchPattern(CWnd* parent) : CDialog(IDD_ZORV_HATCH, parent)
{
    ZorvDbRegisterHatchDialogResources();
    m_preview.m_owner = this;
}

CDlgHatchPattern::~CDlgHatchPattern()
{
    if (g_open == this) g_open = nullptr;
}

CDlgHatchPattern* CDlgHatchPattern::OpenDialog() { return g_open; }

void CDlgHatchPattern::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZORV_HATCH_LIST, m_list);
    DDX_Control(dx, IDC_ZORV_HATCH_PATTERN, m_combo);
    DDX_Control(dx, IDC_ZORV_HATCH_PREVIEW, m_preview);
    DDX_Text(dx, IDC_ZORV_HATCH_DISTANCE, m_dDistance);
    DDX_Text(dx, IDC_ZORV_HATCH_SCALE, m_dScale);
    DDX_Text(dx, IDC_ZORV_HATCH_ANGLE, m_strAngle);
}

BOOL CDlgHatchPattern::OnInitDialog()
{
    CDialog::OnInitDialog();
    g_open = this;
    LoadPatterns();
    MakePictures();
    m_distances.resize(static_cast<std::size_t>(m_combo.GetCount()), 1.0);
    const int count = m_combo.GetCount();
    for (int i = 0; i < count; ++i) {
        CStringW name;
        m_combo.GetLBText(i, name);
        if (name.CompareNoCase(m_strPattern) == 0) {
            m_combo.SetCurSel(i);
            m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(i, FALSE);
            m_dDistance = m_distances[static_cast<std::size_t>(i)];
            break;
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDlgHatchPattern::LoadPatterns()
{
    m_combo.ResetContent();
    const CStringW path = CHatchPattern::DefaultFile();
    // Only a regular file is read (a pipe of that name would make the dialog wait).
    std::string text;
    m_fileRead = ZorvReadRegularFile(CStringA(path).GetString(), text);
    if (!m_fileRead) {
        ZorvDbHost::MessageBox(L"Hatch pattern file open error.");
        return;
    }
    for (const std::wstring& name : CHatchPattern::PatternNames(text)) m_combo.AddString(name.c_str());
}

void CDlgHatchPattern::MakePictures()
{
    m_images = std::make_unique<CImageList>();
    m_images->Create(kIconWidth, kIconHeight, ILC_COLOR24, 10, 2);
    m_distances.clear();
    CDC* listDC = m_list.GetDC();
    if (!m_memDC.GetSafeHdc()) m_memDC.CreateCompatibleDC(listDC);
    const int count = m_combo.GetCount();
    for (int i = 0; i < count; ++i) {
        CStringW name;
        m_combo.GetLBText(i, name);
        CZorvDbHatch hatch(name, 1.0, 0.0);
        m_bitmap = std::make_unique<CBitmap>();
        m_bitmap->CreateCompatibleBitmap(listDC, kIconWidth, kIconHeight);
        CBitmap* old = m_memDC.SelectObject(m_bitmap.get());
        // A new bitmap is black: the parts of the picture a pattern's sample does not cover
        // stay white instead.
        m_memDC.SetMapMode(MM_TEXT);
        m_memDC.SetWindowOrg(0, 0);
        m_memDC.SetViewportOrg(0, 0);
        m_memDC.PatBlt(0, 0, kIconWidth, kIconHeight, WHITENESS);
        m_distances.push_back(hatch.DrawPreview(&m_memDC, kIconWidth, kIconHeight, kPictureScale));
        m_memDC.SelectObject(old);
        m_images->Add(m_bitmap.get(), static_cast<CBitmap*>(nullptr));
    }
    if (listDC) m_list.ReleaseDC(listDC);
    m_list.SetImageList(m_images.get(), LVSIL_NORMAL);
    m_list.DeleteAllItems();
    for (int i = 0; i < count; ++i) {
        CStringW name;
        m_combo.GetLBText(i, name);
        m_list.InsertItem(i, name.GetString(), i);
    }
}

void CDlgHatchPattern::PickIndex(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_distances.size())
        m_dDistance = m_distances[static_cast<std::size_t>(index)];
    UpdateData(FALSE);
    DrawPreview();
}

void CDlgHatchPattern::OnSelchangeCombo()
{
    UpdateData(TRUE);
    const int index = m_combo.GetCurSel();
    if (!m_reentry) {
        m_reentry = 1;
        if (index >= 0) {
            m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(index, FALSE);
        }
    }
    m_reentry = 0;
    PickIndex(index);
}

void CDlgHatchPattern::OnClickList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int index = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
    // A click beside the items picks nothing.
    if (index < 0 || index >= m_combo.GetCount()) return;
    if (!m_reentry) {
        m_combo.SetCurSel(index);
        m_reentry = 1;
    }
    m_reentry = 0;
    PickIndex(index);
}

void CDlgHatchPattern::OnChangeValue()
{
    if (!m_hWnd || !m_preview.m_hWnd) return;
    // A field that does not read yet (half typed) draws nothing until it does.
    CStringW scale;
    if (CWnd* edit = GetDlgItem(IDC_ZORV_HATCH_SCALE)) edit->GetWindowText(scale);
    scale.Trim();
    if (!_isNumericValue(scale)) return;
    m_dScale = std::wcstod(scale.GetString(), nullptr);
    if (CWnd* edit = GetDlgItem(IDC_ZORV_HATCH_ANGLE)) edit->GetWindowText(m_strAngle);
    DrawPreview();
}

CStringW CDlgHatchPattern::ChosenPattern() const
{
    CStringW name;
    const int index = m_combo.GetCurSel();
    if (index >= 0) m_combo.GetLBText(index, name);
    else m_combo.GetWindowText(name);
    name.Trim();
    return name.IsEmpty() ? m_strPattern : name;
}

void CDlgHatchPattern::DrawPreview()
{
    if (!(m_dScale > 0.0) || !m_preview.m_hWnd) return;
    // Only a pattern of the list is drawn: a name the file does not hold (typed, or none read)
    // leaves the frame empty, without the message a hatch of an unknown pattern shows.
    const int listed = m_combo.FindStringExact(-1, ChosenPattern().GetString());
    CStringW pattern;
    if (listed >= 0) m_combo.GetLBText(listed, pattern);
    CRect client;
    m_preview.GetClientRect(&client);
    // The sample goes inside the frame's black border, which stays as the frame drew it.
    const int width = client.Width() - 2, height = client.Height() - 2;
    CDC* dc = m_preview.GetDC();
    if (!dc) return;
    if (width > 0 && height > 0) {
        CDC memory;
        CBitmap picture;
        if (memory.CreateCompatibleDC(dc) && picture.CreateCompatibleBitmap(dc, width, height)) {
            CBitmap* old = memory.SelectObject(&picture);
            memory.PatBlt(0, 0, width, height, WHITENESS); // what the sample's box leaves out
            if (listed >= 0) {
                CZorvDbHatch hatch(pattern, m_dScale, _degreeToRadian(_wtof(m_strAngle.GetString())));
                // A sample puts the lines of its pattern's first family `scale` pixels apart,
                // however far apart they are in the drawing (the pattern's unit, at scale 1);
                // times the unit, they are 13 pixels a drawing unit apart at hatch
                // scale 1: the hatch as large as it is in the drawing.
                const double unit = hatch.PreviewUnit(1.0);
                hatch.DrawPreview(&memory, width, height, kPictureScale * 1.3 * m_dScale * unit);
                memory.SetMapMode(MM_TEXT);
                memory.SetWindowOrg(0, 0);
                memory.SetViewportOrg(0, 0);
            }
            dc->BitBlt(1, 1, width, height, &memory, 0, 0, SRCCOPY);
            memory.SelectObject(old);
        }
    }
    m_preview.ReleaseDC(dc);
    ++m_previews;
}

void CDlgHatchPattern::OnOk()
{
    if (!UpdateData(TRUE)) return;
    if (!(m_dScale > 0.0)) {
        ZorvDbHost::MessageBox(L"Hatch scale must be greater than 0.");
        return;
    }
    m_strPattern = ChosenPattern();
    EndDialog(IDOK);
}

void CDlgHatchPattern::OnOK() { OnOk(); }
