/*
 * Reads and writes one string value per program under a key in the user's registry hive. The
 * reader hands back a folder if it still exists as a directory; the writer reduces a file path to
 * its folder first. Both take the value's name from the same helper, so what one stores the other
 * finds. Failures stay silent: the reader returns an empty string and the writer stores nothing.
 */
#include "mfcui/zorvlastfolder.h"

#include "registry/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

// Where the desktop keeps the last folder of each program's file dialogs.
constexpr const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\LastVisitedPidlMRU";

// The program's name, which names its value.
std::string ProgramName()
{
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? std::string("program") : name.toStdString();
}

} // namespace

std::string ZorvLastFileFolder()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::vector<char> text(4096, '\0');
    // One byte is held back, so the zero-filled buffer stays terminated even if the stored string
    // has no terminator of its own.
    DWORD size = static_cast<DWORD>(text.size() - 1);
    DWORD type = 0;
    const LONG read = RegQueryValueExA(key, ProgramName().c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ)
        return {};
    const std::string folder(text.data());
    return !folder.empty() && QFileInfo(QString::fromStdString(folder)).isDir() ? folder : std::string();
}

void ZorvRememberFileFolder(const std::string& path)
{
    if (path.empty())
        return;
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    if (folder.isEmpty())
        return;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const std::string text = QDir::toNativeSeparators(folder).toStdString();
    RegSetValueExA(key, ProgramName().c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
        static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
}
