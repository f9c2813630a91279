/*
 * Folds the command line and the environment into one options value; a caller can pass its own
 * lookup function in place of the real environment.
 */
#include "zorvdrawstartoptions.h"

#include <cstdlib>

namespace {

const char* StdGetenv(const char* name) { return std::getenv(name); }

// An environment switch is on when it is set to anything but "", "0", "no", "false" or "off".
bool IsOn(const char* value)
{
    if (!value) return false;
    std::string v(value);
    for (char& c : v)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return !(v.empty() || v == "0" || v == "no" || v == "false" || v == "off");
}

} // namespace

ZorvDrawStartOptions ZorvDrawStartOptions::Read(const std::vector<std::string>& args, const char* (*getenv)(const char*))
{
    if (!getenv) getenv = StdGetenv;
    ZorvDrawStartOptions options;
    // The first argument without a leading dash becomes the file, so args must not begin with the
    // program's own path.
    for (const std::string& a : args) {
        if (a == "--sample") options.sample = true;
        else if (a == "--no-splash") continue;
        else if (!a.empty() && a[0] != '-' && options.file.empty()) options.file = a;
    }
    // The environment can switch the sample on but not off: ZORVDRAW_SAMPLE=0 leaves --sample in
    // force.
    if (IsOn(getenv("ZORVDRAW_SAMPLE"))) options.sample = true;
    options.exitAfterOpen = IsOn(getenv("ZORVDRAW_EXIT_AFTER_OPEN"));
    if (const char* folder = getenv("ZORV_SCREENSHOT")) options.screenshotFolder = folder;
    return options;
}
