/*
 * Builds the path of a PDF guide and, if it is a regular file, passes it to a replaceable opener.
 * OpenUserGuide and SetUserGuideOpener share that opener through one function-local static, which
 * starts as DesktopOpen.
 */
#include "app/userguide.h"

#include "shell/modulefolder.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace {

bool DesktopOpen(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

ZorvFileOpener& Opener()
{
    static ZorvFileOpener opener = DesktopOpen;
    return opener;
}

} // namespace

std::string UserGuidePath(const std::string& folder)
{
    std::filesystem::path dir = folder.empty() ? GetModuleFolder() : folder;
    return (dir / "Quenlo_사용자가이드.pdf").string();
}

bool OpenUserGuide(const std::string& folder)
{
    std::string path = UserGuidePath(folder);
    // With an error_code a failed lookup does not throw; it counts as no file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    return Opener() ? Opener()(path) : false;
}

ZorvFileOpener SetUserGuideOpener(ZorvFileOpener opener)
{
    ZorvFileOpener old = std::move(Opener());
    // An empty opener brings the desktop one back.
    Opener() = opener ? std::move(opener) : ZorvFileOpener(DesktopOpen);
    return old;
}
