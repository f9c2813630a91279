#pragma once
// The folder of the running executable (the program looks for its run-time files there).
#include <string>

// The executable's folder without a trailing separator (UTF-8, any length); empty when it
// cannot be found.
std::string GetModuleFolder();
