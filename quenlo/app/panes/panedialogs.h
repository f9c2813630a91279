#pragma once
// The dialog templates of the panes (IFC Tree 312, XML Window 309, Library 310, Memo 327), the
// option dialog (316), the error view (319), the add-memo dialog (329) and the template manager
// (317), registered with the framework's dialog templates. May run again.
void RegisterPaneDialogs();
// Registers them unless they are registered already (the pane dialogs' constructors call it).
void EnsurePaneDialogs();
