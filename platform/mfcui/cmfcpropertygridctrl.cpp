/*
 * Shows a tree of properties as rows of a Qt tree embedded in an MFC window, with a description
 * area and one in-place editor at a time. Property and row point at each other, and the properties
 * outlive the rows when the window goes. A click, F2 or Enter leads to EditItem, which selects the
 * row and has the delegate create the editor; Enter, Escape, lost focus or another selection lead
 * to EndEditItem, where the property may refuse the new value. Blocked signals or a flag keep the
 * grid's own selection changes from returning as the user's.
 */
#include "mfcui/cmfcpropertygridctrl.h"

#include "gdi/zorvgdifont.h"
#include "mfcwnd/gdiobject.h"
#include "win/unicodeconv.h"
#include "winhost/zorvembeddedwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The role under which column 0 of a row keeps its property's address; PropOf reads it back.
constexpr int kPropRole = Qt::UserRole + 1;
constexpr UINT kInPlaceId = 1;
// The description area's height when the grid has room for it (about three lines).
constexpr int kDescriptionHeight = 56;

// Takes the text as UTF-8 and, being read through c_str, ends at the first zero byte.
QString Q(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

// The tree of the grid: F2 or Enter on the selected row opens its editor.
class ZorvPropertyTree : public QTreeWidget {
public:
    ZorvPropertyTree(CMFCPropertyGridCtrl* grid, QWidget* parent) : QTreeWidget(parent), m_grid(grid) {}
    // Called from the grid's destructor; from then on keys get the tree's plain handling.
    void Release() { m_grid = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        int key = event->key();
        if (m_grid && (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            CMFCPropertyGridProperty* sel = m_grid->GetCurSel();
            // Groups and disabled rows fall through to the tree's own key handling.
            if (sel && !sel->IsGroup() && sel->IsEnabled()) {
                CZorvEmbeddedNotifyScope scope;
                m_grid->EditItem(sel);
                return;
            }
        }
        QTreeWidget::keyPressEvent(event);
    }

private:
    CMFCPropertyGridCtrl* m_grid;
};

} // namespace

// Opens the grid's editor for column 1 and hands its keys and focus to the grid.
class ZorvPropertyGridDelegate : public QStyledItemDelegate {
public:
    ZorvPropertyGridDelegate(CMFCPropertyGridCtrl* grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}
    // The grid is going while its widgets may live on a moment.
    void Release() { m_grid = nullptr; }

    // Runs inside openPersistentEditor. A null result opens nothing, which EditItem notices
    // because the in-place object and m_editor are not both set.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* tree = qobject_cast<QTreeWidget*>(this->parent());
        QTreeWidgetItem* item = tree ? tree->itemFromIndex(index) : nullptr;
        CMFCPropertyGridProperty* prop = CMFCPropertyGridCtrl::PropOf(item);
        if (!m_grid || !prop || index.column() != 1)
            return nullptr;
        QWidget* editor = m_grid->CreateEditor(parent, prop);
        // The line edit inside an editable combo box is a widget of its own, so it needs the
        // filter too for its Enter, Escape and loss of focus to reach the grid.
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(const_cast<ZorvPropertyGridDelegate*>(this));
        return editor;
    }
    // Both transfers stay empty because CreateEditor fills the editor itself and EndEditItem has
    // the property take the value over; the row's text is then written by SyncItem.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
    // Stands in for Qt's own delegate filter without calling it, so the grid alone decides when an
    // edit ends.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!m_grid)
            return false;
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                m_grid->OnEditorKey(key);
                // The key is swallowed because OnEditorKey may already have closed the editor it
                // was meant for.
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::FocusOut) {
            auto reason = static_cast<QFocusEvent*>(event)->reason();
            QWidget* now = QApplication::focusWidget();
            auto* editor = qobject_cast<QWidget*>(object);
            // Focus on a child or an ancestor of the editor counts as inside, so moving to the
            // tree around it does not end the edit.
            bool inside = now && editor && (now == editor || editor->isAncestorOf(now) || now->isAncestorOf(editor));
            // A combo box's drop-down list and a switch to another window take the focus only for
            // a while, so neither ends the edit.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !inside)
                m_grid->OnEditorFocusLost();
            return false;
        }
        return false;
    }

