#pragma once
// CZorvDrawApp: the host's application object. It registers the resources, the drawing template
// (documents of ".qdx" files in MDI child frames) and the main frame, and opens the drawing named
// on the command line or a new one.
#include "mfcui/cwinapp.h"
#include "zorvdrawstartoptions.h"

#include <memory>

class CZorvDrawMessages;
class CZorvPromptHandler;

class CZorvDrawView;

class CZorvDrawApp : public CWinApp {
public:
    CZorvDrawApp();
    ~CZorvDrawApp() override;

    BOOL InitInstance() override;
    // The main window's place (and whether it is maximised) is saved when it closes and comes
    // back at the next start, in the profile section "Workspace".
    void OnMainFrameClosing(CFrameWnd* frame) override;
    const ZorvDrawStartOptions& Options() const { return m_options; }
    // The view of the active child frame (what the library's thumbnail and dialogs draw on).
    static CZorvDrawView* ActiveView();
    // Saves a picture of the main window into `file`; false when there is nothing to save.
    static bool SaveScreenshot(const std::string& file);

protected:
    // File > Open asks with the drawing file dialog that shows the selected drawing's thumbnail.
    BOOL DoPromptFileName(CStringA& fileName, const char* title, DWORD flags, BOOL open, CDocTemplate* tmpl) override;
    void ScheduleExitAfterOpen();
    ZorvDrawStartOptions m_options;
    // The interactive layer's prompts (the library's _hPROMPT while the application lives).
    std::unique_ptr<CZorvPromptHandler> m_prompts;
    // The library's messages shown to the user (boxes answered on standard error when unattended).
    std::unique_ptr<CZorvDrawMessages> m_messages;
    DECLARE_MESSAGE_MAP()
};
