/*
 * Keeps a tree of keys and typed values in INI files, one file for each of two roots. A call turns
 * its handle and names into a root number and a list of components, opens a fresh QSettings on
 * that root's file, enters the matching groups and then reads, writes or removes an entry. Decode
 * and Encode translate between the stored text and typed values. Handles carry a position instead
 * of an open file, so the state shared between calls is the file itself and a mutex-guarded table
 * of folder overrides. A handle from an open or create call stays valid until RegCloseKey deletes
 * it.
 */
#include "registry/registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// An opened key is a position within a root's file, so it follows a later RegSetRootFolder to the
// new folder. OpenKey fills it by position, which makes the field order matter.
struct HKEY__ {
    int root;          // 1 current user, 2 local machine
    QStringList path;  // the key's components as stored
    // The rights asked for at opening; SetValue tests them through WantsWrite.
    REGSAM access;
};

namespace {

constexpr int kCurrentUser = 1;
constexpr int kLocalMachine = 2;

// Not recursive: RootFile locks it, so RootFile must not be called while it is held.
std::mutex& FolderMutex()
{
    static std::mutex m;
    return m;
}

// Keyed by root number. Hold FolderMutex for every access, including the comparison with end().
std::map<int, std::string>& FolderOverrides()
{
    static std::map<int, std::string> folders;
    return folders;
}

// Gives 0 for a key that has no file, which callers treat as a bad handle or ignore.
int PredefinedRoot(HKEY key)
{
    if (key == HKEY_CURRENT_USER)
        return kCurrentUser;
    if (key == HKEY_LOCAL_MACHINE)
        return kLocalMachine;
    return 0;
}

// Tells the reserved numeric handles from pointers made by OpenKey. The range is wider than the
// two supported roots, so HKEY_USERS also counts as predefined and is never dereferenced.
bool IsPredefined(HKEY key)
{
    auto v = reinterpret_cast<ULONG_PTR>(key);
    return v >= reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT) && v <= reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT) + 0x10;
}

// Picks the folder in order: override, environment variable, standard location. It runs anew on
// each open, so a change takes effect from the next call.
QString RootFile(int root)
{
    std::string folder;
    {
        // The folder is copied out under the lock, so the path work below runs without it.
        std::lock_guard<std::mutex> lock(FolderMutex());
        auto it = FolderOverrides().find(root);
        if (it != FolderOverrides().end())
            folder = it->second;
    }
    QString dir;
    if (!folder.empty()) {
        dir = QString::fromStdString(folder);
    } else {
        const char* env = std::getenv(root == kCurrentUser ? "ZORV_REGISTRY_HKCU" : "ZORV_REGISTRY_HKLM");
        // A variable that is set but empty counts as unset.
        if (env && *env) {
            dir = QString::fromLocal8Bit(env);
        } else if (root == kCurrentUser) {
            dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/zorv-registry";
        } else {
            QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
            // The first location is the user's own folder, so a list of one offers no system
            // folder and the fixed path is taken instead.
            QString system = all.size() > 1 ? all.last() : QStringLiteral("/etc/xdg");
            dir = system + "/zorv-registry";
        }
    }
    return QDir(dir).filePath(root == kCurrentUser ? "current-user.ini" : "local-machine.ini");
}

// Empty parts vanish, so leading, trailing and doubled backslashes do no harm: "\A\\B/C\" gives
// "A" and "B_C".
QStringList SplitPath(const QString& path)
{
    QStringList parts;
    for (const QString& p : path.split(QChar('\\'), Qt::SkipEmptyParts)) {
        QString t = p;
        t.replace(QChar('/'), QChar('_'));  // a slash would open a group of its own
        parts << t;
    }
    return parts;
}

// Resolves `key` + `subKey` to a root and the key's components.
bool Resolve(HKEY key, const QString& subKey, int& root, QStringList& path)
{
    if (!key)
        return false;
    // Must come before the field accesses below, because a predefined key is a number and not a
    // pointer to an object.
    if (IsPredefined(key)) {
        root = PredefinedRoot(key);
        if (root == 0)
            return false;
        path = SplitPath(subKey);
        return true;
    }
    root = key->root;
    // An opened key's own path comes first, so `subKey` is relative to it.
    path = key->path + SplitPath(subKey);
    return true;
}

// Each call gets its own object, positioned at the top of the file. Fallbacks are off so that a
// missing entry is not answered from other settings.
std::unique_ptr<QSettings> OpenSettings(int root)
{
    auto s = std::make_unique<QSettings>(RootFile(root), QSettings::IniFormat);
    s->setFallbacksEnabled(false);
    return s;
}

