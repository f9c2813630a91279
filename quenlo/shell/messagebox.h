#pragma once
// The one way the program shows a message box. Every box goes through ShowMessageBox, which
// hands it to the installed handler: the application installs one that shows a Qt message box;
// tests install one that records the text; without one the text goes to standard error and the
// first button counts as pressed.
#include "win/windef.h"
#include "win/winmsgbox.h"

#include <functional>
#include <string>
#include <vector>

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
