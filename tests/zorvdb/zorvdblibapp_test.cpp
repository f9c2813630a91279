// The library's module object next to a host that has its own application object, named
// `theApp` as hosts name it: each keeps its own object, and host and library reach one framework
// (one application pointer, one window table).
#include "zorvdb/zorvdblibapp.h"

#include "mfcui/cwinapp.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

// The host's application object, made when the program starts (after the library was loaded).
CWinApp theApp("ZorvDbTestHost");

namespace {

// The file name of the shared object that holds `address`.
std::string ObjectFileOf(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return std::string();
    return info.dli_fname;
}

// A function of the framework as the library resolves it (its own dependencies first).
void* LibrarySymbol(const char* mangled)
{
    void* library = dlopen(ObjectFileOf(&ZorvDbLibModule()).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) return nullptr;
    void* symbol = dlsym(library, mangled);
    dlclose(library);
    return symbol;
}

} // namespace

TEST(ZorvDbLibAppTest, TheHostKeepsItsApplicationObject)
{
    CZorvDbLibApp& module = ZorvDbLibModule();
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_NE(static_cast<CWinApp*>(&module), &theApp);
    EXPECT_FALSE(theApp.IsLibraryModule());
    EXPECT_EQ(theApp.m_pszAppName, "ZorvDbTestHost");
}

TEST(ZorvDbLibAppTest, TheModuleIsNamedAfterTheLibraryAndFoundByThatName)
{
    CZorvDbLibApp& module = ZorvDbLibModule();
    EXPECT_TRUE(module.IsLibraryModule());
    // The object lives in the library itself, not in the host.
    const std::string file = ObjectFileOf(&module);
    EXPECT_NE(file.find("libZorvDbLib"), std::string::npos) << file;
    EXPECT_TRUE(module.m_pszAppName == "libZorvDbLib" || module.m_pszAppName == "libZorvDbLibD") << module.m_pszAppName;
    EXPECT_EQ(ZorvGetLibraryModule(module.m_pszAppName.c_str()), static_cast<CWinApp*>(&module));
    EXPECT_EQ(ZorvGetLibraryModule("ZorvDbTestHost"), nullptr);
    EXPECT_EQ(ZorvGetLibraryModule(nullptr), nullptr);
    EXPECT_EQ(module.m_pMainWnd, nullptr);
    EXPECT_TRUE(module.InitInstance());
    // A module runs no message loop.
    EXPECT_EQ(module.Run(), 0);
}

TEST(ZorvDbLibAppTest, HostAndLibraryShareOneFramework)
{
    // The application pointer as the library reaches it.
    auto libraryAfxGetApp = reinterpret_cast<CWinApp* (*)()>(LibrarySymbol("_Z9AfxGetAppv"));
    ASSERT_NE(libraryAfxGetApp, nullptr);
    EXPECT_EQ(libraryAfxGetApp(), &theApp);

    // A window the host makes is a window for the library too.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"ZorvDbHostWindow";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, L"ZorvDbHostWindow", L"host", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    auto libraryIsWindow = reinterpret_cast<BOOL (*)(HWND)>(LibrarySymbol("_Z8IsWindowP6HWND__"));
    ASSERT_NE(libraryIsWindow, nullptr);
    EXPECT_TRUE(libraryIsWindow(hwnd));
    DestroyWindow(hwnd);
    EXPECT_FALSE(libraryIsWindow(hwnd));
}