// Returns the spelling found in the file, not the one asked for. An empty result means no match.
QString MatchNoCase(const QStringList& names, const QString& wanted)
{
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

// Enters the key's groups, matching existing names without regard to case. Returns whether
// every component exists; missing ones are entered as given.
bool EnterKey(QSettings& s, const QStringList& path)
{
    bool exists = true;
    for (const QString& part : path) {
        // After the first missing component nothing below it can exist, so the remaining names are
        // taken as given without a lookup.
        QString found = exists ? MatchNoCase(s.childGroups(), part) : QString();
        if (found.isEmpty()) {
            exists = false;
            found = part;
        }
        s.beginGroup(found);
    }
    return exists;
}

// The type decides which half counts: `text` for the two string types, `bytes` for the rest.
struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;  // binary and numbers
    QString text;             // REG_SZ and REG_EXPAND_SZ
};

// Reads comma-separated hex bytes: "0a, ff" gives 10 and 255, while "100" fails as larger than a
// byte. An empty body is a valid value of no bytes. On failure `out` may already hold the bytes
// read before the bad part.
bool ParseHex(const QString& body, std::vector<BYTE>& out)
{
    out.clear();
    if (body.trimmed().isEmpty())
        return true;
    for (const QString& part : body.split(QChar(','))) {
        bool ok = false;
        uint v = part.trimmed().toUInt(&ok, 16);
        if (!ok || v > 0xFF)
            return false;
        out.push_back(static_cast<BYTE>(v));
    }
    return true;
}

// Tries each prefix in turn. A prefix whose body does not parse falls out of the chain to the
// rules for unprefixed text, so "dword:xyz" becomes a REG_SZ holding that whole string.
Value Decode(const QString& stored)
{
    Value v;
    auto prefixed = [&](const char* prefix, QString& body) {
        QString p = QString::fromLatin1(prefix);
        if (!stored.startsWith(p, Qt::CaseInsensitive))
            return false;
        body = stored.mid(p.size());
        return true;
    };
    QString body;
    if (prefixed("dword:", body)) {
        bool ok = false;
        quint32 d = body.trimmed().toUInt(&ok, 16);
        if (ok) {
            v.type = REG_DWORD;
            v.bytes.resize(4);
            // Copied in the machine's own byte order, the form a caller gets when reading into a
            // DWORD variable.
            std::memcpy(v.bytes.data(), &d, 4);
            return v;
        }
    } else if (prefixed("qword:", body)) {
        bool ok = false;
        quint64 q = body.trimmed().toULongLong(&ok, 16);
        if (ok) {
            v.type = REG_QWORD;
            v.bytes.resize(8);
            std::memcpy(v.bytes.data(), &q, 8);
            return v;
        }
    } else if (prefixed("sz:", body)) {
        v.type = REG_SZ;
        v.text = body;
        return v;
    } else if (prefixed("expand_sz:", body)) {
        v.type = REG_EXPAND_SZ;
        v.text = body;
        return v;
    } else if (prefixed("hex(", body)) {
        // For "hex(7):0a,0b" the body is "7):0a,0b": the close is at 1, the type is 7 and the
        // bytes start at 3. An empty type, as in "hex():", is refused by the `close > 0` test.
        int close = body.indexOf(QStringLiteral("):"));
        bool ok = false;
        uint type = close > 0 ? body.left(close).toUInt(&ok, 16) : 0;
        if (ok && ParseHex(body.mid(close + 2), v.bytes)) {
            v.type = type;
            return v;
        }
    } else if (prefixed("hex:", body)) {
        if (ParseHex(body, v.bytes)) {
            v.type = REG_BINARY;
            return v;
        }
    }
    // Written by hand: a decimal 32-bit integer is a number, anything else a text.
    bool ok = false;
    qlonglong n = stored.trimmed().toLongLong(&ok, 10);
    // The range joins signed and unsigned 32-bit numbers: "-1" is stored as 0xFFFFFFFF and
    // "4294967295" gives the same bits, while "4294967296" stays text.
    if (ok && n >= -2147483648LL && n <= 4294967295LL) {
        quint32 d = static_cast<quint32>(n);
        v.type = REG_DWORD;
        v.bytes.resize(4);
        std::memcpy(v.bytes.data(), &d, 4);
        return v;
    }
    v.type = REG_SZ;
    v.text = stored;
    // A failed ParseHex can leave bytes behind, which must not travel with a text.
    v.bytes.clear();
    return v;
}

