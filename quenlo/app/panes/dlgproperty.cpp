#include "app/panes/dlgproperty.h"

#include "app/panes/panedialogs.h"
#include "app/res/resource.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/cview.h"
#include "mfcui/cwinapp.h"
#include "mfcui/ddx.h"
#include "mfcui/zorvmodal.h"
#include "mfcwnd/wndmsgmap.h"
#include "ifc/ifcobject.h"
#include "ifc/ifcproperty.h"
#include "ifc/jexobject.h"
#include "parametric/template.h"
#include "shell/parameter.h"
#include "shell/parametertable.h"

#include <QApplication>
#include <QFontInfo>

#include <cwchar>
#include <stdexcept>

namespace {

// The value a property record shows: the first of its value texts that is not empty.
CStringA RecordValue(const CIfcProperty& record)
{
    static const int kOrder[] = {
        CIfcProperty::kNominalValue,     CIfcProperty::kDescription,       CIfcProperty::kUnit,
        CIfcProperty::kUsageName,        CIfcProperty::kEnumerationValues, CIfcProperty::kEnumerationReference,
        CIfcProperty::kUpperBoundValue,  CIfcProperty::kLowerBoundValue,   CIfcProperty::kDefiningValues,
        CIfcProperty::kDefinedValues,    CIfcProperty::kExpression,        CIfcProperty::kDefiningUnit,
        CIfcProperty::kDefinedUnit,      CIfcProperty::kPropertyReference, CIfcProperty::kListValues,
    };
    for (int index : kOrder) {
        if (!record.GetText(index).IsEmpty()) return record.GetText(index);
    }
    return CStringA();
}

// The active view of the main frame's active child gets a WM_PAINT.
void RepaintActiveView()
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!frame) return;
    CMDIChildWnd* child = frame->MDIGetActive();
    if (!child) return;
    if (CView* view = child->GetActiveView(); view && view->GetSafeHwnd()) view->SendMessage(WM_PAINT);
}

void RelabelSubItems(CMFCPropertyGridProperty* prop, int language)
{
    for (int i = 0; i < prop->GetSubItemsCount(); ++i) {
        CMFCPropertyGridProperty* sub = prop->GetSubItem(i);
        if (!sub) continue;
        if (auto* parameter = reinterpret_cast<CParameter*>(sub->GetData())) {
            try {
                sub->SetName(parameter->GetDisplayName(language), TRUE);
            } catch (const std::invalid_argument&) {
                // A parameter without names for that language keeps its label.
            }
        }
        RelabelSubItems(sub, language);
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgProperty, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_NOTIFY(TVN_SELCHANGED, IDC_IFC_TREE, &CDlgProperty::OnTreeSelChanged)
    ON_NOTIFY(NM_CLICK, IDC_IFC_TREE, &CDlgProperty::OnTreeClick)
END_MESSAGE_MAP()

CDlgProperty::CDlgProperty(CWnd* parent) : CDialog(IDD_IFC_TREE, parent)
{
    m_pGrid = &m_wndTab.m_wndGrid;
    EnsurePaneDialogs();
}

CDlgProperty::~CDlgProperty()
{
    // The grid's rows point at the group labels: the grid goes first.
    if (m_pGrid) m_pGrid->RemoveAll();
    CloseTermDatabase();
}

void CDlgProperty::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_IFC_TREE, m_wndTree);
    DDX_Control(dx, IDC_IFC_TAB, m_wndTab);
}

int CDlgProperty::OnCreate(LPCREATESTRUCT cs)
{
    return ZorvPaneCreateDefault(this, cs);
}

BOOL CDlgProperty::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bInitialized = TRUE;

    m_wndSplitter.m_bHorizontal = TRUE;
    m_wndSplitter.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, IDC_SPLITTER);
    m_wndSplitter.BindWithControl(&m_wndTree, &m_wndTab);

    m_wndTab.InsertItem(0, "Properties");

    // The term database beside the executable (its folder taken up to the last separator).
    m_strTermPath = CTermDatabase::DefaultPath();

    SetPropListFont();
    m_pGrid->EnableHeaderCtrl(FALSE, "Property", "Value");
    m_pGrid->EnableDescriptionArea(TRUE);
    m_pGrid->MarkModifiedProperties(TRUE, TRUE);

    if (m_wndTab.m_wndToolTip.Create(&m_wndTab, 0x80000080)) {
        m_wndTab.m_wndToolTip.AddTool(&m_wndTab, "TEST ToolTip");
        m_wndTab.m_wndToolTip.SetDelayTime(TTDT_AUTOPOP, 5000);
    }
    return TRUE;
}

BOOL CDlgProperty::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgProperty::OnSize(UINT, int, int)
{
    Default();
    if (m_bInitialized) AdjustLayout();
}

