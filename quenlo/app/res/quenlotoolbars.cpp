// Quenlo's toolbars and their button images, and the program's other images (icons, splash).
// Image files live under "res/" in the program's folder (copied there from data/res/).
#include "app/res/quenloresources.h"
#include "app/res/resource.h"

#include "mfcui/zorvresources.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// A toolbar whose image for each button is "res/toolbar/<size>/<id>.png".
ZorvToolBarResource MakeToolBar(int size, std::vector<UINT> buttons)
{
    ZorvToolBarResource bar;
    bar.width = size;
    bar.height = size;
    bar.buttons = std::move(buttons);
    for (UINT id : bar.buttons)
        if (id != ID_SEPARATOR)
            bar.images.push_back("res/toolbar/" + std::to_string(size) + "/" + std::to_string(id) + ".png");
    return bar;
}

} // namespace

void RegisterQuenloToolBars()
{
    // The standard toolbar: the high-colour one is in use, the other is its 4-bit alternative.
    zorvres::RegisterToolBar(IDR_MAINFRAME_256,
        MakeToolBar(16, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_APP_ABOUT}));
    zorvres::RegisterToolBar(IDR_MAINFRAME,
        MakeToolBar(16, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY,
                            ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT}));
    // "뷰": camera, projections, display modes, dimension, the selection's display.
    zorvres::RegisterToolBar(IDR_VIEW_TOOLBAR,
        MakeToolBar(16, {ID_VIEW_FITALL, ID_VIEW_ZOOM_WINDOW, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_PAN,
                            ID_VIEW_ROTATE, ID_SEPARATOR, ID_VIEWPORT_SW_ISO, ID_VIEWPORT_SE_ISO,
                            ID_VIEWPORT_NE_ISO, ID_VIEWPORT_NW_ISO, ID_SEPARATOR, ID_VIEWPORT_TOP,
                            ID_VIEWPORT_BOTTOM, ID_VIEWPORT_FRONT, ID_VIEWPORT_BACK, ID_VIEWPORT_LEFT,
                            ID_VIEWPORT_RIGHT, ID_SEPARATOR, ID_MODE_WIREFRAME, ID_MODE_SHADING, ID_MODE_TEXTURE,
                            ID_SEPARATOR, ID_UTIL_INSERT_DIMENSION, ID_SEPARATOR, ID_UTIL_ERASE_SELECTED,
                            ID_UTIL_SELECTED_WIREFRAME, ID_UTIL_REDRAW}));
    // The pane toolbar of the parameter-relation figure and the memo pane.
    zorvres::RegisterToolBar(IDR_PANE_TOOLBAR, MakeToolBar(24, {ID_PANE_PAN, ID_PANE_ZOOM_IN, ID_PANE_ZOOM_OUT, ID_PANE_FIT}));
}

void RegisterQuenloImages()
{
    zorvres::RegisterImage(IDR_MAINFRAME, "res/quenlo.png");
    zorvres::RegisterImage(IDR_QuenloTYPE, "res/quenlodoc.png");
    zorvres::RegisterImage(IDI_IFCTREE_PANE, "res/ifctree16.png");
    zorvres::RegisterImage(IDI_IFCTREE_PANE_HC, "res/ifctree16hc.png");
    zorvres::RegisterImage(IDB_SPLASH, "res/splash.png");
}
