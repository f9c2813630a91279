#pragma once
// CFileDialog: asks for a file name to open or save, through the modal seam (a Qt file dialog
// in the program, a script in tests). The filter is written "Name (*.ext)|*.ext|...||".
#include "mfc/cstring.h"
#include "mfcwnd/wnd.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

class CFileDialog {
public:
    CFileDialog(BOOL open, const char* defaultExt = nullptr, const char* fileName = nullptr,
        DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK with a name chosen, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    CStringA GetPathName() const { return m_path; }
    CStringA GetFileName() const;
    CStringA GetFileExt() const;
    CStringA GetFileTitle() const;

    std::string m_title;

private:
    BOOL m_open;
    std::string m_defaultExt;
    std::string m_fileName;
    DWORD m_flags;
    std::string m_filter;
    CStringA m_path;
};
