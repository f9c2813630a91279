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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

RunResult RunQuenlo(const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 300000)
{
    RunResult result;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(GetModuleFolder() + "/Quenlo"), args);
    if (!process.waitForStarted(30000))
        return result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.output = process.readAll().toStdString();
    return result;
}

// How far `c` lies from the 3D view's background: a vertical gradient from snow to light sky
// blue 4. `t` answers where along the gradient it lies (0 snow, 1 light sky blue 4).
double GradientDistance(const QColor& c, double& t)
{
    const double top[3] = {255, 250, 250};
    const double bottom[3] = {96, 123, 139};
    const double p[3] = {double(c.red()), double(c.green()), double(c.blue())};
    double dot = 0.0, len = 0.0;
    for (int i = 0; i < 3; ++i) {
        dot += (p[i] - top[i]) * (bottom[i] - top[i]);
        len += (bottom[i] - top[i]) * (bottom[i] - top[i]);
    }
    t = std::clamp(dot / len, 0.0, 1.0);
    double d = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double q = top[i] + t * (bottom[i] - top[i]);
        d += (p[i] - q) * (p[i] - q);
    }
    return std::sqrt(d);
}

// Pixels of the 3D view's background, leaving out its near-white top quarter: nothing else in
// the main window (white panes, grey MDI area, small toolbar icons, the subwindow's title bar)
// covers a large area in those colours.
int ViewBackgroundPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            double t = 0.0;
            if (GradientDistance(image.pixelColor(x, y), t) < 10.0 && t > 0.25)
                ++count;
        }
    return count;
}

// Pixels of a coloured model: clearly coloured (not grey) and off the background gradient.
int ModelPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            double t = 0.0;
            if (spread > 30 && GradientDistance(c, t) > 30.0)
                ++count;
        }
    return count;
}

// The environment of a run of the built program as a user runs it, with the leak checker on,
// its settings in `profile` and its picture taken into `shots`.
QProcessEnvironment ProgramEnvironment(const QString& profile, const std::string& shots)
{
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
    env.insert("ZORV_REGISTRY_HKCU", profile);
    env.remove("QUENLO_NO_SPLASH");
    env.insert("ZORV_SCREENSHOT", QString::fromStdString(shots));
    return env;
}

// The folder the pictures go to: $ZORV_SCREENSHOT when set (one subfolder per test), else one
// inside the test's own temporary folder.
std::string ShotsFolder(const QTemporaryDir& profile, const char* name)
{
    const char* userFolder = std::getenv("ZORV_SCREENSHOT");
    if (userFolder && *userFolder)
        return std::string(userFolder) + "/" + name;
    return profile.path().toStdString() + "/shots";
}

void ExpectCleanExit(const RunResult& run)
{
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("AddressSanitizer"), std::string::npos) << run.output;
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

    const std::string shots = ShotsFolder(profile, "ifc");
    const QProcessEnvironment env = ProgramEnvironment(profile.path(), shots);
    RunResult run = RunQuenlo({"--no-splash", QString::fromStdString(SampleModel())}, env);
    ASSERT_TRUE(run.finished) << run.output;
    ExpectCleanExit(run);
    const std::filesystem::path picture = std::filesystem::path(shots) / "quenlo-main.png";
    ASSERT_TRUE(std::filesystem::exists(picture));
    QImage image(QString::fromStdString(picture.string()));
    ASSERT_FALSE(image.isNull());
    // The view fills most of a 640x480 subwindow; a white or missing view leaves next to nothing.
    EXPECT_GT(ViewBackgroundPixels(image), 40000) << "the 3D view is not in the picture of the main window";
}

} // namespace

