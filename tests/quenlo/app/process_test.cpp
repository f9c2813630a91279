// The built program end to end: start on a file without the splash, open it, close, exit,
// in a process of its own with the leak checker on, and a picture of the main window with the
// model taken before it closes (kept in $ZORV_SCREENSHOT when that names a folder): the 3D view's
// picture must be in it.
#include "quenloapptest.h"

#include "shell/modulefolder.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>

namespace {

std::string SampleModel()
{
    return GetModuleFolder() + "/Sample/quenlo_sample.ifc";
}

struct RunResult {
    bool finished = false;
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    std::string output;
};

RunResult RunQuenlo(const QStringList& args, const QProcessEnvironment& env)
{
    RunResult result;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(GetModuleFolder() + "/Quenlo"), args);
    if (!process.waitForStarted(30000))
        return result;
    result.finished = process.waitForFinished(300000);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.output = process.readAll().toStdString();
    return result;
}

// Pixels of the 3D view's background: a light blue gradient (slate grey 2 to light sky blue 1).
// Nothing else in the main window (white panes, grey MDI area, small toolbar icons, the subwindow's
// title bar) covers a large area in that colour.
int ViewBackgroundPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() >= 215 && c.blue() - c.red() >= 20 && c.green() - c.red() >= 10 && c.red() >= 120)
                ++count;
        }
    return count;
}

TEST(QuenloProcess, StartOpenCloseExitLeavesNoLeak)
{
    quenlotest::EnsureQtApp();
    if (!quenlotest::HasDisplay())
        GTEST_SKIP() << "no X display";
    if (!std::filesystem::exists(GetModuleFolder() + "/Quenlo"))
        GTEST_SKIP() << "the Quenlo program is not built beside the tests";
    ASSERT_TRUE(std::filesystem::exists(SampleModel()));
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program on the X display, as a user runs it.
    env.remove("QT_QPA_PLATFORM");
    env.insert("ASAN_OPTIONS", "detect_leaks=1:verify_asan_link_order=0");
    env.insert("LSAN_OPTIONS", QString("suppressions=%1/tests/quenlo/app/lsan_third_party.supp").arg(ZORV_SOURCE_DIR));
    // No session bus: libdbus would keep its connection's buffers to the end.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // The software OpenGL driver stays loaded to the end, so the checker still sees the memory
    // its globals point to (unloaded, that memory would look lost).
    const char* swrast = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
    if (std::filesystem::exists(swrast))
        env.insert("LD_PRELOAD", swrast);
    env.insert("QUENLO_EXIT_AFTER_OPEN", "1");
    env.insert("ZORV_REGISTRY_HKCU", profile.path());
    env.remove("QUENLO_NO_SPLASH");
    const char* userFolder = std::getenv("ZORV_SCREENSHOT");
    const std::string shots = userFolder && *userFolder ? std::string(userFolder) : profile.path().toStdString() + "/shots";
    env.insert("ZORV_SCREENSHOT", QString::fromStdString(shots));
    RunResult run = RunQuenlo({"--no-splash", QString::fromStdString(SampleModel())}, env);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("AddressSanitizer"), std::string::npos) << run.output;
    const std::filesystem::path picture = std::filesystem::path(shots) / "quenlo-main.png";
    ASSERT_TRUE(std::filesystem::exists(picture));
    QImage image(QString::fromStdString(picture.string()));
    ASSERT_FALSE(image.isNull());
    // The view fills most of a 640x480 subwindow; a white or missing view leaves next to nothing.
    EXPECT_GT(ViewBackgroundPixels(image), 40000) << "the 3D view is not in the picture of the main window";
}

} // namespace
