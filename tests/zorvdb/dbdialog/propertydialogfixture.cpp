/*
 * Builds and takes down the surroundings of a property dialog test: a fresh database made current,
 * a recording view offered as the active one, and a sink that collects the messages meant for the
 * user. SetUp keeps the previous database, view source and sink, and TearDown puts them back, so
 * one test does not leak into the next. The view source and sink are free functions, so they reach
 * the fixture through a file-level pointer and a static list.
 */
#include "propertydialogfixture.h"

#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"

namespace {
CZorvRecordingView* g_view = nullptr;
CView* RecordingView() { return g_view; }
void RecordMessage(const wchar_t* text) { ZorvPropertyDialogTest::Messages().push_back(text ? text : L""); }
} // namespace

void ZorvPropertyDialogTest::SetUp()
{
    ZorvTestQtApp(true);
    ZorvResetWindowState();
    oldCurrent = _gpDatabase;
    db = std::make_unique<CZorvDbDatabase>();
    _gpDatabase = db.get();
    view = new CZorvRecordingView;
    ASSERT_TRUE(view->Create(nullptr, L"host", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    g_view = view;
    oldSource = ZorvDbHost::SetActiveViewSource(&RecordingView);
    // The list is static and outlives each test, so it is emptied before the sink is connected.
    Messages().clear();
    oldSink = ZorvDbHost::SetMessageSink(&RecordMessage);
}

std::vector<std::wstring>& ZorvPropertyDialogTest::Messages()
{
    static std::vector<std::wstring> messages;
    return messages;
}

void ZorvPropertyDialogTest::DrawViewOnBlack()
{
    viewDC = std::make_unique<CClientDC>(view);
    viewDC->SetBkColor(RGB(0, 0, 0));
    db->displayTable()->getCurrentRecord()->setView(view, viewDC.get());
}

void ZorvPropertyDialogTest::TearDown()
{
    // The display record holds pointers to the view and its DC, so they are cleared while both
    // still exist.
    if (viewDC) db->displayTable()->getCurrentRecord()->setView(nullptr, nullptr);
    viewDC.reset();
    ZorvDbHost::SetActiveViewSource(oldSource);
    ZorvDbHost::SetMessageSink(oldSink);
    g_view = nullptr;
    if (view) view->DestroyWindow();
    ZorvResetWindowState();
    // The global is restored before the database is destroyed, so it does not point at a dead
    // object.
    _gpDatabase = oldCurrent;
    db.reset();
}

INT_PTR ZorvPropertyDialogTest::RunModal(CDialog& dlg, std::function<void()> actions)
{
    CZorvInputScript script;
    // The actions are queued first because DoModal blocks until the dialog ends.
    script.Do(std::move(actions));
    return dlg.DoModal();
}

void ZorvPropertyDialogTest::Click(CDialog& dlg, UINT id)
{
    HWND button = ::GetDlgItem(dlg.m_hWnd, static_cast<int>(id));
    // A fatal assertion leaves just this function; the calling test carries on after it.
    ASSERT_NE(button, nullptr) << id;
    ::SendMessageW(button, BM_CLICK, 0, 0);
}

void ZorvPropertyDialogTest::SetText(CDialog& dlg, UINT id, const wchar_t* text)
{
    ::SetWindowTextW(::GetDlgItem(dlg.m_hWnd, static_cast<int>(id)), text);
}

CStringW ZorvPropertyDialogTest::Text(CDialog& dlg, UINT id)
{
    CStringW text;
    // A missing control yields an empty string rather than a failure.
    if (CWnd* item = dlg.GetDlgItem(id)) item->GetWindowText(text);
    return text;
}
