/*
 * Puts a modal question to the user in a fixed order of checks: a request made while modal scopes
 * are ending is answered as cancelled or closed, then an installed handler answers, then a run
 * that cannot show dialogs reports on standard error and answers at once, and last a Qt dialog
 * runs. Template dialogs consult their handler alone. The handlers, the default caption and the
 * offscreen switch are statics shared by the whole process. The Qt dialogs run inside a modal
 * scope whose callback ends them as a user would by cancelling. CZorvModalScript swaps its own
 * handlers in while it lives and feeds them from queues of prepared answers.
 */
#include "mfcui/zorvmodal.h"

#include "mfcui/cdialog.h"
#include "mfcui/winmenu.h"
#include "mfcui/winstdctrls.h"
#include "mfcui/zorvfilefilter.h"
#include "mfcui/zorvlastfolder.h"
#include "mfcui/zorvqtmenu.h"
#include "mfcui/zorvwindowflags.h"
#include "mfcui/zorvresources.h"
#include "win/unicodeconv.h"
#include "win/zorvmodalscope.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <utility>

namespace {

// The one set of handlers, built on first use so that code running before main can install some.
// An empty member means that its kind of request has no handler and falls through to the default.
ZorvModalHandlers& Current()
{
    static ZorvModalHandlers handlers;
    return handlers;
}

// Empty until SetDefaultCaption is called. MessageBox and DescribeDialog fall back on it when they
// are given no caption or title.
std::string& Caption()
{
    static std::string caption;
    return caption;
}

// Lifts just the platform check in CanShowDialogs; a QApplication is needed whatever its value.
bool& DialogsShownOffscreen()
{
    static bool shown = false;
    return shown;
}

// Real dialogs need a widget application on a platform that shows them.
bool CanShowDialogs()
{
    // The cast gives null both when there is no application object and when it is one without
    // widgets, and creating a widget in either case would abort the program.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    return DialogsShownOffscreen() || QGuiApplication::platformName() != QLatin1String("offscreen");
}

void Unattended(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "[no user] %s: %s\n", what, detail.c_str());
}

