// The file chooser as the user sees it, for both kinds of file dialog: one asked for directly (the
// framework's File > Open and Save As) and one filling the window of a CFileDialog. Its title says
// what it does, and its list shows the Size, Type and Date Modified columns whole, the date with
// its hour, beside the names.
#include <gtest/gtest.h>

#include "dlgtestenv.h"
#include "mfcui/cfiledialog.h"
#include "mfcui/zorvlastfolder.h"
#include "mfcui/zorvmodal.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <string>

namespace {

class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DlgTestApp();
        m_handlers = CZorvModal::SetHandlers({});
        m_shown = CZorvModal::ShowDialogsOffscreen(true);
        ASSERT_TRUE(m_dir.isValid());
        // Qt's chooser keeps its columns' widths in the user's settings and starts from them:
        // each test starts from none.
        ASSERT_TRUE(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // A long name, a short one and a folder, with the hour of a date that reads long.
        for (const char* name : {"a drawing with a rather long name.qdx", "b.qdx"}) {
            QFile file(m_dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(123456, 'x'));
            file.close();
            file.setFileTime(QDateTime(QDate(2024, 12, 28), QTime(23, 59, 59)), QFileDevice::FileModificationTime);
        }
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    }
    void TearDown() override
    {
        CZorvModal::ShowDialogsOffscreen(m_shown);
        CZorvModal::SetHandlers(std::move(m_handlers));
    }

    struct Seen {
        bool shown = false;
        std::string title;
        int rows = 0;
        std::string cut; // the columns shown narrower than their titles or entries
        int nameWidth = 0;
    };

    // Once the chooser in front lists the folder's entries: what it shows, then Cancel.
    Seen Look(const std::function<void()>& ask)
    {
        Seen seen;
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            if (!chooser && modal)
                chooser = modal->findChild<QFileDialog*>();
            auto* view = chooser ? chooser->findChild<QTreeView*>("treeView") : nullptr;
            if (!view)
                return;
            auto* model = qobject_cast<QFileSystemModel*>(view->model());
            const QModelIndex root = view->rootIndex();
            const int rows = model ? model->rowCount(root) : 0;
            if (rows < 3 && clock.elapsed() < 10000)
                return; // the folder is still being read
            QCoreApplication::processEvents();
            seen.shown = true;
            seen.title = modal->windowTitle().toStdString();
            seen.rows = rows;
            QHeaderView* header = view->header();
            for (int column = 1; column < header->count(); ++column) {
                // (QTreeView hides the size hint of a column that its base class shows.)
                const int entries = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column);
                const int needed = std::max(entries, header->sectionSizeHint(column));
                if (header->isSectionHidden(column) || header->sectionSize(column) < needed)
                    seen.cut += header->model()->headerData(column, Qt::Horizontal).toString().toStdString() + " ";
            }
            seen.nameWidth = header->sectionSize(0);
            poll.stop();
            chooser->reject();
        });
        poll.start();
        ask();
        return seen;
    }

    ZorvModalHandlers m_handlers;
    bool m_shown = false;
    QTemporaryDir m_dir;
    QTemporaryDir m_settings;
};

TEST_F(FileChooserTest, AskedForDirectlyItIsTitledAndShowsItsColumnsWhole)
{
    const struct {
        bool open;
        const char* title;
        const char* expected;
    } cases[] = {
        {true, "", "Open"},
        {false, "", "Save As"},
        {false, "Print to PDF", "Print to PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ZorvFileDialogRequest request;
        request.open = c.open;
        request.title = c.title;
        request.filter = "Drawing (*.qdx)|*.qdx||";
        request.initialFolder = m_dir.path().toStdString();
        std::string path;
        const Seen seen = Look([&] { EXPECT_FALSE(CZorvModal::FileDialog(request, path)); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, c.expected);
        EXPECT_EQ(seen.rows, 3);
        EXPECT_EQ(seen.cut, "");
        EXPECT_GE(seen.nameWidth, QFontMetrics(QApplication::font()).horizontalAdvance("b.qdx") * 3);
    }
}

TEST_F(FileChooserTest, InAFileDialogsWindowItIsTitledAndShowsItsColumnsWhole)
{
    for (const BOOL open : {TRUE, FALSE}) {
        SCOPED_TRACE(open ? "open" : "save");
        // A dialog that names no folder starts where a file was last chosen.
        ZorvRememberFileFolder(m_dir.filePath("b.qdx").toStdString());
        CFileDialog dialog(open, "qdx", nullptr, OFN_HIDEREADONLY, "Drawing (*.qdx)|*.qdx||");
        const Seen seen = Look([&] { EXPECT_EQ(dialog.DoModal(), IDCANCEL); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, open ? "Open" : "Save As");
        EXPECT_EQ(seen.rows, 3);
        EXPECT_EQ(seen.cut, "");
        EXPECT_GE(seen.nameWidth, QFontMetrics(QApplication::font()).horizontalAdvance("b.qdx") * 3);
    }
}

} // namespace
