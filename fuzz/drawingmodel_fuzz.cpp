// The drawing model of the tests (tests/zorvdb/model/) driven by fuzz bytes: they choose the
// drawing and every host action (commands with their clicks, keys and typed values, grips, the
// context menu, undo and redo, the library's public calls). After every action what the drawing
// shows must be what it shows once saved and read again; an input whose first byte is odd takes
// only actions that record their changes, and then undoing each must give back the drawing before
// it. A difference is printed with the actions that led to it, and aborts.
#include "../tests/zorvdb/model/modelrun.h"

#include "zorvdb/zorvdblog.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void DrawingModelFuzzQuiet(const wchar_t*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz_drawingmodel";
        static char* argv[] = {name, nullptr};
        ZorvDbSetLogSink(&DrawingModelFuzzQuiet);
        return new QApplication(argc, argv);
    }();
    (void)app;
    if (size < 1) return 0;
    const bool recordedOnly = data[0] & 1;
    ZorvModelHost host(ZORV_SOURCE_DIR);
    ZorvModelChoices choices(data + 1, size - 1);
    ZorvModelRun run(host, choices, true, recordedOnly);
    const std::string failed = run.Run(40);
    if (!failed.empty()) {
        std::fprintf(stderr, "drawing model%s: %s\n", recordedOnly ? " (recorded actions only)" : "", failed.c_str());
        std::abort();
    }
    return 0;
}
