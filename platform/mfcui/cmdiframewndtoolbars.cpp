// CMDIFrameWndEx's toolbars: the user's own toolbars, the buttons of the customisable ones kept
// with the saved layout, and the menu of bars that a right click on them opens.
#include "mfcui/cmdiframewnd.h"

#include "mfcui/cmfctoolbarscustomizedialog.h"
#include "mfcui/ctoolbar.h"
#include "mfcui/cwinapp.h"

#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// Builds a profile entry name from a kind of state and a bar id: Key("UserToolbar", 5) gives
// "UserToolbar-5", so bars with different ids do not share an entry.
std::string Key(const char* what, UINT id)
{
    return std::string(what) + "-" + std::to_string(id);
}

// The saved form of a button list, such as "100,101,102". An empty list gives an empty string, so
// an entry that was never written needs the separate marker kNotStored.
std::string JoinIds(const std::vector<UINT>& ids)
{
    std::string text;
    for (UINT id : ids) {
        if (!text.empty())
            text += ',';
        text += std::to_string(id);
    }
    return text;
}

// The command ids of a saved list; what is not a command id is left out.
std::vector<UINT> SplitIds(const std::string& text)
{
    std::vector<UINT> ids;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(item.c_str(), &end, 10);
        // The whole item has to be a number up to 0xFFFF: "12x" stops at the x and is dropped, and
        // so is "70000".
        if (!item.empty() && end && *end == '\0' && id <= 0xFFFF)
            ids.push_back(static_cast<UINT>(id));
    }
    return ids;
}

// What a saved entry holds when it was never written.
constexpr const char* kNotStored = "-";

} // namespace

BEGIN_MESSAGE_MAP(CMDIFrameWndEx, CMDIFrameWnd)
    ON_REGISTERED_MESSAGE(AFX_WM_CREATETOOLBAR, &CMDIFrameWndEx::OnToolbarCreateNew)
END_MESSAGE_MAP()

CMDIFrameWndEx::CMDIFrameWndEx() = default;

CMDIFrameWndEx::~CMDIFrameWndEx()
{
    // A customise dialog open for the frame goes with it.
    if (CMFCToolBarsCustomizeDialog* open = CMFCToolBarsCustomizeDialog::GetOpen(); open && open->GetFrame() == this)
        delete open;
}

// Reserves one empty slot per id, so 100 to 109 gives ten slots, and refuses once slots exist. At
// most 256 ids are accepted; the order of the two ids is tested before the subtraction because an
// unsigned difference would wrap.
BOOL CMDIFrameWndEx::InitUserToolbars(const char*, UINT firstId, UINT lastId)
{
    if (firstId == 0 || lastId < firstId || lastId - firstId >= 0x100 || !m_userToolbars.empty())
        return FALSE;
    m_nFirstUserToolbarId = firstId;
    m_userToolbars.resize(lastId - firstId + 1);
    return TRUE;
}

CToolBar* CMDIFrameWndEx::GetUserToolBarByIndex(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_userToolbars.size())
        return nullptr;
    return m_userToolbars[static_cast<std::size_t>(index)].get();
}

BOOL CMDIFrameWndEx::IsUserDefinedToolbar(const CToolBar* bar) const
{
    // Null is ruled out first, since it would compare equal to an empty slot.
    return bar && std::any_of(m_userToolbars.begin(), m_userToolbars.end(),
                      [bar](const std::unique_ptr<CToolBar>& own) { return own.get() == bar; });
}

// Puts a new toolbar in the first empty slot and derives its id from that slot: with a first id of
// 100, slot 2 gets 102. Gives nullptr without a name, a frame window or a free slot. LoadBarState
// depends on the first empty slot being the one chosen.
CToolBar* CMDIFrameWndEx::CreateUserToolBar(const std::string& name)
{
    if (name.empty() || !m_hWnd)
        return nullptr;
    auto slot = std::find(m_userToolbars.begin(), m_userToolbars.end(), nullptr);
    if (slot == m_userToolbars.end())
        return nullptr;
    const UINT id = m_nFirstUserToolbarId + static_cast<UINT>(slot - m_userToolbars.begin());
    auto bar = std::make_unique<CToolBar>();
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    // The local pointer owns the bar until it moves into the slot, so a failed creation frees it
    // and leaves the slot empty.
    if (!bar->CreateEx(this, TBSTYLE_FLAT, style, RECT{1, 1, 1, 1}, id))
        return nullptr;
    bar->QtToolBar()->setIconSize(QSize(16, 16));
    bar->SetWindowText(name.c_str());
    ShowControlBar(bar.get(), TRUE);
    *slot = std::move(bar);
    return slot->get();
}

