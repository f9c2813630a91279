#pragma once
// The one seam through which the framework asks the user something modally: message boxes,
// file dialogs, colour dialogs, popup menus, a line of text. The program gets real Qt dialogs; a test installs
// a CZorvModalScript that answers each request from its list and records it. Without a display
// of its own (offscreen platform) and without a script, the seam answers as a user who cancels
// (a message box: its first button) and says so on standard error, so nothing blocks.
// While a window of the program is being closed (zorvmodalscope.h) nobody is asked: a request
// answers as cancelled (a box as its close box would) and one that is up is ended so.
#include "win/windef.h"
#include "win/winmsgbox.h"
#include "win/winuser.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CDialog;
class QDialog;

// What a file dialog of the framework (CFileDialog) hears while the chooser is open: the window
// the chooser fills (a child of the dialog's frame), a change of folder and a change of the
// selected file (full path).
class CZorvFileDialogSite {
public:
    virtual ~CZorvFileDialogSite() = default;
    virtual HWND ChooserWindow() const = 0;
    virtual void FolderChanged() = 0;
    virtual void SelectionChanged(const std::string& path) = 0;
};

struct ZorvFileDialogRequest {
    bool open = true;
    std::string title;
    std::string filter;      // "Name (*.ext)|*.ext|...|" as the framework writes it
    std::string defaultExt;  // without the dot
    std::string initialName;
    // The folder the chooser starts in. FileDialog fills it when the request names none (its
    // initial name has no folder): the folder where the user last opened or saved a file.
    std::string initialFolder;
    DWORD flags = 0;
    // The framework's dialog hearing the chooser's events; nullptr for a plain question.
    CZorvFileDialogSite* site = nullptr;
};

struct ZorvModalHandlers {
    // Texts UTF-8; answers the id of the button pressed.
    std::function<int(const std::string& text, const std::string& caption, UINT type)> messageBox;
    // Fills `path` and answers true, or answers false (cancelled).
    std::function<bool(const ZorvFileDialogRequest& request, std::string& path)> fileDialog;
    std::function<bool(COLORREF initial, COLORREF& chosen)> colorDialog;
    // The command chosen from the popup (already updated), 0 when dismissed.
    std::function<UINT(HMENU menu, POINT screen)> popupMenu;
    // A line of text asked for under `label` (`text` holds the proposal): answers false when cancelled.
    std::function<bool(const std::string& title, const std::string& label, std::string& text)> textInput;
    // A dialog of the framework's own (shown, not yet answered): answers its result.
    std::function<int(QDialog& dialog)> dialog;
    // A dialog made from a template (CDialog::DoModal), made and initialised but not yet run:
    // true with the result it ends with, or false to leave it to the user (its modal loop runs).
    std::function<bool(CDialog& dialog, INT_PTR& result)> templateDialog;
};

class CZorvModal {
public:
    static int MessageBox(const std::string& text, const std::string& caption, UINT type);
    // Asks for a file name; the folder of the name chosen is where the next dialog that names no
    // folder starts (zorvlastfolder.h).
    static bool FileDialog(const ZorvFileDialogRequest& request, std::string& path);
    static bool ColorDialog(COLORREF initial, COLORREF& chosen);
    static UINT PopupMenu(HMENU menu, POINT screen);
    static bool TextInput(const std::string& title, const std::string& label, std::string& text);
    // Runs a Qt dialog of the framework modally; answers its result (rejected when nobody can
    // answer).
    static int RunDialog(QDialog& dialog);

    // Replaces the handlers (an empty one keeps the default of its kind); returns the old ones.
    static ZorvModalHandlers SetHandlers(ZorvModalHandlers handlers);
    // A dialog made from a template asks here whether it is answered without its modal loop
    // (TemplateDialog handler); true with its result when it is.
    static bool AnswerTemplateDialog(CDialog& dialog, INT_PTR& result);

