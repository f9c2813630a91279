/*
 * Ties pane kinds 1, 4 and 5 to their dialog classes and template ids, so that a pane can build
 * its dialog through one stored function per kind.
 */
#include "app/panes/panedialogfactories.h"

#include "app/panes/dlglibrary.h"
#include "app/panes/dlgmsglog.h"
#include "app/panes/dlgxmltreeview.h"
#include "app/panes/qerddockablepane.h"
#include "app/res/resource.h"

#include <memory>

namespace {

template <class Dialog>
std::unique_ptr<CDialog> Make(CWnd* pane, UINT templateId)
{
    auto dialog = std::make_unique<Dialog>(pane);
    // A failed Create frees the object here and gives null, which the pane treats as having no
    // dialog.
    if (!dialog->Create(templateId, pane)) return nullptr;
    return dialog;
}

} // namespace

void RegisterPaneDialogFactories()
{
    CQerdDockablePane::SetDialogFactory(1, [](CWnd* pane) { return Make<CDlgLibrary>(pane, IDD_LIBRARY); });
    CQerdDockablePane::SetDialogFactory(4, [](CWnd* pane) { return Make<CDlgXMLTreeview>(pane, IDD_XML_WINDOW); });
    CQerdDockablePane::SetDialogFactory(5, [](CWnd* pane) { return Make<CDlgMsgLog>(pane, IDD_MEMO); });
}