BOOL CMDIFrameWndEx::DeleteToolBar(CToolBar* bar)
{
    for (std::unique_ptr<CToolBar>& own : m_userToolbars) {
        if (own.get() == bar) {
            // The slot stays in the vector as null: the ids of the other toolbars do not shift,
            // and CreateUserToolBar can use it again.
            own.reset();
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CMDIFrameWndEx::OnToolbarCreateNew(WPARAM, LPARAM name)
{
    // The name travels as a char pointer in the LPARAM. A null one becomes an empty name, which
    // CreateUserToolBar refuses, so the sender gets 0.
    const char* text = reinterpret_cast<const char*>(name);
    return reinterpret_cast<LRESULT>(CreateUserToolBar(text ? text : ""));
}

void CMDIFrameWndEx::SaveBarState(const char* section) const
{
    CWinApp* app = AfxGetApp();
    if (app) {
        for (std::size_t i = 0; i < m_userToolbars.size(); ++i) {
            const UINT id = m_nFirstUserToolbarId + static_cast<UINT>(i);
            // An empty slot is written too, as an empty name; otherwise a toolbar deleted since
            // the last save would come back from its old entry.
            app->WriteProfileString(section, Key("UserToolbar", id).c_str(),
                m_userToolbars[i] ? m_userToolbars[i]->QtToolBar()->windowTitle().toStdString().c_str() : "");
        }
        for (CControlBar* bar : ControlBars()) {
            auto* toolbar = dynamic_cast<CToolBar*>(bar);
            if (!toolbar || !toolbar->IsCustomizable())
                continue;
            app->WriteProfileString(section, Key("ToolbarButtons", toolbar->GetBarId()).c_str(),
                JoinIds(toolbar->GetButtons()).c_str());
            app->WriteProfileString(section, Key("ToolbarLabels", toolbar->GetBarId()).c_str(),
                toolbar->AreTextLabels() ? "1" : "0");
        }
    }
    CMDIFrameWnd::SaveBarState(section);
}

BOOL CMDIFrameWndEx::LoadBarState(const char* section)
{
    // The user's toolbars and buttons come back before the layout places them.
    if (CWinApp* app = AfxGetApp()) {
        for (std::size_t i = 0; i < m_userToolbars.size(); ++i) {
            const UINT id = m_nFirstUserToolbarId + static_cast<UINT>(i);
            const std::string name = app->GetProfileString(section, Key("UserToolbar", id).c_str(), "").GetString();
            // An empty name means the slot had no toolbar when saved; a toolbar already in the
            // slot is kept as it is.
            if (name.empty() || m_userToolbars[i])
                continue;
            // The slot of the saved id is taken: the ones before it are held while it is made.
            std::vector<std::size_t> held;
            for (std::size_t j = 0; j < i; ++j)
                if (!m_userToolbars[j])
                    held.push_back(j);
            // With slots 0 and 1 empty and a name saved for slot 2, placeholders fill 0 and 1, so
            // CreateUserToolBar picks slot 2 and the toolbar gets its old id back, under which its
            // buttons were saved.
            for (std::size_t j : held)
                m_userToolbars[j] = std::make_unique<CToolBar>();
            CreateUserToolBar(name);
            for (std::size_t j : held)
                m_userToolbars[j].reset();
        }
        for (CControlBar* bar : ControlBars()) {
            auto* toolbar = dynamic_cast<CToolBar*>(bar);
            if (!toolbar || !toolbar->IsCustomizable())
                continue;
            const std::string buttons =
                app->GetProfileString(section, Key("ToolbarButtons", toolbar->GetBarId()).c_str(), kNotStored).GetString();
            // Without a saved entry the toolbar keeps the buttons it has, while a saved empty list
            // takes them all away.
            if (buttons != kNotStored)
                toolbar->SetButtons(SplitIds(buttons));
            const std::string labels =
                app->GetProfileString(section, Key("ToolbarLabels", toolbar->GetBarId()).c_str(), "0").GetString();
            toolbar->EnableTextLabels(labels == "1");
        }
    }
    return CMDIFrameWnd::LoadBarState(section);
}

BOOL CMDIFrameWndEx::OnBarContextMenu(const POINT&)
{
    // With the pane menu turned off the click is reported as not handled.
    if (!m_bPaneMenu)
        return FALSE;
    ShowPaneMenu();
    return TRUE;
}
