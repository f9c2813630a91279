#pragma once
// CZorvDbLibApp: the library's module object. The library uses its host's framework; this
// object is the library's application object as a module of that framework: it is made when the
// library is loaded and destroyed when it is unloaded, it never replaces the host's application
// object (AfxGetApp() keeps answering the host's) and it runs no message loop.
#include "mfcui/cwinapp.h"
#include "zorvdb/zorvexport.h"

class ZORVDB_EXPORT CZorvDbLibApp : public CWinApp {
public:
    // Without a name of its own: the module is named after the library's file.
    CZorvDbLibApp();
    ~CZorvDbLibApp() override;

    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};

// The library's one module object (`theApp` inside the library, which keeps that name to itself
// so that a host's own `theApp` never takes its place).
ZORVDB_EXPORT CZorvDbLibApp& ZorvDbLibModule();