// The low four bits of a box type hold its button set; the icon and the default button sit in
// higher bits. A Yes/No box with a question icon is 0x24, and 0x24 & 0x0F leaves 4, MB_YESNO. A
// set not listed gets a single OK button.
QMessageBox::StandardButtons ButtonsFor(UINT type)
{
    switch (type & 0x0F) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_ABORTRETRYIGNORE: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    case MB_RETRYCANCEL: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

// The system's message box: Esc (and the close box) answers Cancel, or OK in a box with only OK;
// a box without either (Yes/No, Abort/Retry/Ignore) must be answered with one of its buttons, so
// Esc does nothing there and the box cannot be closed.
class CZorvMessageBox : public QMessageBox {
public:
    // The base constructor has already made the buttons, so button() can look them up in the body.
    // Without an explicit escape button Qt would choose one by its own rules.
    CZorvMessageBox(Icon icon, const QString& title, const QString& text, UINT type, QWidget* parent)
        : QMessageBox(icon, title, text, ButtonsFor(type), parent)
    {
        if (QAbstractButton* cancel = button(QMessageBox::Cancel))
            setEscapeButton(cancel);
        else if ((type & 0x0F) == MB_OK)
            setEscapeButton(button(QMessageBox::Ok));
        else
            m_answerNeeded = true;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Accepting the event marks it as handled, so that the key neither reaches the base class,
        // which would look for an escape button, nor travels on to a parent.
        if (m_answerNeeded && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (m_answerNeeded) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    // Settled in the constructor from the button set and not changed afterwards; both event
    // handlers rely on it.
    bool m_answerNeeded = false;
};

// The way back from ButtonsFor: turns a Qt button into the id the callers of MessageBox compare
// with. A value that is none of these buttons counts as Cancel.
int IdFor(int qtButton)
{
    switch (qtButton) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
    }
}

// The Qt window of a file dialog's frame: closing it cancels the chooser inside.
class CZorvFileFrameHost : public CZorvHostWidget {
public:
    CZorvFileFrameHost(HWND frame, QWidget* parent, QFileDialog* chooser)
        : CZorvHostWidget(frame, parent), m_chooser(chooser)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The window itself stays open here. Rejecting the chooser emits its finished signal,
        // which ends the loop in RunChooserInFrame, and that function deletes this host once it
        // has read the result.
        event->ignore();
        if (m_chooser)
            m_chooser->reject();
    }

private:
    // Not owned: the chooser belongs to the window it is embedded in and may be gone before this
    // host, in which case the pointer reads as null.
    QPointer<QFileDialog> m_chooser;
};

// Whether a file name given to a file dialog names its folder too.
bool NamesFolder(const std::string& name)
{
    // Both kinds of slash count, so "models/a.ifc" and "models\a.ifc" name a folder and "a.ifc"
    // does not.
    return name.find_first_of("/\\") != std::string::npos;
}

// Where a chooser starts: the initial name, in the request's folder when the name has none.
QString StartingPath(const ZorvFileDialogRequest& request)
{
    const QString name = QString::fromUtf8(request.initialName);
    if (request.initialFolder.empty() || NamesFolder(request.initialName))
        return name;
    // Folder "/work" with name "a.ifc" gives "/work/a.ifc"; with an empty name it gives the folder
    // alone, which AskFileName then opens without selecting a file.
    return QDir(QString::fromUtf8(request.initialFolder)).filePath(name);
}

// The chooser's list shows its Size, Type and Date Modified columns whole (as wide as their
// titles and the entries they show: the date with its hour), and its places their names; the
// names of the files take what is left. Qt gave each column a fixed width, so that the dates were
// cut in the middle ("17 Dec...:45:05"). Nothing changes for the desktop's own dialog.
void FitChooserColumns(QFileDialog* chooser)
{
    // The parts are found by the object names Qt gives them in its own file dialog. Where one is
    // not found, its step is skipped.
    if (auto* view = chooser->findChild<QTreeView*>("treeView")) {
        QHeaderView* header = view->header();
        // Otherwise the last column would take the spare width that is meant for column 0, the
        // file names.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int i = 1; i < header->count(); ++i)
            header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    }
    auto* sidebar = chooser->findChild<QListView*>("sidebar");
    auto* splitter = chooser->findChild<QSplitter*>("splitter");
    if (sidebar && splitter && splitter->count() == 2) {
        // The widest entry, the frame on both sides and 8 pixels of slack.
        const int places = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + 8;
        // The places only grow, and what they gain is taken from the file list so that the total
        // stays the same: sizes 80 and 320 with 120 needed become 120 and 280. Should the need
        // exceed the total, the list's share is held at 0 and not negative.
        const QList<int> sizes = splitter->sizes();
        if (sizes.size() == 2 && sizes[0] < places)
            splitter->setSizes({places, std::max(0, sizes[0] + sizes[1] - places)});
    }
}

// A Qt chooser (not the desktop's own dialog, which could not live inside our frame) filling the
// site's chooser window; the frame around it is shown as a dialog until the chooser finishes.
bool RunChooserInFrame(const ZorvFileDialogRequest& request, std::string& path)
{
    // AskFileName has checked that the site is there and that its chooser window exists; nothing
    // here tests it again.
    CZorvFileDialogSite* site = request.site;
    HWND chooserWindow = site->ChooserWindow();
    HWND frame = GetParent(chooserWindow);
    auto* chooser = new QFileDialog(nullptr, QString::fromUtf8(request.title), QString::fromUtf8(request.initialFolder));
    // Set ahead of the other properties, as Qt asks, because they would otherwise be applied to a
    // native dialog.
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    ZorvSetFileFilters(chooser, request.filter);
    // Takes away the dialog's own window type, so that it can sit as a child inside the chooser
    // window.
    chooser->setWindowFlags(Qt::Widget);
    chooser->setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    chooser->setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Here Qt itself appends the extension to a name typed without one; the free-standing chooser
    // in AskFileName does that step by hand.
    if (!request.defaultExt.empty())
        chooser->setDefaultSuffix(QString::fromUtf8(request.defaultExt));
    if (!request.initialName.empty())
        chooser->selectFile(QString::fromUtf8(request.initialName));
    // Entering a folder empties the selection: the dialog hears a folder change, then a change of
    // the file name (to the folder), as a desktop's chooser reports it.
    QObject::connect(chooser, &QFileDialog::directoryEntered, chooser, [site](const QString& folder) {
        // The site is captured as a bare pointer, so it must live as long as the chooser. The
        // connection itself ends with the chooser, which is its context object.
        CZorvEmbeddedNotifyScope scope;
        site->FolderChanged();
        site->SelectionChanged(folder.toStdString());
    });
    QObject::connect(chooser, &QFileDialog::currentChanged, chooser, [site](const QString& current) {
        CZorvEmbeddedNotifyScope scope;
        site->SelectionChanged(current.toStdString());
    });
    // The chooser window may be destroyed while the loop below runs, and the chooser with it. From
    // here on the result is read through this guard, not through the bare pointer.
    QPointer<QFileDialog> guard = chooser;
    FitChooserColumns(chooser);
    ZorvEmbedWidget(chooserWindow, chooser); // the chooser window owns it from here
    auto* host = new CZorvFileFrameHost(frame, QApplication::activeWindow(), chooser);
    host->setWindowFlags(ZorvWindowFlagsForStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, true));
    // The chooser is now a child widget and cannot be modal by itself, so its host blocks the
    // program's other windows.
    host->setWindowModality(Qt::ApplicationModal);
    // Zeroed first, so that a frame without a title gives an empty string. A title longer than the
    // buffer is cut.
    wchar_t caption[256] = {};
    GetWindowTextW(frame, caption, 255);
    host->setWindowTitle(QString::fromWCharArray(caption));
    ShowWindow(frame, SW_SHOW);
    host->show();
    chooser->show();

    // Until the window under the chooser has been drawn again, closing the program waits.
    CZorvModalScope scope(nullptr, [guard] {
        // The guard is captured by value, so a closing request that comes after the chooser is
        // gone does nothing.
        if (guard)
            guard->reject();
    });
    // Stands in for QDialog::exec, which is meant for a dialog with a window of its own. Accepting
    // and rejecting both emit finished, so either ends the wait.
    QEventLoop loop;
    QObject::connect(chooser, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec();

    bool accepted = false;
    // The path is written in this branch alone; after a cancel, or when the chooser was destroyed,
    // the caller's string keeps its value.
    if (guard && guard->result() == QDialog::Accepted && !guard->selectedFiles().isEmpty()) {
        path = guard->selectedFiles().first().toStdString();
        accepted = !path.empty();
    }
    // The frame may have been destroyed during the loop, so its handle is tested again before use.
    if (IsWindow(frame))
        ShowWindow(frame, SW_HIDE);
    // The host goes before the events are processed, so that what it covered can be repainted.
    // User input is held back meanwhile, so a click cannot start something before the caller has
    // the answer.
    delete host;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return accepted;
}

// Ends the Qt dialog or popup menu shown last as its Cancel or Esc would (a window is being
// closed while it is up).
void EndShownQtModal()
{
    // For dialogs run through Qt's static functions, which give the caller no object to reject. A
    // popup is tried first because it lies above a modal dialog.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
}

// A box as wide as its caption needs in the title bar beside the window's buttons, as the
// system's message box is, so that a short text does not cut the caption.
void KeepCaptionReadable(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // The spacer below needs a grid; with another layout the box keeps Qt's width.
    if (!grid)
        return;
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    // A quarter more than the text's width, plus six line heights for the buttons and the icon. A
    // caption 200 pixels wide in a font 16 high gives 250 + 96 = 346.
    const int width = metrics.horizontalAdvance(box.windowTitle()) * 5 / 4 + 3 * metrics.height() * 2;
    // Added as a new last row across all columns with no height, so it widens the box without
    // moving its contents. The layout owns the item.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
        grid->columnCount());
}

} // namespace