    // For unattended runs (nobody is there to answer), every modal request is answered at once
    // and told on standard error: message boxes write "[caption] text" and answer their default
    // button; dialogs made from templates write "[caption] " and the texts they show, and are
    // cancelled; file, colour and framework dialogs, text questions and popup menus write what
    // they ask and are cancelled. Answers the handlers that were installed before.
    static ZorvModalHandlers AnswerBoxesOnStandardError();
    // The line an unattended run writes for a dialog made from a template: "[caption] " (the
    // default caption for a dialog without one) and the texts of its static and edit controls,
    // one after the other.
    static std::string DescribeDialog(HWND dialog);
    // Real boxes and dialogs on the offscreen platform too (tests that drive them with key
    // events); answers the previous setting.
    static bool ShowDialogsOffscreen(bool shown);
    // The caption boxes get when they have none (the application's title).
    static void SetDefaultCaption(std::string caption);
    static const std::string& DefaultCaption();

private:
    // The file dialog itself: the handler, or the chooser.
    static bool AskFileName(const ZorvFileDialogRequest& request, std::string& path);
};

// How wide a file chooser is made (in the application's font) for its Size, Type and Date Modified
// columns to show whole beside names thirty characters wide.
int ZorvFileChooserWidth();

// The default button of a box type (what Enter or a closed box gives): the one MB_DEFBUTTON2
// or MB_DEFBUTTON3 names when the box has it, else the first.
int ZorvDefaultMessageBoxButton(UINT type);
// What a box answers when it is closed without a choice (a window of the program was closed
// while it was up): Cancel where it has one, else No, else Abort, else OK.
int ZorvClosedMessageBoxAnswer(UINT type);

// For tests: answers requests from lists, in order, and records every request. A request with
// no answer left fails the test's expectation (recorded in Unanswered()) and is cancelled.
class CZorvModalScript {
public:
    CZorvModalScript();
    ~CZorvModalScript();
    CZorvModalScript(const CZorvModalScript&) = delete;
    CZorvModalScript& operator=(const CZorvModalScript&) = delete;

    CZorvModalScript& AnswerBox(int button);
    CZorvModalScript& ChooseFile(std::string path); // empty: cancel
    // As ChooseFile, after `browse` has acted as the user moving about in the chooser (it gets
    // the dialog's site; a request without one answers without browsing).
    CZorvModalScript& ChooseFile(std::string path, std::function<void(CZorvFileDialogSite&)> browse);
    CZorvModalScript& ChooseColor(COLORREF color);
    CZorvModalScript& CancelColor();
    CZorvModalScript& ChooseCommand(UINT id); // 0: dismiss the popup
    CZorvModalScript& EnterText(std::string text);
    CZorvModalScript& CancelText();
    // Acts on the next framework dialog as the user would (it is shown meanwhile); the dialog
    // is rejected afterwards if `act` left it open.
    CZorvModalScript& UseDialog(std::function<void(QDialog&)> act);

    struct Box {
        std::string text;
        std::string caption;
        UINT type;
    };
    const std::vector<Box>& Boxes() const { return m_boxes; }
    const std::vector<ZorvFileDialogRequest>& FileRequests() const { return m_files; }
    int ColorRequests() const { return m_colors; }
    int PopupRequests() const { return m_popups; }
    // The labels of the text requests, in order.
    const std::vector<std::string>& TextRequests() const { return m_texts; }
    // Descriptions of requests that found no answer.
    const std::vector<std::string>& Unanswered() const { return m_unanswered; }

private:
    ZorvModalHandlers m_previous;
    std::deque<int> m_boxAnswers;
    std::deque<std::pair<std::string, std::function<void(CZorvFileDialogSite&)>>> m_fileAnswers;
    std::deque<std::pair<bool, COLORREF>> m_colorAnswers;
    std::deque<UINT> m_popupAnswers;
    std::deque<std::pair<bool, std::string>> m_textAnswers;
    std::deque<std::function<void(QDialog&)>> m_dialogActs;
    std::vector<std::string> m_texts;
    std::vector<Box> m_boxes;
    std::vector<ZorvFileDialogRequest> m_files;
    int m_colors = 0;
    int m_popups = 0;
    std::vector<std::string> m_unanswered;
};

// The framework's message box (the application's title as caption). UTF-8 or wide text, or a
// string id.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