// The inverse of Decode, always writing a prefix so that a text such as "12" does not come back as
// a number. A DWORD of 10 gives "dword:0000000a"; REG_BINARY bytes 10 and 11 give "hex(3):0a,0b".
QString Encode(const Value& v)
{
    if (v.type == REG_DWORD && v.bytes.size() == 4) {
        quint32 d;
        std::memcpy(&d, v.bytes.data(), 4);
        return QStringLiteral("dword:%1").arg(d, 8, 16, QChar('0'));
    }
    if (v.type == REG_QWORD && v.bytes.size() == 8) {
        quint64 q;
        std::memcpy(&q, v.bytes.data(), 8);
        return QStringLiteral("qword:%1").arg(q, 16, 16, QChar('0'));
    }
    if (v.type == REG_SZ)
        return QStringLiteral("sz:") + v.text;
    if (v.type == REG_EXPAND_SZ)
        return QStringLiteral("expand_sz:") + v.text;
    QStringList hex;
    for (BYTE b : v.bytes)
        hex << QStringLiteral("%1").arg(b, 2, 16, QChar('0'));
    return QStringLiteral("hex(%1):").arg(v.type, 0, 16) + hex.join(QChar(','));
}

QString FromA(LPCSTR s)
{
    return s ? QString::fromUtf8(s) : QString();
}

QString FromW(LPCWSTR s)
{
    return s ? QString::fromWCharArray(s) : QString();
}

// KEY_READ (0x20019) shares no bit with this mask, while KEY_WRITE (0x20006) does.
bool WantsWrite(REGSAM access)
{
    return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK)) != 0;
}

// Shared by the open and create calls. `result` is cleared before the other checks, so a failed
// call leaves null there. On success the caller owns the new handle and frees it with RegCloseKey.
LONG OpenKey(HKEY key, const QString& subKey, REGSAM access, PHKEY result, bool create, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    int root = 0;
    QStringList path;
    if (!Resolve(key, subKey, root, path))
        return ERROR_INVALID_HANDLE;
    auto s = OpenSettings(root);
    if (WantsWrite(access) && !s->isWritable())
        return ERROR_ACCESS_DENIED;
    // Entering groups writes nothing. A created key reaches the file with its first value, and
    // until then creating it again still reports a new key.
    bool exists = EnterKey(*s, path);
    if (!exists && !create)
        return ERROR_FILE_NOT_FOUND;
    // Keep the names as stored so later calls find the same groups.
    QStringList stored = s->group().split(QChar('/'), Qt::SkipEmptyParts);
    if (disposition)
        *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = new HKEY__{root, stored, access};
    return ERROR_SUCCESS;
}

bool KeyParts(HKEY key, int& root, QStringList& path)
{
    return Resolve(key, QString(), root, path);
}