private:
    CMFCPropertyGridCtrl* m_grid;
};

BEGIN_MESSAGE_MAP(CMFCPropertyGridCtrl, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMFCPropertyGridCtrl::CMFCPropertyGridCtrl() = default;

CMFCPropertyGridCtrl::~CMFCPropertyGridCtrl()
{
    // The tree may outlive the grid a moment (deleted later): it no longer reports here.
    for (const auto& connection : m_connections)
        QObject::disconnect(connection);
    if (auto* delegate = static_cast<ZorvPropertyGridDelegate*>(m_delegate.data()))
        delegate->Release();
    if (m_tree)
        static_cast<ZorvPropertyTree*>(m_tree.data())->Release();
    m_pInPlace.reset();
    m_pEdited = nullptr;
    m_pSel = nullptr;
    std::vector<CMFCPropertyGridProperty*> props;
    // With the list swapped out, m_props is empty while the properties are deleted, and nothing
    // can change the vector being walked.
    props.swap(m_props);
    for (CMFCPropertyGridProperty* prop : props) {
        prop->SetGrid(nullptr);
        delete prop;
    }
    // The window goes last: the destroyed handler, which would use the grid's members and
    // properties, is disconnected by now.
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

// Gives nullptr for no item, and also for a row that carries no address, whose data reads as 0.
CMFCPropertyGridProperty* CMFCPropertyGridCtrl::PropOf(const QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    return reinterpret_cast<CMFCPropertyGridProperty*>(item->data(0, kPropRole).value<quintptr>());
}

// Needs a parent that has a window, and refuses when the grid already has one. Properties, font,
// headers and column width may be set earlier; they are kept in members and applied here.
BOOL CMFCPropertyGridCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (m_hWnd || !parent || !parent->m_hWnd)
        return FALSE;
    if (!CreateEx(0, nullptr, L"", style | WS_CHILD, rect, parent, id))
        return FALSE;

    auto* container = new QWidget();
    container->setObjectName("ZorvPropertyGrid");
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* tree = new ZorvPropertyTree(this, container);
    tree->setColumnCount(2);
    tree->setRootIsDecorated(true);
    tree->setUniformRowHeights(true);
    // Qt opens no editor on its own, so an edit begins through EditItem with its checks and
    // bookkeeping.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setAlternatingRowColors(false);
    tree->header()->setStretchLastSection(true);
    tree->header()->setMinimumSectionSize(16);
    tree->setIndentation(12);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The tree has to be the delegate's parent, as createEditor finds the tree through it.
    auto* delegate = new ZorvPropertyGridDelegate(this, tree);
    tree->setItemDelegate(delegate);
    m_delegate = delegate;
    auto* description = new QLabel(container);
    description->setObjectName("ZorvPropertyDescription");
    description->setWordWrap(true);
    description->setTextFormat(Qt::RichText);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setFrameShape(QFrame::StyledPanel);
    description->setFixedHeight(kDescriptionHeight);
    description->setMargin(3);
    layout->addWidget(tree, 1);
    layout->addWidget(description, 0);
    m_container = container;
    m_tree = tree;
    m_description = description;
    // A name or value cut short by its column shows whole under the pointer.
    m_cellTip = new CZorvCellTip(tree);

    // Connections whose handlers use the grid are recorded, so that the destructor can cut them
    // while the tree still exists.
    m_connections.push_back(QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
        [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentChanged(current); }));
    m_connections.push_back(QObject::connect(tree, &QTreeWidget::itemClicked, tree,
        [this](QTreeWidgetItem* item, int column) { OnItemClicked(item, column); }));
    // These two handlers reach the property through the row and capture no grid, so they are not
    // recorded. The stored flag lets SyncItem restore the state later.
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [](QTreeWidgetItem* item) {
        if (CMFCPropertyGridProperty* prop = PropOf(item))
            prop->m_bExpanded = TRUE;
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [](QTreeWidgetItem* item) {
        if (CMFCPropertyGridProperty* prop = PropOf(item))
            prop->m_bExpanded = FALSE;
    });
    // The rows go with the tree (the window's destruction deletes it): the properties stay.
    m_connections.push_back(QObject::connect(tree, &QObject::destroyed, [this] {
        // By now the rows are gone, so their pointers are just cleared, never followed. The edit
        // is dropped without asking the property, for there is no editor left to read.
        m_pInPlace.reset();
        if (m_pEdited) {
            m_pEdited->m_pWndInPlace = nullptr;
            m_pEdited->m_bInPlaceEdit = FALSE;
            m_pEdited = nullptr;
        }
        std::function<void(CMFCPropertyGridProperty*)> clear = [&clear](CMFCPropertyGridProperty* p) {
            p->m_item = nullptr;
            for (CMFCPropertyGridProperty* sub : p->m_subItems)
                clear(sub);
        };
        for (CMFCPropertyGridProperty* prop : m_props)
            clear(prop);
    }));

    EnableHeaderCtrl(m_bHeaderCtrl, m_strLeftHeader.c_str(), m_strRightHeader.c_str());
    EnableDescriptionArea(m_bDescriptionArea);
    if (m_pFont)
        SetFont(m_pFont, FALSE);
    // Properties added before the window existed get their rows now.
    for (CMFCPropertyGridProperty* prop : m_props)
        BuildItems(prop, nullptr);
    ZorvEmbedWidget(m_hWnd, container);
    AdjustLayout();
    return TRUE;
}

