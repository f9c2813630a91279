// Every dialog template of the library and of Quenlo, opened as a dialog: each label, button,
// check box, radio button and group box shows its whole text in its own font within the control
// the template gives it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include "app/panes/dlgxmlattributeview.h"
#include "app/panes/panedialogs.h"
#include "app/res/quenloresources.h"
#include "mfcui/cdialog.h"
#include "mfcui/zorvdialogtemplate.h"
#include "support/qttestapp.h"
#include "winhost/zorvembeddedwidget.h"
#include "zorvdb/dbdialog/zorvdbarrayresources.h"
#include "zorvdb/dbdialog/zorvdbdialogresources.h"
#include "zorvdb/dbdialog/zorvdbhatchresources.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A text as a control shows it: "&" marks the mnemonic ("&&" is one "&").
QString Shown(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Why the control's text does not fit, or empty when it does.
std::string Misfit(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return {};
        // The text may be drawn a few pixels above the label's top to sit on its font's baseline.
        const QRect area = label->contentsRect().adjusted(0, -label->property("zorvBaselineShift").toInt(), 0, 0);
        const QFontMetrics metrics(label->font());
        const QString text = Shown(label->text());
        if (!label->wordWrap()) {
            const int width = metrics.horizontalAdvance(text);
            return width <= area.width() ? std::string() : "needs " + std::to_string(width) + " px across";
        }
        // Wrapped at blanks only: no word may be wider than the label, and the ink of the last
        // line must end within it (a line holding Korean takes the taller line of the font
        // that draws it, whose glyphs still end well above the line's bottom).
        const QRect needed = metrics.boundingRect(QRect(0, 0, area.width(), 10000), Qt::TextWordWrap, text);
        if (needed.width() > area.width())
            return "a word needs " + std::to_string(needed.width()) + " px across";
        QTextLayout layout(text, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        QTextLine last;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, y));
            y += line.height();
            last = line;
        }
        layout.endLayout();
        if (!last.isValid())
            return {};
        const QString lastText = text.mid(last.textStart(), last.textLength());
        const double ink = last.y() + last.ascent() + std::max(0.0, QFontMetricsF(label->font()).tightBoundingRect(lastText).bottom());
        if (ink > area.height() + 0.5)
            return "its lines need " + std::to_string(static_cast<int>(std::ceil(ink))) + " px down";
        return {};
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    auto* group = qobject_cast<QGroupBox*>(widget);
    if (!button && !group)
        return {};
    const QString text = Shown(button ? button->text() : group->title());
    if (text.isEmpty())
        return {};
    const QFontMetrics metrics(widget->font());
    const int width = metrics.horizontalAdvance(text);
    int room = 0;
    if (group) {
        room = widget->width() - 2 * metrics.averageCharWidth() * 2;
    } else {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        option.text = text;
        const QStyle::SubElement contents = qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
            : qobject_cast<QRadioButton*>(button)                           ? QStyle::SE_RadioButtonContents
                                                                            : QStyle::SE_PushButtonContents;
        room = button->style()->subElementRect(contents, &option, button).width();
    }
    return width <= room ? std::string() : "needs " + std::to_string(width) + " px of " + std::to_string(room);
}

class DialogTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On the display for the screenshots, offscreen otherwise.
        ZorvTestQtApp(!std::getenv("ZORV_SCREENSHOT"));
        ZorvDbRegisterDialogResources();
        ZorvDbRegisterArrayResources();
        ZorvDbRegisterHatchDialogResources();
        ZorvDbRegisterPropertyDialogResources();
        RegisterQuenloDialogs();
        RegisterPaneDialogs();
        CDlgXmlAttributeView relation; // registers its template
    }
};

// Texts that a dialog replaces as it opens, before anyone sees them (the template's text only
// names the field).
struct Replaced {
    UINT dialog;
    int control;
};
constexpr Replaced kReplacedAtOpening[] = {
    {IDD_ZORV_HATCH, IDC_ZORV_HATCH_DISTANCE}, // the chosen pattern's default distance
};

bool ReplacedAtOpening(UINT dialog, int control)
{
    for (const Replaced& r : kReplacedAtOpening)
        if (r.dialog == dialog && r.control == control)
            return true;
    return false;
}