int ZorvFileChooserWidth()
{
    // Font metrics need a widget application. The 0 does no harm to AskFileName, which takes the
    // larger of this and the chooser's own width.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    const QFontMetrics metrics(QApplication::font());
    const auto wider = [&metrics](std::initializer_list<QString> texts) {
        int widest = 0;
        for (const QString& text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        return widest;
    };
    // A column's padding and the list's and the dialog's margins, in average characters.
    const int pad = metrics.averageCharWidth() * 3;
    // A sample with two digits in the day, month and hour, formatted as the system's locale writes
    // dates, so that it is about as long as real entries get.
    const QString date =
        QLocale::system().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
    // With an average character of 8 pixels, pad is 24: the places get their widest text plus 144,
    // the names 240, the three other columns their widest text plus 24 each, and the margins at
    // the end 144.
    const int places = wider({QStringLiteral("Computer"), QStringLiteral("root")}) + 6 * pad;
    const int names = metrics.averageCharWidth() * 30;
    const int size = wider({QStringLiteral("Size"), QStringLiteral("999.99 KiB")}) + pad;
    const int type = wider({QStringLiteral("Type"), QStringLiteral("Folder"), QStringLiteral("ifc File")}) + pad;
    const int modified = wider({QStringLiteral("Date Modified"), date}) + pad;
    return places + names + size + type + modified + 6 * pad;
}

int ZorvDefaultMessageBoxButton(UINT type)
{
    // Indexed by the button set, so the rows must stay in the order of the MB_ values 0 to 5. A 0
    // marks a place without a button, which works because no button id is 0.
    static const int kButtons[][3] = {
        {IDOK, 0, 0},                    // MB_OK
        {IDOK, IDCANCEL, 0},             // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},    // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},         // MB_YESNOCANCEL
        {IDYES, IDNO, 0},                // MB_YESNO
        {IDRETRY, IDCANCEL, 0},          // MB_RETRYCANCEL
    };
    const UINT set = type & 0x0F;
    // Sets above 5 are treated as a plain OK box, as ButtonsFor does.
    const int* buttons = kButtons[set < 6 ? set : 0];
    // Yes/No with MB_DEFBUTTON2 is 0x104: the set is 4 and which is 1, giving IDNO. With
    // MB_DEFBUTTON3 the place holds 0, so the first button, IDYES, is the answer; a which of 3 is
    // past the row and falls back the same way.
    const UINT which = (type & 0x300) >> 8; // MB_DEFBUTTON1..3
    return which < 3 && buttons[which] ? buttons[which] : buttons[0];
}

// Not the same as the default button: a Yes/No box whose default is Yes still answers No when it
// is closed.
int ZorvClosedMessageBoxAnswer(UINT type)
{
    switch (type & 0x0F) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

// Fills in a handler for each kind of request, so no Qt dialog opens through this class even where
// a display exists. It stays so until SetHandlers is called again, for which the caller can keep
// the returned set.
ZorvModalHandlers CZorvModal::AnswerBoxesOnStandardError()
{
    ZorvModalHandlers handlers;
    handlers.messageBox = [](const std::string& text, const std::string& caption, UINT type) {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        return ZorvDefaultMessageBoxButton(type);
    };
    // The dialog's window and controls must exist by now, since their texts are read from the
    // handle. Returning true tells the caller not to run the modal loop.
    handlers.templateDialog = [](CDialog& dialog, INT_PTR& result) {
        std::fprintf(stderr, "%s\n", DescribeDialog(dialog.m_hWnd).c_str());
        result = IDCANCEL;
        return true;
    };
    handlers.fileDialog = [](const ZorvFileDialogRequest& request, std::string&) {
        Unattended("file dialog", request.title);
        return false;
    };
    handlers.colorDialog = [](COLORREF, COLORREF&) {
        Unattended("colour dialog", "");
        return false;
    };
    handlers.popupMenu = [](HMENU, POINT) -> UINT {
        Unattended("popup menu", "");
        return 0;
    };
    handlers.textInput = [](const std::string& title, const std::string& label, std::string&) {
        Unattended("text input", title + ": " + label);
        return false;
    };
    handlers.dialog = [](QDialog& dialog) {
        Unattended("dialog", dialog.windowTitle().toStdString());
        return static_cast<int>(QDialog::Rejected);
    };
    return SetHandlers(std::move(handlers));
}

std::string CZorvModal::DescribeDialog(HWND dialog)
{
    const auto textOf = [](HWND window) {
        // The buffer has one place more than the text for the closing null, and is then cut to the
        // count really copied: a title of 5 characters takes 6 places and ends as 5. Negative
        // results count as 0.
        const int length = GetWindowTextLengthW(window);
        std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), length + 1), 0)));
        return unicode::WideToUtf8(text);
    };
    // A dialog without a title is named as a box without a caption is: by the application.
    const std::string title = textOf(dialog);
    std::string line = "[" + (title.empty() ? Caption() : title) + "]";
    // Walks the direct children in their window order; controls nested inside another control are
    // not visited.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[32] = {};
        GetClassNameW(child, className, 32);
        std::wstring kind(className);
        // Window class names do not depend on case, so "Static" and "STATIC" must both match.
        for (wchar_t& c : kind)
            c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
        if (kind != L"static" && kind != L"edit")
            continue;
        // A picture's text names its image, which says nothing.
        const LONG_PTR type = GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK;
        // The masked bits are a control type only for a static control; in an edit control the
        // same bits mean other things, so the class is tested as well.
        if (kind == L"static" && (type == SS_BITMAP || type == SS_ICON))
            continue;
        std::string text = textOf(child);
        // A multi-line text keeps its lines, without the carriage returns.
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        // Runs after the carriage returns are gone, since one of them at the end would stop it.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (!text.empty())
            line += " " + text;
    }
    return line;
}

