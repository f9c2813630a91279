#pragma once
// The user guide: "Quenlo_사용자가이드.pdf" beside the executable, handed to the desktop's
// viewer for PDF files (never through a shell command line). A missing file shows nothing.
#include <functional>
#include <string>

// The guide's path in `folder` (the executable's folder when empty), any length.
std::string UserGuidePath(const std::string& folder = std::string());

// Opens the guide when the file exists; returns whether it was handed on.
bool OpenUserGuide(const std::string& folder = std::string());

// The call that hands a local file to the desktop (tests replace it); returns the old one.
using ZorvFileOpener = std::function<bool(const std::string& path)>;
ZorvFileOpener SetUserGuideOpener(ZorvFileOpener opener);
