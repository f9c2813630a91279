#include "app/res/quenloresources.h"

void RegisterQuenloResources()
{
    RegisterQuenloStrings();
    RegisterQuenloMenus();
    RegisterQuenloToolBars();
    RegisterQuenloImages();
    RegisterQuenloDialogs();
}