// False both when no handler is installed and when the handler declines; the caller then runs the
// dialog itself and must not use the result.
bool CZorvModal::AnswerTemplateDialog(CDialog& dialog, INT_PTR& result)
{
    return Current().templateDialog && Current().templateDialog(dialog, result);
}

int CZorvModal::MessageBox(const std::string& text, const std::string& caption, UINT type)
{
    // Asked while a window is being closed: nobody is asked; the box answers as closed.
    if (ZorvModalScopesEnding())
        return ZorvClosedMessageBoxAnswer(type);
    const std::string& title = caption.empty() ? Caption() : caption;
    // Handlers get the caption already filled in, so a test or a log sees the title the user would
    // see.
    if (Current().messageBox)
        return Current().messageBox(text, title, type);
    if (!CanShowDialogs()) {
        Unattended("message box", text);
        return ZorvDefaultMessageBoxButton(type);
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The icon is in the second group of four bits: 0x34 & 0xF0 is 0x30, MB_ICONEXCLAMATION, shown
    // as a warning.
    switch (type & 0xF0) {
    case MB_ICONHAND: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    case MB_ICONASTERISK: icon = QMessageBox::Information; break;
    default: break;
    }
    CZorvMessageBox box(icon, QString::fromUtf8(title), QString::fromUtf8(text), type, QApplication::activeWindow());
    KeepCaptionReadable(box);
    // Enter presses the box's default button (Qt would pick one by role: Retry over Abort).
    const int defaultId = ZorvDefaultMessageBoxButton(type);
    // Compared by id, since the default is worked out as an id while the box holds Qt buttons.
    for (QAbstractButton* button : box.buttons())
        if (IdFor(box.standardButton(button)) == defaultId)
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
    // A window closed meanwhile answers the box as its close box would.
    int closedAnswer = QMessageBox::Ok;
    // Kept as a Qt button and not as an id, because done() ends exec() with this value and IdFor
    // translates it below like a click.
    for (QAbstractButton* button : box.buttons())
        if (IdFor(box.standardButton(button)) == ZorvClosedMessageBoxAnswer(type))
            closedAnswer = box.standardButton(button);
    // Declared after the box and so destroyed before it: the callback, which holds a reference to
    // the box, cannot outlast it. The other dialogs here follow the same order.
    CZorvModalScope scope(nullptr, [&box, closedAnswer] { box.done(closedAnswer); });
    return IdFor(box.exec());
}

bool CZorvModal::FileDialog(const ZorvFileDialogRequest& asked, std::string& path)
{
    // A copy, because the caller's request is constant and the folder may have to be filled in. A
    // handler receives the filled copy too.
    ZorvFileDialogRequest request = asked;
    // A dialog that names no folder starts where the user last opened or saved a file.
    if (request.initialFolder.empty() && !NamesFolder(request.initialName))
        request.initialFolder = ZorvLastFileFolder();
    // An answer of true with an empty path counts as no choice, so it does not change the
    // remembered folder.
    const bool chosen = AskFileName(request, path) && !path.empty();
    if (chosen)
        ZorvRememberFileFolder(path);
    return chosen;
}

bool CZorvModal::AskFileName(const ZorvFileDialogRequest& request, std::string& path)
{
    if (ZorvModalScopesEnding())
        return false;
    if (Current().fileDialog)
        return Current().fileDialog(request, path);
    if (!CanShowDialogs()) {
        Unattended("file dialog", request.title);
        return false;
    }
    // A request without a site, or whose site has no live window, gets a free-standing chooser
    // below.
    if (request.site && request.site->ChooserWindow() && IsWindow(request.site->ChooserWindow()))
        return RunChooserInFrame(request, path);
    // Titled for what it does: "Open", or "Save As" (the caller may name it otherwise).
    QString title = QString::fromUtf8(request.title);
    if (title.isEmpty())
        title = request.open ? QStringLiteral("Open") : QStringLiteral("Save As");
    QFileDialog chooser(QApplication::activeWindow(), title);
    ZorvSetFileFilters(&chooser, request.filter);
    chooser.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    chooser.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QString start = StartingPath(request);
    const QFileInfo startInfo(start);
    // A folder is opened as it is. Anything else, existing or not, is split: "/work/a.ifc" opens
    // "/work" and puts "a.ifc" in the name field. With nothing to start from, Qt chooses the
    // folder.
    if (!start.isEmpty()) {
        if (startInfo.isDir()) {
            chooser.setDirectory(start);
        } else {
            chooser.setDirectory(startInfo.absolutePath());
            chooser.selectFile(startInfo.fileName());
        }
    }
    FitChooserColumns(&chooser);
    // Only ever widens the chooser; one that is already wider keeps its width.
    chooser.resize(std::max(chooser.width(), ZorvFileChooserWidth()), chooser.height());
    CZorvModalScope scope(nullptr, [&chooser] { chooser.reject(); });
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return false;
    const QString chosen = chooser.selectedFiles().first();
    if (chosen.isEmpty())
        return false;
    // What the dialog covered is drawn again before the caller starts on the file.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    path = chosen.toStdString();
    if (!request.open && !request.defaultExt.empty() && !chosen.contains('.'))
        path += "." + request.defaultExt;
    return true;
}

bool CZorvModal::ColorDialog(COLORREF initial, COLORREF& chosen)
{
    if (ZorvModalScopesEnding())
        return false;
    if (Current().colorDialog)
        return Current().colorDialog(initial, chosen);
    if (!CanShowDialogs()) {
        Unattended("colour dialog", "");
        return false;
    }
    // getColor makes its dialog internally, so the callback has to look for whatever is on top.
    CZorvModalScope scope(nullptr, &EndShownQtModal);
    QColor c = QColorDialog::getColor(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)),
        QApplication::activeWindow());
    // Qt reports a cancel as an invalid colour, and the caller's value is then left alone.
    if (!c.isValid())
        return false;
    chosen = RGB(c.red(), c.green(), c.blue());
    return true;
}

