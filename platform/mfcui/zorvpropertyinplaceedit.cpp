/*
 * Keeps the text of a window and the text of a Qt line edit or combo box equal. What the user
 * types arrives through Qt signals, and PullFromEditor stores it in the window; WM_SETTEXT goes
 * the other way, through WindowProc and PushToEditor, and is then read back. Both directions share
 * m_pushing, which keeps a push from being answered by a pull while it runs. The editor is held by
 * a QPointer, which turns null when the widget is deleted.
 */
#include "mfcui/zorvpropertyinplaceedit.h"

#include "win/unicodeconv.h"

#include <QComboBox>
#include <QLineEdit>

CZorvPropertyInPlaceEdit::~CZorvPropertyInPlaceEdit()
{
    // The editor may live on a moment (deleted later by its view): it no longer reports here.
    for (const auto& connection : m_connections)
        QObject::disconnect(connection);
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

BOOL CZorvPropertyInPlaceEdit::CreateFor(CWnd* grid, QWidget* editor, UINT id)
{
    // An object that already has its window returns FALSE here and keeps its first editor.
    if (!grid || !grid->m_hWnd || !editor || m_hWnd)
        return FALSE;
    m_editor = editor;
    RECT rect{0, 0, 0, 0};
    if (!CreateEx(0, nullptr, L"", WS_CHILD, rect, grid, id))
        return FALSE;
    // Every change the user makes is the window's text at once.
    auto sync = [this] { PullFromEditor(); };
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        m_connections.push_back(QObject::connect(line, &QLineEdit::textChanged, line, sync));
    else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        m_connections.push_back(QObject::connect(combo, &QComboBox::currentTextChanged, combo, sync));
        if (QLineEdit* line = combo->lineEdit())
            m_connections.push_back(QObject::connect(line, &QLineEdit::textChanged, line, sync));
    }
    // Takes over the text the editor already holds, since no signal announces it.
    PullFromEditor();
    return TRUE;
}

std::string CZorvPropertyInPlaceEdit::Text() const
{
    CStringW text;
    CWnd::GetWindowText(text);
    return unicode::WideToUtf8(text.GetString());
}

void CZorvPropertyInPlaceEdit::GetWindowText(CStringA& text) const
{
    text = CStringA(Text().c_str());
}

void CZorvPropertyInPlaceEdit::SetWindowText(const char* text)
{
    CWnd::SetWindowText(unicode::Utf8ToWide(text ? text : "").c_str());
}

void CZorvPropertyInPlaceEdit::PullFromEditor()
{
    // The signals raised by PushToEditor's own changes end here; WindowProc pulls once the push is
    // over.
    if (!m_hWnd || m_pushing)
        return;
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data()))
        text = line->text();
    else if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()))
        text = combo->currentText();
    std::wstring wide = unicode::Utf8ToWide(text.toStdString());
    // Stored as the window's text without coming back to the editor.
    ::DefWindowProcW(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void CZorvPropertyInPlaceEdit::PushToEditor(const std::wstring& text)
{
    QString qtext = QString::fromStdString(unicode::WideToUtf8(text));
    m_pushing = true;
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) {
        line->setText(qtext);
    } else if (auto* combo = qobject_cast<QComboBox*>(m_editor.data())) {
        // findText gives -1 for text that is not among the options. With "Yes" and "No" in a fixed
        // list, pushing "Maybe" leaves "Yes" selected, and the pull in WindowProc sets the
        // window's text back to "Yes".
        int index = combo->findText(qtext);
        if (combo->isEditable())
            combo->setEditText(qtext);
        else if (index >= 0)
            combo->setCurrentIndex(index);
    }
    m_pushing = false;
}

LRESULT CZorvPropertyInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT) {
        std::wstring text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        PushToEditor(text);
        // The base class stores the text as it was sent, so the pull has to come after it.
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // A list without free text keeps its own choice: the window shows what the editor holds.
        PullFromEditor();
        return result;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CZorvPropertyInPlaceEdit::PostNcDestroy()
{
    // Drops the reference without deleting the widget; Editor() returns null from here on.
    m_editor.clear();
}

QWidget* CZorvPropertyInPlaceEdit::Editor() const
{
    return m_editor.data();
}