void CDlgProperty::AdjustLayout()
{
    if (!m_hWnd || !m_wndTree.GetSafeHwnd() || !m_wndTab.GetSafeHwnd()) return;
    RECT client{};
    GetClientRect(&client);
    RECT r{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
    const int mid = (client.bottom - 3) / 2;
    const int width = r.right - r.left;
    m_wndTree.MoveWindow(r.left, r.top, width, mid - r.top, TRUE);
    if (m_wndSplitter.GetSafeHwnd()) m_wndSplitter.MoveWindow(r.left, mid, width, 5, TRUE);
    m_wndTab.MoveWindow(r.left, mid + 5, width, r.bottom - (mid + 5), TRUE);
}

LOGFONTW CDlgProperty::PropertyGridFont()
{
    LOGFONTW lf{};
    // The grid reads at the desktop's normal size for user-interface text (a fixed 13-pixel
    // cell is far smaller than the text around it on today's screens).
    const int pixels = QApplication::instance() ? QFontInfo(QApplication::font()).pixelSize() : 0;
    lf.lfHeight = pixels > 0 ? -pixels : 13;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 0;
    std::wcsncpy(lf.lfFaceName, L"MS Shell Dlg", LF_FACESIZE - 1);
    return lf;
}

void CDlgProperty::SetPropListFont()
{
    m_fntPropList.DeleteObject();
    const LOGFONTW lf = PropertyGridFont();
    m_fntPropList.CreateFontIndirect(&lf);
    m_pGrid->SetFont(&m_fntPropList);
}

void CDlgProperty::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    ShowObjectProperties();
    if (result) *result = 0;
}

bool CDlgProperty::TreeHoldsElement(HTREEITEM from, const CIfcObject* element) const
{
    for (HTREEITEM child : m_wndTree.GetChildren(from)) {
        if (reinterpret_cast<const CIfcObject*>(m_wndTree.GetItemData(child)) == element) return true;
        if (TreeHoldsElement(child, element)) return true;
    }
    return false;
}

void CDlgProperty::ShowObjectProperties()
{
    m_pGrid->RemoveAll();
    const HTREEITEM item = m_wndTree.GetSelectedItem();
    if (!item) return;
    // The element shown before is unhighlighted while the tree still holds it (a refilled tree
    // may have freed it).
    if (m_pPrevSelected) {
        if (TreeHoldsElement(TVI_ROOT, m_pPrevSelected))
            m_pPrevSelected->Unhighlight();
        else
            m_pPrevSelected = nullptr;
    }
    auto* element = reinterpret_cast<CIfcObject*>(m_wndTree.GetItemData(item));
    if (!element) return;
    element->Highlight();
    m_pPrevSelected = element;

    auto* top = new CMFCPropertyGridProperty("Properties");
    for (const auto& set : element->GetPropertySets()) {
        auto* group = new CMFCPropertyGridProperty(set.key);
        if (const auto* records = static_cast<const CPtrArray*>(set.value)) {
            for (INT_PTR i = 0; i < records->GetSize(); ++i) {
                const auto* record = static_cast<const CIfcProperty*>(records->GetAt(i));
                if (!record) continue;
                auto* row = new CMFCPropertyGridProperty(record->GetText(CIfcProperty::kName).GetString(),
                                                         COleVariant(RecordValue(*record)),
                                                         record->GetText(CIfcProperty::kKind).GetString());
                row->Enable(FALSE);
                group->AddSubItem(row);
                group->Expand(FALSE);
            }
        }
        top->AddSubItem(group);
    }
    m_pGrid->AddProperty(top, TRUE, TRUE);
}

void CDlgProperty::OnTreeClick(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    POINT p{};
    ::GetCursorPos(&p);
    m_wndTree.ScreenToClient(&p);
    UINT flags = 0;
    const HTREEITEM item = m_wndTree.HitTest(p, &flags);
    if (!item) return;
    if (flags & TVHT_ONITEMSTATEICON) {
        // The check box changes after this notification: the new state is the other one.
        CheckSubtree(item, m_wndTree.GetCheck(item) ? FALSE : TRUE);
        RepaintActiveView();
    }
}

void CDlgProperty::CheckSubtree(HTREEITEM item, BOOL check)
{
    if (auto* element = reinterpret_cast<CIfcObject*>(m_wndTree.GetItemData(item))) {
        if (!check) {
            element->Erase();
        } else {
            const Handle(AIS_Shape)& shape = element->GetPresentation();
            const Handle(AIS_InteractiveContext)& context = element->GetContext();
            if (!shape.IsNull() && !context.IsNull() && !context->IsDisplayed(shape)) element->Display(context);
        }
    }
    for (HTREEITEM child : m_wndTree.GetChildren(item)) {
        m_wndTree.SetCheck(child, check);
        CheckSubtree(child, check);
    }
}