// Makes the rows of a property and everything below it. SyncItem comes after the row is in the
// tree, since spanning, hiding and expanding have no effect on a row outside one, and after the
// children, so that the expanded state meets a row that has them.
void CMFCPropertyGridCtrl::BuildItems(CMFCPropertyGridProperty* prop, QTreeWidgetItem* parentItem)
{
    if (!m_tree || !prop)
        return;
    auto* item = new QTreeWidgetItem();
    item->setData(0, kPropRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(prop)));
    {
        QSignalBlocker block(m_tree.data());
        if (parentItem)
            parentItem->addChild(item);
        else
            m_tree->addTopLevelItem(item);
    }
    prop->m_item = item;
    for (CMFCPropertyGridProperty* sub : prop->m_subItems)
        BuildItems(sub, item);
    SyncItem(prop);
}

// Copies the state of a property to its row, never the other way. Without a row or a tree it does
// nothing, so it can be called before Create.
void CMFCPropertyGridCtrl::SyncItem(CMFCPropertyGridProperty* prop)
{
    QTreeWidgetItem* item = prop ? prop->m_item : nullptr;
    if (!item || !m_tree)
        return;
    // Expanding the row below would otherwise emit the signals that write m_bExpanded.
    QSignalBlocker block(m_tree.data());
    QFont font = m_tree->font();
    QFont bold = font;
    bold.setBold(true);
    item->setText(0, Q(prop->m_strName));
    bool group = prop->m_bGroup != FALSE;
    if (group) {
        item->setText(1, QString());
        item->setFirstColumnSpanned(true);
        item->setFont(0, bold);
        QBrush shade = m_bVSDotNetLook ? m_tree->palette().brush(QPalette::Button) : QBrush();
        item->setBackground(0, shade);
        item->setBackground(1, shade);
    } else {
        item->setText(1, Q(prop->FormatProperty().GetString()));
        item->setFont(0, font);
        // Bold marks a changed value, but only while marking is on; the plain font is set
        // otherwise, so a value put back loses its bold.
        item->setFont(1, m_bMarkModified && prop->IsModified() ? bold : font);
    }
    QBrush text = m_tree->palette().brush(prop->m_bEnabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    item->setForeground(0, text);
    item->setForeground(1, text);
    item->setHidden(!prop->m_bVisible);
    if (item->isExpanded() != (prop->m_bExpanded != FALSE))
        item->setExpanded(prop->m_bExpanded != FALSE);
    // The name or description of the selected property may be what changed.
    if (prop == m_pSel)
        UpdateDescription();
}

void CMFCPropertyGridCtrl::SyncAll(CMFCPropertyGridProperty* prop)
{
    SyncItem(prop);
    for (CMFCPropertyGridProperty* sub : prop->m_subItems)
        SyncAll(sub);
}

// Clears the grid's references to a property about to leave, including an edit or a selection
// somewhere below it. The edit ends first, without storing, because closing it still needs the
// row. OnChangeSelection is not called.
void CMFCPropertyGridCtrl::Forget(CMFCPropertyGridProperty* prop)
{
    if (!prop)
        return;
    // Whether `p` is `prop` or lies below it.
    auto within = [prop](const CMFCPropertyGridProperty* p) {
        for (; p; p = p->m_pParent)
            if (p == prop)
                return true;
        return false;
    };
    if (m_pEdited && within(m_pEdited))
        EndEditItem(FALSE);
    if (m_pSel && within(m_pSel)) {
        m_pSel = nullptr;
        if (m_tree) {
            QSignalBlocker block(m_tree.data());
            m_tree->setCurrentItem(nullptr);
        }
        UpdateDescription();
    }
    // Sub-items are not in this list, so for one of them nothing is erased.
    std::erase(m_props, prop);
}

void CMFCPropertyGridCtrl::DropItems(CMFCPropertyGridProperty* prop)
{
    if (!prop->m_item)
        return;
    QTreeWidgetItem* item = prop->m_item;
    // The rows below go with this one: the tree deletes an item's children with it and tells
    // its view of one row only (a view told of every row, one at a time, took time in the
    // square of the rows to empty a grid of thousands).
    std::vector<CMFCPropertyGridProperty*> pending{prop};
    // A stack visits every property below: for A with B and C, and D under C, it holds A, then B
    // and C, then B and D, until all four row pointers are null. One left set would dangle after
    // the delete.
    while (!pending.empty()) {
        CMFCPropertyGridProperty* p = pending.back();
        pending.pop_back();
        p->m_item = nullptr;
        pending.insert(pending.end(), p->m_subItems.begin(), p->m_subItems.end());
    }
    if (m_tree) {
        QSignalBlocker block(m_tree.data());
        delete item;
    }
}

// Takes ownership of a top-level property and returns its index, so the third one added gives 2.
// Null, a property with a parent and one already in a grid give -1.
int CMFCPropertyGridCtrl::AddProperty(CMFCPropertyGridProperty* prop, BOOL, BOOL adjustLayout)
{
    if (!prop || prop->m_pParent || prop->m_pWndList)
        return -1;
    m_props.push_back(prop);
    prop->SetGrid(this);
    BuildItems(prop, nullptr);
    if (adjustLayout)
        AdjustLayout();
    return static_cast<int>(m_props.size()) - 1;
}

BOOL CMFCPropertyGridCtrl::DeleteProperty(CMFCPropertyGridProperty*& prop, BOOL, BOOL)
{
    if (!prop || prop->m_pWndList != this)
        return FALSE;
    // A sub-item belongs to its parent's list, so the parent has to remove it.
    if (CMFCPropertyGridProperty* parent = prop->m_pParent)
        return parent->RemoveSubItem(prop, TRUE);
    delete prop;
    prop = nullptr;
    return TRUE;
}

void CMFCPropertyGridCtrl::RemoveAll()
{
    EndEditItem(FALSE);
    // The loop walks a copy because deleting a property may change m_props.
    std::vector<CMFCPropertyGridProperty*> props = m_props;
    for (CMFCPropertyGridProperty* prop : props)
        delete prop;
    m_props.clear();
    m_pSel = nullptr;
    UpdateDescription();
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::GetProperty(int index) const
{
    return index >= 0 && index < GetPropertyCount() ? m_props[static_cast<std::size_t>(index)] : nullptr;
}

// All top-level properties are tried before any sub-item, so with duplicate data a top-level match
// wins over a sub-item of an earlier property.
CMFCPropertyGridProperty* CMFCPropertyGridCtrl::FindItemByData(DWORD_PTR data, BOOL searchSubItems) const
{
    for (CMFCPropertyGridProperty* prop : m_props)
        if (prop->GetData() == data)
            return prop;
    if (searchSubItems)
        for (CMFCPropertyGridProperty* prop : m_props)
            if (CMFCPropertyGridProperty* found = prop->FindSubItemByData(data))
                return found;
    return nullptr;
}

void CMFCPropertyGridCtrl::SetCurSel(CMFCPropertyGridProperty* prop, BOOL)
{
    if (prop && prop->m_pWndList != this)
        return;
    if (prop == m_pSel)
        return;
    // An edit open on another row must be accepted first; if its property refuses, the selection
    // stays where it is.
    if (m_pEdited && m_pEdited != prop && !EndEditItem(TRUE))
        return;
    CMFCPropertyGridProperty* old = m_pSel;
    m_pSel = prop;
    if (m_tree) {
        // With signals blocked OnCurrentChanged does not run, so OnChangeSelection is called once,
        // below.
        QSignalBlocker block(m_tree.data());
        m_tree->setCurrentItem(prop ? prop->m_item : nullptr);
    }
    UpdateDescription();
    OnChangeSelection(m_pSel, old);
}

// The counterpart of SetCurSel for changes made in the tree, where the current row has already
// moved when this runs.
void CMFCPropertyGridCtrl::OnCurrentChanged(QTreeWidgetItem* current)
{
    if (m_bSelecting)
        return;
    CMFCPropertyGridProperty* prop = PropOf(current);
    if (prop == m_pSel)
        return;
    if (m_pEdited && m_pEdited != prop && !EndEditItem(TRUE)) {
        // The edit was refused: the row being edited stays the current one.
        m_bSelecting = true;
        // If A is being edited, the user picks B and A refuses, the tree goes back to A. That
        // emits the same signal again, which m_bSelecting stops at the top; m_pSel was A
        // throughout.
        if (m_tree && m_pEdited && m_pEdited->m_item)
            m_tree->setCurrentItem(m_pEdited->m_item);
        m_bSelecting = false;
        return;
    }
    CMFCPropertyGridProperty* old = m_pSel;
    m_pSel = prop;
    UpdateDescription();
    OnChangeSelection(m_pSel, old);
}

void CMFCPropertyGridCtrl::OnItemClicked(QTreeWidgetItem* item, int column)
{
    CMFCPropertyGridProperty* prop = PropOf(item);
    if (!prop || !m_tree)
        return;
    CZorvEmbeddedNotifyScope scope;
    // A click on a name, or anywhere on a group, is reported to the property at the row's centre
    // in container coordinates, not at the pointer.
    if (column == 0 || prop->m_bGroup) {
        QRect rect = m_tree->visualItemRect(item);
        QPoint at = m_tree->viewport()->mapTo(m_container.data(), rect.center());
        prop->OnClickName(CPoint(at.x(), at.y()));
        return;
    }
    // A click in the row being edited leaves its editor alone.
    if (prop != m_pEdited)
        EditItem(prop);
}

void CMFCPropertyGridCtrl::UpdateDescription()
{
    if (!m_description)
        return;
    if (!m_pSel) {
        m_description->clear();
        return;
    }
    // The label shows rich text, so a name such as "a<b" has to be escaped to appear as written.
    QString name = Q(m_pSel->m_strName).toHtmlEscaped();
    QString text = Q(m_pSel->m_strDescr).toHtmlEscaped();
    // The two-argument form of arg fills both places in one pass, so a "%2" within the name stays
    // as it is.
    m_description->setText(QString("<b>%1</b><br>%2").arg(name, text));
}

std::string CMFCPropertyGridCtrl::GetDescriptionText() const
{
    if (!m_pSel)
        return std::string();
    return m_pSel->m_strName + "\n" + m_pSel->m_strDescr;
}

void CMFCPropertyGridCtrl::EnableHeaderCtrl(BOOL enable, const char* leftColumn, const char* rightColumn)
{
    m_bHeaderCtrl = enable;
    m_strLeftHeader = leftColumn ? leftColumn : "";
    m_strRightHeader = rightColumn ? rightColumn : "";
    if (m_tree) {
        m_tree->setHeaderLabels({Q(m_strLeftHeader), Q(m_strRightHeader)});
        m_tree->setHeaderHidden(!enable);
    }
}

void CMFCPropertyGridCtrl::EnableDescriptionArea(BOOL enable)
{
    m_bDescriptionArea = enable;
    if (m_description)
        m_description->setVisible(enable != FALSE);
    // AdjustLayout has the last word: an enabled area is hidden again when the grid is too short
    // for it.
    AdjustLayout();
}

void CMFCPropertyGridCtrl::SetVSDotNetLook(BOOL set)
{
    m_bVSDotNetLook = set;
    // Shading is stored in each row, so every row has to be written again.
    for (CMFCPropertyGridProperty* prop : m_props)
        SyncAll(prop);
}

void CMFCPropertyGridCtrl::MarkModifiedProperties(BOOL mark, BOOL)
{
    m_bMarkModified = mark;
    for (CMFCPropertyGridProperty* prop : m_props)
        SyncAll(prop);
}

void CMFCPropertyGridCtrl::SetLeftColumnWidth(int width)
{
    // A negative width becomes 0, which AdjustLayout takes as half of the grid.
    m_nLeftColumnWidth = std::max(0, width);
    AdjustLayout();
}

int CMFCPropertyGridCtrl::GetLeftColumnWidth() const
{
    // The tree's own width is asked for because the user may have dragged the column.
    if (m_tree)
        return m_tree->columnWidth(0);
    return m_nLeftColumnWidth;
}

void CMFCPropertyGridCtrl::SetFont(CFont* font, BOOL)
{
    // Kept even when there is no tree yet, because Create applies it later. The font object must
    // therefore live until then.
    m_pFont = font;
    LOGFONTW lf{};
    if (!m_tree || !font || !font->GetLogFont(&lf))
        return;
    QFont qfont = CZorvGdiFontEngine::MakeFont(lf, 1.0, 1.0);
    m_tree->setFont(qfont);
    if (m_description)
        m_description->setFont(qfont);
    // SyncItem gives every row a font derived from the tree's, so the rows do not follow the new
    // one by themselves.
    for (CMFCPropertyGridProperty* prop : m_props)
        SyncAll(prop);
}

void CMFCPropertyGridCtrl::AdjustLayout()
{
    if (!m_tree || !m_hWnd)
        return;
    RECT rc{0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &rc);
    // Without a set width, a client area 300 wide gives 150, and one 60 wide gives 40 rather than
    // 30.
    int width = m_nLeftColumnWidth > 0 ? m_nLeftColumnWidth : std::max(40, (rc.right - rc.left) / 2);
    m_tree->setColumnWidth(0, width);
    if (m_description) {
        // The rows come first: the description takes at most a third of a short grid, and none
        // when that would not hold a line of its text.
        const int height = std::min(kDescriptionHeight, static_cast<int>(rc.bottom - rc.top) / 3);
        // At a font height of 16 and the margin of 3 a line needs 24, so the area appears from a
        // client height of 72 and reaches its full 56 at 168.
        const int line = m_description->fontMetrics().height() + 2 * m_description->margin() + 2;
        const bool shown = m_bDescriptionArea && height >= line;
        m_description->setFixedHeight(shown ? height : 0);
        m_description->setVisible(shown);
    }
}

void CMFCPropertyGridCtrl::ExpandAll(BOOL expand)
{
    std::function<void(CMFCPropertyGridProperty*)> walk = [&](CMFCPropertyGridProperty* p) {
        if (!p->m_subItems.empty())
            p->Expand(expand);
        for (CMFCPropertyGridProperty* sub : p->m_subItems)
            walk(sub);
    };
    for (CMFCPropertyGridProperty* prop : m_props)
        walk(prop);
}

// Called by the delegate while EditItem opens the editor: a combo box when the property has
// options, a line edit otherwise. Setting m_pInPlace and m_editor is what tells EditItem that it
// worked.
QWidget* CMFCPropertyGridCtrl::CreateEditor(QWidget* parent, CMFCPropertyGridProperty* prop)
{
    QWidget* editor = nullptr;
    QString text = Q(prop->FormatProperty().GetString());
    if (!prop->m_options.empty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(prop->m_bAllowEdit != FALSE);
        for (const std::string& option : prop->m_options)
            combo->addItem(Q(option));
        int index = combo->findText(text);
        if (index >= 0)
            combo->setCurrentIndex(index);
        // A value that is not among the options still shows in an editable box.
        if (combo->isEditable())
            combo->setEditText(text);
        // This signal comes from a choice by the user, not from setCurrentIndex, so filling the
        // box selects nothing.
        QObject::connect(combo, &QComboBox::activated, combo, [this](int) { OnComboSelected(); });
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setText(text);
        // The text of such a property can still be selected and copied.
        line->setReadOnly(prop->m_bAllowEdit == FALSE);
        editor = line;
    }
    m_pInPlace = std::make_unique<CZorvPropertyInPlaceEdit>();
    m_pInPlace->CreateFor(this, editor, kInPlaceId);
    m_editor = editor;
    return editor;
}

// Returns TRUE when the property is in edit afterwards, also if it already was. A group, a
// disabled property or one without a row gives FALSE, as does another row's edit that refuses to
// end.
BOOL CMFCPropertyGridCtrl::EditItem(CMFCPropertyGridProperty* prop, LPPOINT)
{
    if (!prop || prop->m_pWndList != this || prop->m_bGroup || !prop->m_bEnabled || !prop->m_item || !m_tree)
        return FALSE;
    if (prop == m_pEdited)
        return TRUE;
    if (m_pEdited && !EndEditItem(TRUE))
        return FALSE;
    SetCurSel(prop);
    // The selection can be refused, or moved on by an OnChangeSelection handler, so it is checked
    // before an editor opens.
    if (m_pSel != prop)
        return FALSE;
    if (m_cellTip)
        m_cellTip->Hide();
    m_tree->openPersistentEditor(prop->m_item, 1);
    // The editor is created within the call above, so a missing one means failure and the attempt
    // is undone.
    if (!m_pInPlace || !m_editor) {
        m_tree->closePersistentEditor(prop->m_item, 1);
        m_pInPlace.reset();
        return FALSE;
    }
    // Set before the focus moves to the editor, because OnEditorFocusLost ignores events while no
    // property is in edit.
    m_pEdited = prop;
    prop->m_pWndInPlace = m_pInPlace.get();
    prop->m_bInPlaceEdit = TRUE;
    m_editor->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data()))
        line->selectAll();
    return TRUE;
}

