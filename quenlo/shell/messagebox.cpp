/*
 * Passes each message box to one process-wide handler guarded by a mutex, or prints it to standard
 * error when none is installed. SetMessageBoxHandler swaps the handler; MessageBoxRecorder uses
 * that swap to put itself in and to put the earlier one back.
 */
#include "shell/messagebox.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& HandlerMutex()
{
    static std::mutex m;
    return m;
}

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

int DefaultMessageBoxButton(UINT type)
{
    // The low four bits hold the button set, so icon flags are masked off first. Sets not listed,
    // MB_OK among them, answer IDOK.
    switch (type & 0x0F) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

int ShowMessageBox(const std::string& text, const std::string& caption, UINT type)
{
    MessageBoxHandler handler;
    {
        // The lock covers just the copy, so a running handler may show another box or replace the
        // handler without deadlock.
        std::lock_guard<std::mutex> lock(HandlerMutex());
        handler = Handler();
    }
    if (handler)
        return handler(text, caption, type);
    std::fprintf(stderr, "[message box]%s%s %s\n", caption.empty() ? "" : " ", caption.c_str(), text.c_str());
    return DefaultMessageBoxButton(type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(HandlerMutex());
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

MessageBoxRecorder::MessageBoxRecorder(int answer)
{
    m_previous = SetMessageBoxHandler([this, answer](const std::string& text, const std::string& caption, UINT type) {
        m_boxes.push_back(Box{text, caption, type});
        return answer != 0 ? answer : DefaultMessageBoxButton(type);
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    SetMessageBoxHandler(std::move(m_previous));
}

std::vector<std::string> MessageBoxRecorder::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& b : m_boxes)
        texts.push_back(b.text);
    return texts;
}