namespace {

// Whether anything below `item` (or the item itself) is an element with a shape, and whether one
// of those is shown; sets each such item's check box to what it finds.
struct ShownState {
    bool hasShape = false;
    bool shown = false;
};

ShownState CheckShown(CTreeCtrl& tree, HTREEITEM item)
{
    ShownState state;
    if (const auto* element = reinterpret_cast<const CIfcObject*>(tree.GetItemData(item))) {
        const Handle(AIS_Shape)& shape = element->GetPresentation();
        const Handle(AIS_InteractiveContext)& context = element->GetContext();
        if (!shape.IsNull() && !context.IsNull()) {
            state.hasShape = true;
            state.shown = context->IsDisplayed(shape) != Standard_False;
        }
    }
    for (HTREEITEM child : tree.GetChildren(item)) {
        const ShownState below = CheckShown(tree, child);
        state.hasShape = state.hasShape || below.hasShape;
        state.shown = state.shown || below.shown;
    }
    if (state.hasShape && (tree.GetCheck(item) != FALSE) != state.shown) tree.SetCheck(item, state.shown ? TRUE : FALSE);
    return state;
}

} // namespace

void CDlgProperty::CheckShownElements()
{
    for (HTREEITEM root : m_wndTree.GetChildren(TVI_ROOT)) CheckShown(m_wndTree, root);
}

bool CDlgProperty::OpenTermDatabase()
{
    if (m_termDatabase.Open(m_strTermPath)) return true;
    if (!m_termWarningShown) {
        m_termWarningShown = true;
        const CStringA text = "The term database cannot be read, so parameters are labelled with their names.\n" +
                              m_termDatabase.GetLastError();
        AfxMessageBox(text.GetString(), MB_OK | MB_ICONWARNING);
    }
    return false;
}

void CDlgProperty::CloseTermDatabase()
{
    m_termDatabase.Close();
}

void CDlgProperty::LookupTerm(CParameter* parameter)
{
    m_termDatabase.LookupTerm(parameter);
}

void CDlgProperty::ClearGrid()
{
    // Every property goes, its sub-properties with it; each top-level property takes its rows
    // out of the grid in one step (one at a time, a grid of a thousand parameter tables took
    // seconds to empty).
    m_pGrid->RemoveAll();
    m_pGrid->AdjustLayout();
}

void CDlgProperty::AddParameterRow(CMFCPropertyGridProperty* group, CParameter* parameter)
{
    if (!parameter || (!parameter->m_nNumeric && !m_bExpanded)) return;
    LookupTerm(parameter);
    auto* row = new CPropertyGridXML(parameter->GetDisplayName(m_nLanguage), parameter->GetValueText(), parameter);
    if (!parameter->m_nNumeric) row->Enable(FALSE);
    row->m_pParameterTables = m_pParameterTables;
    row->m_pObject = m_pTemplate;
    group->AddSubItem(row);
}

void CDlgProperty::FillTemplateProperties()
{
    if (!m_pParameterTables) return;
    ClearGrid();
    m_groupLabels.clear();

    auto* attributes = new CMFCPropertyGridProperty("Attributes");
    // One connection to the term database serves every file's group (opened for each, a
    // template of a thousand sub-templates opened the database a thousand times).
    OpenTermDatabase();
    for (const auto& entry : *m_pParameterTables) {
        // A sub-template's table key also names where it sits; the group shows its file.
        CStringA label = CTemplate::FileNameOfTableKey(entry.key);
        label.Replace("_Template.xml", "");
        auto* fileGroup = new CMFCPropertyGridProperty(label);
        attributes->AddSubItem(fileGroup);

        const auto* table = static_cast<const CParameterTable*>(entry.value);
        if (!table)
            continue;
        void* own = nullptr;
        if (table->GetGroups().Lookup(CStringA("Template"), own) && own) {
            for (const auto& p : *static_cast<CMapStringToPtr*>(own))
                AddParameterRow(fileGroup, static_cast<CParameter*>(p.value));
        }
        for (const auto& g : table->GetGroups()) {
            if (g.key == "Template" || !g.value) continue;
            auto heading = std::make_unique<CParameter>();
            heading->m_strName = g.key;
            heading->m_nLabelOnly = 1;
            LookupTerm(heading.get());
            auto* group = new CMFCPropertyGridProperty(g.key, reinterpret_cast<DWORD_PTR>(heading.get()));
            m_groupLabels.push_back(std::move(heading));
            fileGroup->AddSubItem(group);
            for (const auto& p : *static_cast<CMapStringToPtr*>(g.value))
                AddParameterRow(group, static_cast<CParameter*>(p.value));
            if (group->GetSubItemsCount() > 0) group->Expand(FALSE);
        }
    }
    CloseTermDatabase();
    // Added once every file has its group (the original added it after the first file and let
    // later files join it there: the same content).
    if (attributes->GetSubItemsCount() > 0)
        m_pGrid->AddProperty(attributes, TRUE, TRUE);
    else
        delete attributes;
}

void CDlgProperty::SetLanguage(int language)
{
    if (!m_pParameterTables) return;
    for (int i = 0; i < m_pGrid->GetPropertyCount(); ++i) {
        CMFCPropertyGridProperty* top = m_pGrid->GetProperty(i);
        if (top && top->GetSubItemsCount() > 0) RelabelSubItems(top, language);
    }
}
