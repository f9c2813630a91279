/*
 * Turns path text with either separator and in any letter case into paths that open on a
 * case-sensitive file system. Resolve does the main work: it normalises the text with ToSlashes,
 * then walks the components from the base folder, extending the path with Join and asking
 * FindNoCase about names that Exists does not find. ExecutablePath feeds ExecutableDir, which is
 * the base for BesideExecutable. File system errors come back as empty or unmatched results, not
 * as exceptions.
 */
#include "win/pathutil.h"

#include "win/unicodeconv.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace pathutil {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
}

// The entry of `folder` whose name matches `name` without regard to case; empty when none.
std::string FindNoCase(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder), ec);
    std::string best;
    // A folder that cannot be opened gives an iterator equal to end, and an error while listing
    // stops the loop with the best match so far.
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (unicode::EqualNoCaseUtf8(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    return best;
}

} // namespace

std::string ToSlashes(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (IsSeparator(c)) {
            if (out.empty() || out.back() != '/') out += '/';
        } else {
            out += c;
        }
    }
    return out;
}

std::string Join(std::string_view folder, std::string_view relative)
{
    std::string out(folder);
    if (!out.empty() && !relative.empty() && !IsSeparator(out.back())) out += '/';
    out += relative;
    return out;
}

std::string FolderOf(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string FileNameOf(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Resolve(std::string_view path, std::string_view base)
{
    const std::string p = ToSlashes(path);
    if (p.empty()) return {};
    std::string current;
    if (p[0] == '/') current = "/";
    else if (!base.empty()) current = ToSlashes(base);

    std::vector<std::string> parts;
    // Empty pieces are skipped, so the leading slash of "/a/b" adds no component: the parts are
    // "a" and "b".
    for (std::size_t pos = 0; pos < p.size();) {
        const auto next = p.find('/', pos);
        const auto end = next == std::string::npos ? p.size() : next;
        if (end > pos) parts.emplace_back(p.substr(pos, end - pos));
        pos = end + 1;
    }
    const bool trailingSlash = p.size() > 1 && p.back() == '/';

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string candidate = Join(current, parts[i]);
        // An exact name wins over a case-blind match and saves a folder scan. "." and ".." are
        // appended as they stand, not folded away: base "/opt" with "..\x" tries "/opt/../x".
        if (parts[i] == "." || parts[i] == ".." || Exists(candidate)) {
            current = candidate;
            continue;
        }
        const std::string match = FindNoCase(current, parts[i]);
        if (match.empty()) {
            // No such entry: the rest stays as written.
            current = candidate;
            for (std::size_t k = i + 1; k < parts.size(); ++k) current = Join(current, parts[k]);
            break;
        }
        current = Join(current, match);
    }
    // The split dropped the final slash, so it is put back here.
    if (trailingSlash && !current.empty() && current.back() != '/') current += '/';
    return current;
}

bool ResolveExisting(std::string_view path, std::string& resolved, std::string_view base)
{
    resolved = Resolve(path, base);
    return !resolved.empty() && Exists(resolved);
}

const std::string& ExecutablePath()
{
    static const std::string path = [] {
        std::error_code ec;
        const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : p.string();
    }();
    return path;
}

const std::string& ExecutableDir()
{
    // If the link cannot be read this is empty, and BesideExecutable then resolves against the
    // current folder.
    static const std::string dir = FolderOf(ExecutablePath());
    return dir;
}

std::string BesideExecutable(std::string_view relative)
{
    while (!relative.empty() && IsSeparator(relative.front())) relative.remove_prefix(1);
    // A separator left in front would make Resolve start at "/" and ignore the base.
    return Resolve(relative, ExecutableDir());
}

} // namespace pathutil