UINT CZorvModal::PopupMenu(HMENU menu, POINT screen)
{
    if (ZorvModalScopesEnding())
        return 0;
    if (Current().popupMenu)
        return Current().popupMenu(menu, screen);
    if (!CanShowDialogs()) {
        Unattended("popup menu", "");
        return 0;
    }
    QMenu qmenu;
    ZorvFillQMenu(&qmenu, menu);
    CZorvModalScope scope(nullptr, [&qmenu] { qmenu.close(); });
    // Blocks until the menu closes; null means it was dismissed. An action whose data holds no
    // number also gives 0, which callers read as no command.
    QAction* chosen = qmenu.exec(QPoint(screen.x, screen.y));
    return chosen ? chosen->data().toUInt() : 0;
}

bool CZorvModal::TextInput(const std::string& title, const std::string& label, std::string& text)
{
    if (ZorvModalScopesEnding())
        return false;
    if (Current().textInput)
        return Current().textInput(title, label, text);
    if (!CanShowDialogs()) {
        Unattended("text input", label);
        return false;
    }
    bool ok = false;
    CZorvModalScope scope(nullptr, &EndShownQtModal);
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(title),
        QString::fromStdString(label), QLineEdit::Normal, QString::fromStdString(text), &ok);
    // A confirmed empty line is still an answer: it returns true and empties the text, whereas a
    // cancel leaves the proposal in place.
    if (!ok)
        return false;
    text = answer.toStdString();
    return true;
}