// Returns TRUE when the edit is over, or there was none, and FALSE when it goes on. With
// updateData FALSE the typed value is dropped and the property cannot refuse.
BOOL CMFCPropertyGridCtrl::EndEditItem(BOOL updateData)
{
    CMFCPropertyGridProperty* prop = m_pEdited;
    if (!prop)
        return TRUE;
    if (updateData) {
        // The row's handler may show a modal window (whose focus changes come back here) or fail.
        if (m_bEnding)
            return FALSE;
        // The destructor clears the flag on every way out, including an exception from the
        // handler; left set, it would block all later updates.
        struct Ending {
            bool& flag;
            explicit Ending(bool& f) : flag(f) { flag = true; }
            ~Ending() { flag = false; }
        } ending(m_bEnding);
        BOOL accepted = prop->OnUpdateValue();
        if (m_pEdited != prop)
            return TRUE; // the row went, or its edit ended, while its handler ran
        if (!accepted)
            return FALSE;
    }
    // Cleared before the editor closes, so the loss of focus this causes finds no edit to end.
    m_pEdited = nullptr;
    prop->m_pWndInPlace = nullptr;
    prop->m_bInPlaceEdit = FALSE;
    m_pInPlace.reset();
    if (m_tree && prop->m_item) {
        QSignalBlocker block(m_tree.data());
        m_tree->closePersistentEditor(prop->m_item, 1);
    }
    m_editor.clear();
    prop->OnEndEdit();
    // Writes the final value to the row, since the editor itself puts nothing there.
    SyncItem(prop);
    return TRUE;
}

