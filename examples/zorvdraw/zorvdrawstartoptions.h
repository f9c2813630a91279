#pragma once
// Switches for scripted runs and tests, read from the command line and the environment, like
// Quenlo's:
//   zorvdraw [file.qdx] [--sample] [--no-splash]
//   "--sample" or ZORVDRAW_SAMPLE=1          a new drawing holds the sample drawing;
//   ZORVDRAW_EXIT_AFTER_OPEN=1               close the main window as soon as start-up (and the
//                                            file named on the command line) is done;
//   ZORV_SCREENSHOT=<folder>                 with ZORVDRAW_EXIT_AFTER_OPEN, save a picture of
//                                            the main window there first ("zorvdraw-main.png").
// "--no-splash" is accepted for symmetry with Quenlo (ZorvDraw shows no splash).
#include <string>
#include <vector>

struct ZorvDrawStartOptions {
    bool sample = false;
    bool exitAfterOpen = false;
    std::string screenshotFolder;
    std::string file;

    static ZorvDrawStartOptions Read(const std::vector<std::string>& args, const char* (*getenv)(const char*) = nullptr);
};