// The dialog stays the caller's, who can read its fields after this returns.
int CZorvModal::RunDialog(QDialog& dialog)
{
    if (ZorvModalScopesEnding())
        return QDialog::Rejected;
    if (Current().dialog)
        return Current().dialog(dialog);
    if (!CanShowDialogs()) {
        Unattended("dialog", dialog.windowTitle().toStdString());
        return QDialog::Rejected;
    }
    CZorvModalScope scope(nullptr, [&dialog] { dialog.reject(); });
    return dialog.exec();
}

// Replaces the whole set: a kind left empty in the new set goes to the default behaviour and not
// to the handler that was there before.
ZorvModalHandlers CZorvModal::SetHandlers(ZorvModalHandlers handlers)
{
    ZorvModalHandlers old = Current();
    Current() = std::move(handlers);
    return old;
}

// The previous setting is returned so that a test can put it back when it ends.
bool CZorvModal::ShowDialogsOffscreen(bool shown)
{
    return std::exchange(DialogsShownOffscreen(), shown);
}

void CZorvModal::SetDefaultCaption(std::string caption) { Caption() = std::move(caption); }
// Refers to the live string, so a later SetDefaultCaption changes what the holder sees.
const std::string& CZorvModal::DefaultCaption() { return Caption(); }

// The handlers capture this object's address, so it must stay where it is while installed. Each
// notes its request or the lack of an answer, then takes the front of its queue. No template
// handler is set, so template dialogs run their own modal loop under a script.
CZorvModalScript::CZorvModalScript()
{
    ZorvModalHandlers h;
    h.messageBox = [this](const std::string& text, const std::string& caption, UINT type) {
        m_boxes.push_back({text, caption, type});
        if (m_boxAnswers.empty()) {
            m_unanswered.push_back("message box: " + text);
            return ZorvDefaultMessageBoxButton(type);
        }
        int answer = m_boxAnswers.front();
        m_boxAnswers.pop_front();
        // A queued 0 stands for the box's default button, as no button has that id.
        return answer ? answer : ZorvDefaultMessageBoxButton(type);
    };
    h.fileDialog = [this](const ZorvFileDialogRequest& request, std::string& path) {
        m_files.push_back(request);
        if (m_fileAnswers.empty()) {
            m_unanswered.push_back("file dialog: " + request.title);
            return false;
        }
        // The answer leaves the queue before browse runs, so a file request made from inside
        // browse takes the next answer and not this one again.
        auto [answer, browse] = std::move(m_fileAnswers.front());
        m_fileAnswers.pop_front();
        if (browse && request.site)
            browse(*request.site);
        // An empty answer is a cancel, and it also empties the caller's path.
        path = std::move(answer);
        return !path.empty();
    };
    h.colorDialog = [this](COLORREF, COLORREF& chosen) {
        ++m_colors;
        if (m_colorAnswers.empty()) {
            m_unanswered.push_back("colour dialog");
            return false;
        }
        // The flag decides; the colour queued with a cancel is not used.
        auto [ok, color] = m_colorAnswers.front();
        m_colorAnswers.pop_front();
        if (ok)
            chosen = color;
        return ok;
    };
    h.popupMenu = [this](HMENU, POINT) -> UINT {
        ++m_popups;
        if (m_popupAnswers.empty()) {
            m_unanswered.push_back("popup menu");
            return 0;
        }
        UINT id = m_popupAnswers.front();
        m_popupAnswers.pop_front();
        return id;
    };
    h.textInput = [this](const std::string&, const std::string& label, std::string& text) {
        m_texts.push_back(label);
        if (m_textAnswers.empty()) {
            m_unanswered.push_back("text input: " + label);
            return false;
        }
        auto [ok, answer] = std::move(m_textAnswers.front());
        m_textAnswers.pop_front();
        if (ok)
            text = std::move(answer);
        return ok;
    };
    h.dialog = [this](QDialog& dialog) -> int {
        if (m_dialogActs.empty()) {
            m_unanswered.push_back("dialog: " + dialog.windowTitle().toStdString());
            return QDialog::Rejected;
        }
        // Taken off the queue first, so that an act which opens a further framework dialog is
        // served by the next act.
        std::function<void(QDialog&)> act = std::move(m_dialogActs.front());
        m_dialogActs.pop_front();
        // The act may delete the dialog. The pointer is tested before each later use, and a
        // deleted dialog counts as rejected.
        QPointer<QDialog> alive(&dialog);
        // Unlike exec(), show() does not reset the result, so an Accepted left from an earlier use
        // would otherwise be reported again.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        act(dialog);
        if (alive && dialog.isVisible())
            dialog.reject();
        return alive ? dialog.result() : QDialog::Rejected;
    };
    // The last step, once all handlers are filled; the replaced set is kept for the destructor.
    m_previous = CZorvModal::SetHandlers(std::move(h));
}

