#pragma once
// The in-place editor of a property-grid row: a child window of the grid standing for the Qt
// editor (a line edit, or a combo box for rows with options). Its window text is the editor's
// text both ways: GetWindowText reads what the user typed, SetWindowText puts text into it.
#include "mfcwnd/wnd.h"

#include <QMetaObject>
#include <QPointer>

#include <vector>

class QWidget;

class CZorvPropertyInPlaceEdit : public CWnd {
public:
    CZorvPropertyInPlaceEdit() = default;
    ~CZorvPropertyInPlaceEdit() override;

    // Makes the window (a child of `grid`) standing for `editor`.
    BOOL CreateFor(CWnd* grid, QWidget* editor, UINT id);
    QWidget* Editor() const;

    using CWnd::GetWindowText;
    using CWnd::SetWindowText;
    void GetWindowText(CStringA& text) const;
    void SetWindowText(const char* text);
    // The text of the editor (UTF-8).
    std::string Text() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void PushToEditor(const std::wstring& text);
    void PullFromEditor();
    QPointer<QWidget> m_editor;
    std::vector<QMetaObject::Connection> m_connections;
    bool m_pushing = false;
};
