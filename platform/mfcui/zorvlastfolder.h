#pragma once
// The folder where the user last opened or saved a file through one of the program's file
// dialogs, as the desktop keeps it for each program: a file dialog that names no folder of its
// own starts there. It lasts across starts (the user's settings, under the program's name).
#include <string>

// The folder last used (empty: none yet, or it no longer exists).
std::string ZorvLastFileFolder();
// The folder of `path` (a file chosen in a file dialog) becomes the one last used.
void ZorvRememberFileFolder(const std::string& path);
