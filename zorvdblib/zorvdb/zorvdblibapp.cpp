#include "zorvdb/zorvdblibapp.h"

BEGIN_MESSAGE_MAP(CZorvDbLibApp, CWinApp)
END_MESSAGE_MAP()

CZorvDbLibApp::CZorvDbLibApp() : CWinApp(ZorvLibraryModuleTag{}, nullptr) {}

CZorvDbLibApp::~CZorvDbLibApp() = default;

BOOL CZorvDbLibApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}

// Hidden: a host that has a global of the same name (most do) must not bind the library's
// references to its own object, nor the library construct itself into the host's.
__attribute__((visibility("hidden"))) CZorvDbLibApp theApp;

namespace {
// The library's attach and detach: the module object is initialised once it exists and told
// when the library goes.
struct ZorvDbLibAttach {
    ZorvDbLibAttach() { theApp.InitInstance(); }
    ~ZorvDbLibAttach() { theApp.ExitInstance(); }
} g_attach;
} // namespace

CZorvDbLibApp& ZorvDbLibModule() { return theApp; }
