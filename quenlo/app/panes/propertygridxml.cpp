/*
 * Carries an edited template parameter from its grid row to the document's parameter tables in two
 * phases: the tables are asked one after another, then all commit or all discard. OnUpdateValue
 * starts the log collecting, calls ApplyToTables, and then either redisplays the model or restores
 * the old text and shows the collected messages. Showing a refusal and redisplaying each go
 * through a handler slot shared by all rows.
 */
#include "app/panes/propertygridxml.h"

#include "app/ifcbrowserdoc.h"
#include "app/panes/dlgerrorview.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cwinapp.h"
#include "ifc/jexobject.h"
#include "shell/parameter.h"
#include "shell/parametertable.h"
#include "shell/zorvlogwriter.h"

namespace {

// The slot is built on first use, so it exists whichever code asks first, and comes back by
// reference so that the setter can replace it.
CPropertyGridXML::ErrorViewHandler& ErrorView()
{
    static CPropertyGridXML::ErrorViewHandler handler;
    return handler;
}

CPropertyGridXML::RedisplayHandler& Redisplay()
{
    static CPropertyGridXML::RedisplayHandler handler;
    return handler;
}

void ShowRefusal(const std::vector<std::string>& messages)
{
    if (ErrorView()) {
        ErrorView()(messages);
        return;
    }
    CDlgErrorView view(messages);
    view.DoModal();
}

// The main frame's active document redisplays its template.
void RedisplayActiveDocument()
{
    if (Redisplay()) {
        Redisplay()();
        return;
    }
    // Without an MDI main frame, an active child or a document of this type there is nothing to
    // redisplay, and the edit still stands.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!frame) return;
    CMDIChildWnd* child = frame->MDIGetActive();
    if (!child) return;
    if (auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(child->GetActiveDocument())) doc->RedisplayTemplate();
}

// A null map gives an empty list and null entries are skipped, so callers can use each pointer
// unchecked. The tables stay owned elsewhere.
std::vector<CParameterTable*> TablesOf(CMapStringToPtr* tables)
{
    std::vector<CParameterTable*> list;
    if (!tables) return list;
    for (const auto& entry : *tables) {
        if (entry.value) list.push_back(static_cast<CParameterTable*>(entry.value));
    }
    return list;
}

} // namespace

CPropertyGridXML::CPropertyGridXML(const CStringA& name, const CStringA& value, CParameter* parameter)
    : CMFCPropertyGridProperty(name.GetString(), COleVariant(value), nullptr, reinterpret_cast<DWORD_PTR>(parameter))
{
}

CPropertyGridXML::ErrorViewHandler CPropertyGridXML::SetErrorViewHandler(ErrorViewHandler handler)
{
    // The old handler is handed back so that a caller can restore it later.
    ErrorViewHandler old = std::move(ErrorView());
    ErrorView() = std::move(handler);
    return old;
}

void CPropertyGridXML::ShowErrorView(const std::vector<std::string>& messages) { ShowRefusal(messages); }

CPropertyGridXML::RedisplayHandler CPropertyGridXML::SetRedisplayHandler(RedisplayHandler handler)
{
    RedisplayHandler old = std::move(Redisplay());
    Redisplay() = std::move(handler);
    return old;
}

bool CPropertyGridXML::ApplyToTables(CMapStringToPtr* tables, CJexObject* object, const CStringA& name,
                                     const CStringA& text)
{
    // With no tables at all, nothing refuses and the result is true.
    const std::vector<CParameterTable*> list = TablesOf(tables);
    // Every table checks the new value before any of them keeps it.
    bool accepted = true;
    for (CParameterTable* table : list) {
        if (!table->SetValue(name, text)) {
            accepted = false;
            break;
        }
    }
    if (!accepted) {
        // If the second of three tables refuses, the first already holds the new value and the
        // third was not asked; all three are told to discard.
        for (CParameterTable* table : list) table->DiscardValues();
        return false;
    }
    for (CParameterTable* table : list) {
        // Each table commits before the object is updated from it.
        table->CommitValues();
        if (object) object->Update(name, table);
    }
    return true;
}

BOOL CPropertyGridXML::OnUpdateValue()
{
    if (!m_pWndInPlace) return FALSE;
    CStringA text;
    m_pWndInPlace->GetWindowText(text);
    const CStringA current = FormatProperty();
    if (text == current) return FALSE;

    CParameter* parameter = GetParameter();
    if (parameter && m_pParameterTables) {
        ZorvLogWriter* log = ZorvLogWriter::GetInstance();
        // Collecting has to start before the tables check the value, since the messages are read
        // right after a refusal.
        log->StartCollecting();
        if (!ApplyToTables(m_pParameterTables, m_pObject, parameter->GetName(), text)) {
            m_pWndInPlace->SetWindowText(current.GetString());
            ShowRefusal(log->GetMessages());
            return FALSE;
        }
        RedisplayActiveDocument();
    }
    // A row without a parameter or tables comes straight here and behaves as an ordinary grid row.
    return CMFCPropertyGridProperty::OnUpdateValue();
}