// Gets Enter or Escape. After Enter the editor stays open if the property refuses the value.
void CMFCPropertyGridCtrl::OnEditorKey(int key)
{
    CZorvEmbeddedNotifyScope scope;
    if (key == Qt::Key_Escape)
        EndEditItem(FALSE);
    else
        EndEditItem(TRUE);
}

void CMFCPropertyGridCtrl::OnEditorFocusLost()
{
    // While a handler runs, a window it opens may take the focus; that must not end the edit a
    // second time.
    if (!m_pEdited || m_bEnding)
        return;
    CZorvEmbeddedNotifyScope scope;
    EndEditItem(TRUE);
}

void CMFCPropertyGridCtrl::OnComboSelected()
{
    if (!m_pEdited || m_bEnding)
        return;
    CZorvEmbeddedNotifyScope scope;
    // While the property handles the choice, lost focus and a nested EndEditItem(TRUE) are turned
    // away; EndEditItem(FALSE) still gets through. The edit stays open afterwards unless the
    // handler ends it.
    struct Ending {
        bool& flag;
        explicit Ending(bool& f) : flag(f) { flag = true; }
        ~Ending() { flag = false; }
    } ending(m_bEnding);
    m_pEdited->OnSelectCombo();
}

void CMFCPropertyGridCtrl::OnSize(UINT, int, int)
{
    Default();
    AdjustLayout();
}

