#pragma once
// Switches for scripted runs and tests, read from the command line and the environment:
//   "--no-splash" or QUENLO_NO_SPLASH=1     start without waiting for the splash to be clicked;
//   QUENLO_EXIT_AFTER_OPEN=1                close the main window as soon as start-up (and the
//                                           file named on the command line) is done;
//   ZORV_SCREENSHOT=<folder>                with QUENLO_EXIT_AFTER_OPEN, save a picture of the
//                                           main window there first ("quenlo-main.png").
#include <string>
#include <vector>

struct QuenloStartOptions {
    bool showSplash = true;
    bool exitAfterOpen = false;
    std::string screenshotFolder;

    // `args` are the program's arguments without the program name; `getenv` reads the
    // environment (std::getenv when null).
    static QuenloStartOptions Read(const std::vector<std::string>& args, const char* (*getenv)(const char*) = nullptr);
};