// Puts back what was installed at construction, whatever has been installed since. Nested scripts
// must therefore end in the reverse order of their making, as local objects do.
CZorvModalScript::~CZorvModalScript()
{
    CZorvModal::SetHandlers(std::move(m_previous));
}

// Answers are used in the order they are queued, with a separate queue for each kind of request.
// Returning the script lets calls be chained.
CZorvModalScript& CZorvModalScript::AnswerBox(int button)
{
    m_boxAnswers.push_back(button);
    return *this;
}
CZorvModalScript& CZorvModalScript::ChooseFile(std::string path)
{
    // The null becomes an empty function, which the handler tests before calling.
    m_fileAnswers.emplace_back(std::move(path), nullptr);
    return *this;
}
CZorvModalScript& CZorvModalScript::ChooseFile(std::string path, std::function<void(CZorvFileDialogSite&)> browse)
{
    m_fileAnswers.emplace_back(std::move(path), std::move(browse));
    return *this;
}
CZorvModalScript& CZorvModalScript::ChooseColor(COLORREF color)
{
    m_colorAnswers.emplace_back(true, color);
    return *this;
}
CZorvModalScript& CZorvModalScript::CancelColor()
{
    m_colorAnswers.emplace_back(false, 0);
    return *this;
}
CZorvModalScript& CZorvModalScript::ChooseCommand(UINT id)
{
    m_popupAnswers.push_back(id);
    return *this;
}

CZorvModalScript& CZorvModalScript::EnterText(std::string text)
{
    // The flag sets an empty text apart from a cancel, which an empty string alone could not do.
    m_textAnswers.emplace_back(true, std::move(text));
    return *this;
}
CZorvModalScript& CZorvModalScript::CancelText()
{
    m_textAnswers.emplace_back(false, std::string());
    return *this;
}

CZorvModalScript& CZorvModalScript::UseDialog(std::function<void(QDialog&)> act)
{
    m_dialogActs.push_back(std::move(act));
    return *this;
}

// A null text is shown as an empty one, and the empty caption makes MessageBox use the default.
// The help id is accepted but not used in any of the three forms.
int AfxMessageBox(const char* text, UINT type, UINT)
{
    return CZorvModal::MessageBox(text ? text : "", std::string(), type);
}

int AfxMessageBox(const wchar_t* text, UINT type, UINT)
{
    // Null is tested before the conversion, so the converter does not receive it.
    return CZorvModal::MessageBox(text ? unicode::WideToUtf8(text) : std::string(), std::string(), type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT)
{
    return CZorvModal::MessageBox(AfxLoadString(stringId), std::string(), type);
}