void CMFCPropertyGridCtrl::OnPropertyChanged(CMFCPropertyGridProperty* prop) const
{
    auto* self = const_cast<CMFCPropertyGridCtrl*>(this);
    self->SyncItem(prop);
    // The rows above are written again too, as a parent's shown value may be made from its
    // sub-items.
    for (CMFCPropertyGridProperty* p = prop ? prop->m_pParent : nullptr; p; p = p->m_pParent)
        self->SyncItem(p);
    CWnd* owner = GetOwner();
    // Sent, not posted, so the owner has dealt with the change before this returns. It gets the
    // grid's control id and the property's address.
    if (owner && owner->m_hWnd && m_hWnd)
        owner->SendMessage(AFX_WM_PROPERTY_CHANGED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(prop));
}

// An owner set explicitly comes before the parent window; without either a set owner or a window
// the result is nullptr.
CWnd* CMFCPropertyGridCtrl::GetOwner() const
{
    if (m_pOwner)
        return m_pOwner;
    return m_hWnd ? CWnd::FromHandle(::GetParent(m_hWnd)) : nullptr;
}

QWidget* CMFCPropertyGridCtrl::QtWidget() const
{
    return m_container.data();
}

QTreeWidget* CMFCPropertyGridCtrl::QtTree() const
{
    return m_tree.data();
}

QWidget* CMFCPropertyGridCtrl::GetInPlaceWidget() const
{
    // Outside an edit the answer is nullptr, whatever m_editor holds.
    return m_pEdited ? m_editor.data() : nullptr;
}
