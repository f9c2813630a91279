#pragma once
// Quenlo's resources as tables registered with the framework's resource registry: menus and
// accelerators, toolbars with their button images, the string table, and the dialog templates
// of the windows the application itself shows. RegisterQuenloResources registers them all; it
// may run again (each id is simply registered anew).

void RegisterQuenloResources();

void RegisterQuenloMenus();
void RegisterQuenloToolBars();
void RegisterQuenloStrings();
void RegisterQuenloImages();
void RegisterQuenloDialogs();