// Finds the value, decodes it and lays it out as bytes before looking at the buffer, so the type
// and size are known even when the data does not fit.
LONG QueryValue(HKEY key, const QString& name, LPDWORD type, LPBYTE data, LPDWORD size, bool wide)
{
    int root = 0;
    QStringList path;
    if (!KeyParts(key, root, path))
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    auto s = OpenSettings(root);
    if (!EnterKey(*s, path))
        return ERROR_FILE_NOT_FOUND;
    // The unnamed value is kept under "Default", so an empty name and "Default" reach the same
    // entry.
    QString stored = MatchNoCase(s->childKeys(), name.isEmpty() ? QStringLiteral("Default") : name);
    if (stored.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    QVariant raw = s->value(stored);
    // QSettings reads an unquoted entry with commas, such as 1,2,3, as a list; joining it restores
    // one text for Decode.
    QString text = raw.typeId() == QMetaType::QStringList ? raw.toStringList().join(QChar(',')) : raw.toString();
    Value v = Decode(text);
    std::vector<BYTE> bytes = v.bytes;
    if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
        if (wide) {
            std::wstring w = v.text.toStdWString();
            // "abc" takes (3 + 1) * sizeof(wchar_t) bytes, 16 with 32-bit units; the UTF-8 branch
            // needs 4. Copying from c_str() includes the zero.
            bytes.resize((w.size() + 1) * sizeof(wchar_t));
            std::memcpy(bytes.data(), w.c_str(), bytes.size());
        } else {
            QByteArray u = v.text.toUtf8();
            bytes.assign(u.constData(), u.constData() + u.size());
            bytes.push_back(0);
        }
    }
    if (type)
        *type = v.type;
    const DWORD needed = static_cast<DWORD>(bytes.size());
    if (!data) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    // Nothing is copied when the buffer is short, so a caller can enlarge it to `*size` and ask
    // again.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (needed)
        std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

// Checks the handle, rights and data before opening the file, then encodes the value and writes it
// at once.
LONG SetValue(HKEY key, const QString& name, DWORD type, const BYTE* data, DWORD size, bool wide)
{
    int root = 0;
    QStringList path;
    if (!KeyParts(key, root, path))
        return ERROR_INVALID_HANDLE;
    // Predefined keys carry no access field, so the order of this test keeps `key->access` from
    // being read through a number.
    if (!IsPredefined(key) && !WantsWrite(key->access))
        return ERROR_ACCESS_DENIED;
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    Value v;
    v.type = type;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        if (wide) {
            // Text ends at the first zero or at the end of the data, so a missing terminator is
            // accepted and neither zero nor what follows it is stored. Bytes short of a whole
            // wchar_t are dropped.
            std::size_t n = size / sizeof(wchar_t);
            const auto* w = reinterpret_cast<const wchar_t*>(data);
            std::size_t len = 0;
            while (len < n && w[len] != 0)
                ++len;
            v.text = QString::fromWCharArray(w, static_cast<qsizetype>(len));
        } else {
            const char* c = reinterpret_cast<const char*>(data);
            std::size_t len = 0;
            while (len < size && c[len] != 0)
                ++len;
            v.text = QString::fromUtf8(c, static_cast<qsizetype>(len));
        }
    } else {
        // Encode's number forms need exactly 4 or 8 bytes, so other sizes are refused here.
        if ((type == REG_DWORD && size != 4) || (type == REG_QWORD && size != 8))
            return ERROR_INVALID_PARAMETER;
        v.bytes.assign(data, data + size);
    }
    auto s = OpenSettings(root);
    if (!s->isWritable())
        return ERROR_ACCESS_DENIED;
    // The result is not needed: missing groups come into being when the value is set.
    EnterKey(*s, path);
    QString stored = MatchNoCase(s->childKeys(), name.isEmpty() ? QStringLiteral("Default") : name);
    // An existing entry keeps its stored spelling, so writing "LEVEL" over "Level" does not make a
    // second entry.
    s->setValue(stored.isEmpty() ? (name.isEmpty() ? QStringLiteral("Default") : name) : stored, Encode(v));
    // Flushes now, so the next call's own QSettings sees the value and a failed write shows in the
    // status.
    s->sync();
    return s->status() == QSettings::NoError ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Matches names as QueryValue does; a missing key or value gives ERROR_FILE_NOT_FOUND, with
// nothing written.
LONG DeleteValue(HKEY key, const QString& name)
{
    int root = 0;
    QStringList path;
    if (!KeyParts(key, root, path))
        return ERROR_INVALID_HANDLE;
    auto s = OpenSettings(root);
    if (!s->isWritable())
        return ERROR_ACCESS_DENIED;
    if (!EnterKey(*s, path))
        return ERROR_FILE_NOT_FOUND;
    QString stored = MatchNoCase(s->childKeys(), name.isEmpty() ? QStringLiteral("Default") : name);
    if (stored.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    s->remove(stored);
    s->sync();
    return ERROR_SUCCESS;
}

}  // namespace

// The A and W entry points differ in how names are converted and, for values, in the text layout
// chosen by `wide`; parameters left unnamed are ignored.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    return OpenKey(key, FromA(subKey), access, result, false, nullptr);
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    return OpenKey(key, FromW(subKey), access, result, false, nullptr);
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*, PHKEY result,
                     LPDWORD disposition)
{
    return OpenKey(key, FromA(subKey), access, result, true, disposition);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, void*, PHKEY result,
                     LPDWORD disposition)
{
    return OpenKey(key, FromW(subKey), access, result, true, disposition);
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    return QueryValue(key, FromA(valueName), type, data, size, false);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    return QueryValue(key, FromW(valueName), type, data, size, true);
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    return SetValue(key, FromA(valueName), type, data, size, false);
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    return SetValue(key, FromW(valueName), type, data, size, true);
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    return DeleteValue(key, FromA(valueName));
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    return DeleteValue(key, FromW(valueName));
}

// Predefined keys own no memory, so closing one succeeds and does nothing. Any other handle is
// deleted and must not be used or closed again.
LONG RegCloseKey(HKEY key)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (IsPredefined(key))
        return ERROR_SUCCESS;
    delete key;
    return ERROR_SUCCESS;
}

// Ignores keys without a file. Handles already open move to the new folder too, since they hold
// only the root's number.
void RegSetRootFolder(HKEY root, const std::string& folder)
{
    int r = PredefinedRoot(root);
    if (r == 0)
        return;
    std::lock_guard<std::mutex> lock(FolderMutex());
    if (folder.empty())
        FolderOverrides().erase(r);
    else
        FolderOverrides()[r] = folder;
}

// Works out the path without opening the file, which may not exist yet.
std::string RegGetRootFile(HKEY root)
{
    int r = PredefinedRoot(root);
    return r == 0 ? std::string() : RootFile(r).toStdString();
}
