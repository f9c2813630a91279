#pragma once
// The one way the program shows a message box. Every box goes through ShowMessageBox, which
// hands it to the installed handler: the application installs one that shows a Qt message box;
// tests install one that records the text; without one the text goes to standard error and the
// first button counts as pressed.
#include "win/windef.h"

#include <functional>
#include <string>
#include <vector>

#ifndef MB_OK
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#endif
#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#endif

// Text and caption are UTF-8; `type` holds the MB_ button and icon flags. Returns the ID of
// the button that closed the box.
using MessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, UINT type)>;

int ShowMessageBox(const std::string& text, const std::string& caption = std::string(), UINT type = MB_OK);

// Installs `handler` (an empty one restores the default) and returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The button a box of this type answers when nobody can press one: its first button.
int DefaultMessageBoxButton(UINT type);

// For tests: records every box shown while it lives and answers with `answer` (0: the first
// button), then puts the previous handler back.
class MessageBoxRecorder {
public:
    struct Box {
        std::string text;
        std::string caption;
        UINT type;
    };
    explicit MessageBoxRecorder(int answer = 0);
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;
    ~MessageBoxRecorder();

    const std::vector<Box>& Boxes() const { return m_boxes; }
    std::vector<std::string> Texts() const;
    void Clear() { m_boxes.clear(); }

private:
    std::vector<Box> m_boxes;
    MessageBoxHandler m_previous;
};
