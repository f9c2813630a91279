/*
 * Starts from the default options, then lets the argument list or the environment switch the
 * splash off, while the exit switch and the screenshot folder come from the environment alone.
 */
#include "app/quenlostartoptions.h"

#include <cstdlib>

namespace {

const char* StdGetenv(const char* name)
{
    return std::getenv(name);
}

// An environment switch is on when it is set to anything but "", "0", "no", "false" or "off".
bool IsOn(const char* value)
{
    // An unset variable arrives as null, and a std::string must not be built from null.
    if (!value)
        return false;
    std::string v(value);
    // Lowers ASCII letters only, whatever the locale, so "OFF" becomes "off" and reads as off.
    for (char& c : v)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return !(v.empty() || v == "0" || v == "no" || v == "false" || v == "off");
}

} // namespace

QuenloStartOptions QuenloStartOptions::Read(const std::vector<std::string>& args, const char* (*getenv)(const char*))
{
    if (!getenv)
        getenv = StdGetenv;
    QuenloStartOptions options;
    for (const std::string& a : args)
        if (a == "--no-splash")
            options.showSplash = false;
    if (IsOn(getenv("QUENLO_NO_SPLASH")))
        options.showSplash = false;
    options.exitAfterOpen = IsOn(getenv("QUENLO_EXIT_AFTER_OPEN"));
    if (const char* folder = getenv("ZORV_SCREENSHOT"))
        options.screenshotFolder = folder;
    return options;
}
