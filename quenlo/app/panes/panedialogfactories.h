#pragma once
// Lets the docking panes of kinds 1 (Library), 4 (XML Window) and 5 (Memo) make their dialogs
// (CQerdDockablePane::SetDialogFactory). The main frame calls it before it creates its panes.
void RegisterPaneDialogFactories();
