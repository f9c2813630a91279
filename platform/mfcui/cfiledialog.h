#pragma once
// CFileDialog: asks for a file name to open or save, through the modal seam (a Qt file chooser
// in the program, a script in tests). The filter is written "Name (*.ext)|*.ext|...||".
//
// While it runs, the dialog is a window of ours: a hidden frame (the dialog's parent window,
// its client area FrameWidth() by 400 pixels) holding the dialog's own child window, which the chooser
// fills. Before the chooser starts, OnInitDialog may add windows to the frame and resize it;
// while it is open, OnFolderChange follows each change of folder and OnFileNameChange each
// change of the selected file (GetPathName and GetFileExt then tell the file selected). The
// windows are destroyed when DoModal returns.
#include "mfc/cstring.h"
#include "mfcwnd/wnd.h"
#include "mfcui/zorvmodal.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

class CFileDialog : public CWnd {
public:
    CFileDialog(BOOL open, const char* defaultExt = nullptr, const char* fileName = nullptr,
        DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr, CWnd* parent = nullptr,
        DWORD size = 0, BOOL vistaStyle = TRUE);
    ~CFileDialog() override;

    // IDOK with a name chosen, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    CStringA GetPathName() const { return m_path; }
    CStringA GetFileName() const;
    CStringA GetFileExt() const;
    CStringA GetFileTitle() const;

    std::string m_title;

    // The frame's client size before OnInitDialog: at least 600 wide, and as wide as the chooser
    // needs to show its columns whole (ZorvFileChooserWidth).
    static constexpr int kFrameWidth = 600;
    static constexpr int kFrameHeight = 400;
    static int FrameWidth();

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnFolderChange() {}
    virtual void OnFileNameChange() {}

private:
    class Site : public CZorvFileDialogSite {
    public:
        explicit Site(CFileDialog& dialog) : m_dialog(dialog) {}
        HWND ChooserWindow() const override { return m_dialog.m_hWnd; }
        void FolderChanged() override { m_dialog.OnFolderChange(); }
        void SelectionChanged(const std::string& path) override;

    private:
        CFileDialog& m_dialog;
    };

    bool CreateFrame();
    void DestroyFrame();

    BOOL m_open;
    std::string m_defaultExt;
    std::string m_fileName;
    DWORD m_flags;
    std::string m_filter;
    CWnd* m_pParentWnd;
    CStringA m_path;
    HWND m_frame = nullptr;
    Site m_site{*this};
};
