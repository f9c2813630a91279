// What the window manager is asked to draw around our top-level windows (from their styles),
// and the file chooser's filter names as the filter writes them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QWidget>

#include "dlgtestenv.h"
#include "mfcui/cdialog.h"
#include "mfcui/zorvfilefilter.h"
#include "mfcui/zorvwindowflags.h"
#include "win/zorvinput.h"

namespace {

TEST(WindowDecorations, FlagsFollowTheStyles)
{
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        bool frameless, title, close, minimise, maximise, tool;
    } cases[] = {
        {"popup without caption (splash)", WS_POPUP, 0, true, false, false, false, false, false},
        {"modal dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, false, true, true, false, false, false},
        {"caption without system menu", WS_POPUP | WS_CAPTION, 0, false, true, false, false, false, false},
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, false, true, true, true, true, false},
        {"minimise box only", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, false, true, true, true, false, false},
        {"tool window", WS_POPUP, WS_EX_TOOLWINDOW, true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Qt::WindowFlags flags = ZorvWindowFlagsForStyle(c.style, c.exStyle, true);
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), c.frameless);
        EXPECT_EQ(flags.testFlag(Qt::WindowTitleHint), c.title);
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close);
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximise);
        EXPECT_EQ((flags & Qt::WindowType_Mask) == Qt::Tool, c.tool);
    }
}

// A dialog's own window: no title bar for a popup without caption, no maximise box for a
// dialog frame.
TEST(WindowDecorations, DialogWindowsTakeTheirTemplatesStyles)
{
    DlgTestApp();
    ZorvResetWindowState();
    for (DWORD style : {DWORD(WS_POPUP), DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)}) {
        SCOPED_TRACE(style);
        ZorvDialogTemplate t;
        t.cx = 100;
        t.cy = 50;
        t.style = style;
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(t, nullptr));
        QWidget* host = dialog.HostWidget();
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->windowFlags().testFlag(Qt::FramelessWindowHint), !(style & WS_CAPTION));
        EXPECT_FALSE(host->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(host->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        dialog.DestroyWindow();
    }
    ZorvResetWindowState();
}

// A window manager may draw minimise and maximise buttons on every window (openbox does, whatever
// the window asks): a dialog without those boxes does not stay minimised or maximised.
TEST(WindowDecorations, DialogsKeepOnlyTheStatesTheirBoxesOffer)
{
    DlgTestApp();
    ZorvResetWindowState();
    struct Case {
        const char* name;
        DWORD style;
        bool minimise, maximise;
    } cases[] = {
        {"dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false, false},
        {"minimise box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, true, false},
        {"both boxes, sizing border", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZorvDialogTemplate t;
        t.cx = 100;
        t.cy = 50;
        t.style = c.style;
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(t, nullptr));
        QWidget* host = dialog.HostWidget();
        ASSERT_NE(host, nullptr);
        host->show();
        host->setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        EXPECT_EQ(host->isMinimized(), c.minimise);
        host->setWindowState(Qt::WindowMaximized);
        QCoreApplication::processEvents();
        EXPECT_EQ(host->isMaximized(), c.maximise);
        dialog.DestroyWindow();
    }
    ZorvResetWindowState();
}

// The chooser lists each filter's name as it is written, however the name shows its patterns.
TEST(WindowDecorations, FileChooserShowsTheFilterNamesAsWritten)
{
    DlgTestApp();
    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    ZorvSetFileFilters(&chooser, "Quenlo Files (*.ifc;*.xml)|*.ifc;*.xml|Drawings|*.qdx|All Files (*.*)|*.*||");
    auto* combo = chooser.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(combo, nullptr);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    EXPECT_EQ(shown, (QStringList{"Quenlo Files (*.ifc;*.xml)", "Drawings", "All Files (*.*)"}));
    // The patterns still choose the files.
    EXPECT_TRUE(chooser.nameFilters().at(0).endsWith("(*.ifc *.xml)"));
}

} // namespace
