#pragma once
// The dialog templates of the IFC Tree pane (312), the option dialog (316) and the error view
// (319), registered with the framework's dialog templates. May run again.
void RegisterPaneDialogs();
// Registers them unless they are registered already (the pane dialogs' constructors call it).
void EnsurePaneDialogs();