// A template given on the command line opens as the template: the house is built and shown.
TEST(QuenloProcess, TemplateOnTheCommandLineShowsTheHouse)
{
    quenlotest::EnsureQtApp();
    if (!quenlotest::HasDisplay())
        GTEST_SKIP() << "no X display";
    if (!std::filesystem::exists(GetModuleFolder() + "/Quenlo"))
        GTEST_SKIP() << "the Quenlo program is not built beside the tests";
    const std::string sample = GetModuleFolder() + "/Sample/01_zud/01_Template.xml";
    ASSERT_TRUE(std::filesystem::exists(sample));
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    const std::string shots = ShotsFolder(profile, "template");
    RunResult run = RunQuenlo({"--no-splash", QString::fromStdString(sample)}, ProgramEnvironment(profile.path(), shots));
    ASSERT_TRUE(run.finished) << run.output;
    ExpectCleanExit(run);
    // No box was raised (unattended, a box writes its caption and text to standard error).
    EXPECT_EQ(run.output.find("cannot be opened"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Quenlo]"), std::string::npos) << run.output;
    const std::filesystem::path picture = std::filesystem::path(shots) / "quenlo-main.png";
    ASSERT_TRUE(std::filesystem::exists(picture));
    QImage image(QString::fromStdString(picture.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ViewBackgroundPixels(image), 20000) << "the 3D view is not in the picture of the main window";
    // The house's coloured members cover a good part of the view.
    EXPECT_GT(ModelPixels(image), 15000) << "the house is not in the picture";
}

// Unattended, nobody answers a dialog: a template whose parameters are at fault when it is
// loaded opens, its fault dialog (and the splash before it) is answered at once with its text
// on standard error, and the program ends by itself.
TEST(QuenloProcess, AFaultyTemplateEndsByItselfWhenUnattended)
{
    quenlotest::EnsureQtApp();
    if (!quenlotest::HasDisplay())
        GTEST_SKIP() << "no X display";
    if (!std::filesystem::exists(GetModuleFolder() + "/Quenlo"))
        GTEST_SKIP() << "the Quenlo program is not built beside the tests";
    const std::string faulty = std::string(ZORV_FIXTURES) + "/templates/faulty_parameter.xml";
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    QProcessEnvironment env = ProgramEnvironment(profile.path(), ShotsFolder(profile, "faulty"));
    env.remove("ZORV_SCREENSHOT");
    // The splash is shown too: it is a dialog shown at start-up.
    RunResult run = RunQuenlo({QString::fromStdString(faulty)}, env, 120000);
    ASSERT_TRUE(run.finished) << "the program waits for an answer:\n" << run.output;
    ExpectCleanExit(run);
    EXPECT_NE(run.output.find("[Error] [BAD = BAY/0] divides by zero"), std::string::npos) << run.output;
}

// Templates that ran the program out of stack (parentheses nested 30,000 deep, in a parameter and
// in an element's expression) or memory (a parameter that refers to itself sixteen times: 153
// bytes; one of 200 KB) open unattended: the program names each fault in its list and ends by
// itself.
TEST(QuenloProcess, HostileTemplatesEndWithTheirFaultsNamed)
{
    quenlotest::EnsureQtApp();
    if (!quenlotest::HasDisplay())
        GTEST_SKIP() << "no X display";
    if (!std::filesystem::exists(GetModuleFolder() + "/Quenlo"))
        GTEST_SKIP() << "the Quenlo program is not built beside the tests";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path dir = folder.path().toStdString();
    std::filesystem::copy_file(std::string(ZORV_FIXTURES) + "/templates/post.xml", dir / "post.xml");
    const std::string head = "<?xml version=\"1.0\" encoding=\"euc-kr\"?><Zed-Ev_PARAMETRICS>";
    const std::string tail = "</Zed-Ev_PARAMETRICS>";
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += "A+";
    std::string chain;
    for (int i = 0; i < 100000; ++i)
        chain += "A=";
    const auto nested = [](const std::string& open, const std::string& inner) {
        std::string text;
        for (int i = 0; i < 30000; ++i)
            text += open;
        return text + inner + std::string(30000, ')');
    };
    const auto write = [&dir](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    struct Case {
        std::string file;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {write("sixteen.xml", head + "<ATTRIBUTE name=\"G\"><A>" + sixteen + "1</A></ATTRIBUTE>" + tail + "\n"),
         {"[Error] [A = " + sixteen + "1] cannot be calculated: it refers to itself (A → A)"}},
        {write("hostile.xml",
               head + "<ATTRIBUTE name=\"G1\"><D>" + nested("(", "7") + "</D></ATTRIBUTE>" +
                   "<ATTRIBUTE name=\"G2\"><S>" + nested("sqrt(", "16") + "</S></ATTRIBUTE>" +
                   "<ATTRIBUTE name=\"G3\"><C>" + chain + "1</C></ATTRIBUTE>" +
                   "<INSERT><result_object_name>P</result_object_name><selected_part>post.xml</selected_part>"
                   "<point><x e=\"" + nested("(", "1") + "\">0</x><y>0</y><z>0</z></point></INSERT>" + tail),
         {"[Error] ", "[D = ((((", "] nests its parentheses deeper than 256, which expressions do not take",
          "[S = sqrt(sqrt(", "(180002 characters)] nests its parentheses deeper than 256", "[C = A=A=A=",
          "(200001 characters)] cannot be calculated: ",
          "INSERT \"P\"/point/x = ((((", "(60001 characters): nests its parentheses deeper than 256"}},
    };
    ASSERT_EQ(std::filesystem::file_size(cases[0].file), 153u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir profile;
        ASSERT_TRUE(profile.isValid());
        QProcessEnvironment env = ProgramEnvironment(profile.path(), ShotsFolder(profile, "hostile"));
        env.remove("ZORV_SCREENSHOT");
        RunResult run = RunQuenlo({"--no-splash", QString::fromStdString(c.file)}, env, 120000);
        ASSERT_TRUE(run.finished) << "the program did not end:\n" << run.output.substr(0, 4000);
        ExpectCleanExit(run);
        for (const std::string& fault : c.faults)
            EXPECT_NE(run.output.find(fault), std::string::npos) << fault << "\n" << run.output.substr(0, 4000);
    }
}