TEST_F(DialogTexts, EveryTemplateShowsItsTextsWhole)
{
    const std::vector<UINT> ids = zorvres::RegisteredDialogs();
    ASSERT_GE(ids.size(), 20u);
    for (UINT id : ids) {
        ZorvDialogTemplate t = *zorvres::FindDialog(id);
        SCOPED_TRACE("dialog " + std::to_string(id) + " \"" + t.caption + "\"");
        // Pane pages and child pages are opened on their own here: the layout is the same.
        t.style = (t.style & ~static_cast<DWORD>(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(t, nullptr));
        int checked = 0;
        for (HWND control = GetWindow(dialog.m_hWnd, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            QWidget* widget = ZorvEmbeddedWidgetOf(control);
            if (!widget || ReplacedAtOpening(id, GetDlgCtrlID(control)))
                continue;
            ++checked;
            const std::string misfit = Misfit(widget);
            const QString text = qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text()
                : qobject_cast<QAbstractButton*>(widget)      ? qobject_cast<QAbstractButton*>(widget)->text()
                : qobject_cast<QGroupBox*>(widget)            ? qobject_cast<QGroupBox*>(widget)->title()
                                                              : QString();
            EXPECT_EQ(misfit, "") << "control " << GetDlgCtrlID(control) << " \"" << text.toStdString() << "\" ("
                                  << widget->width() << " x " << widget->height() << " px, "
                                  << widget->font().family().toStdString() << " " << widget->font().pixelSize() << " px)";
        }
        dialog.DestroyWindow();
        (void)checked;
    }
}

// The dialog's units come from its own font: the average width of the 52 letters and the
// font's height, and every control is given that font.
TEST_F(DialogTexts, UnitsAndFontComeFromTheDialogFont)
{
    ZorvDialogTemplate t;
    t.cx = 100;
    t.cy = 40;
    t.items.push_back(ZorvDialogItem::LText("Label", 100, 4, 4, 40, 8));
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(t, nullptr));
    HFONT font = reinterpret_cast<HFONT>(dialog.SendMessage(WM_GETFONT));
    ASSERT_NE(font, nullptr);
    const SIZE units = ZorvFontBaseUnits(font);
    EXPECT_GE(units.cx, 5);
    EXPECT_LE(units.cx, 7);
    EXPECT_GE(units.cy, 12);
    EXPECT_LE(units.cy, 14);
    HWND label = GetDlgItem(dialog.m_hWnd, 100);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), font);
    RECT r{4, 4, 44, 12};
    dialog.MapDialogRect(&r);
    EXPECT_EQ(r.right - r.left, ZorvMulDiv(40, units.cx, 4));
    EXPECT_EQ(r.bottom - r.top, ZorvMulDiv(8, units.cy, 8));
    RECT placed{};
    GetWindowRect(label, &placed);
    EXPECT_EQ(placed.right - placed.left, r.right - r.left);
    dialog.DestroyWindow();
}

// With ZORV_SCREENSHOT=<folder> on a display with a window manager: every dialog as the user
// sees it, decorations included, in "dialog-<id>.png".
TEST_F(DialogTexts, ScreenshotOfEveryDialog)
{
    const char* folder = std::getenv("ZORV_SCREENSHOT");
    if (!folder || QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "ZORV_SCREENSHOT not set, or no display";
    for (UINT id : zorvres::RegisteredDialogs()) {
        ZorvDialogTemplate t = *zorvres::FindDialog(id);
        if (t.style & WS_CHILD)
            t.style = (t.style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.style |= WS_VISIBLE;
        t.style &= ~static_cast<DWORD>(DS_CENTER);
        t.x = 40;
        t.y = 60;
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(t, nullptr));
        QWidget* host = dialog.HostWidget();
        ASSERT_NE(host, nullptr);
        host->show();
        // Until the window manager has framed and drawn it.
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 400)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QRect frame = host->frameGeometry();
        QGuiApplication::primaryScreen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QString("%1/dialog-%2.png").arg(folder).arg(id));
        dialog.DestroyWindow();
    }
}

} // namespace
