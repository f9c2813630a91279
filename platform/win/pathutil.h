#pragma once
// Paths that come from data files and paths beside the executable.
//
// Data files written on Windows name files as "folder\file", in any letter case. Resolve turns
// such a path into one that this file system can open:
// - backslashes become slashes and runs of separators become one;
// - a relative path is taken relative to `base` (the current folder when `base` is empty);
// - each component that does not exist as written is looked up in its folder without regard to
//   case (ASCII and Unicode letters, UTF-8 names); when several names match, the first in byte
//   order wins, so the result does not depend on the order the folder lists its entries in;
// - from the first component that has no match on, the rest stays as written.
// Drive letters ("C:") are not interpreted. Nothing here runs a shell or expands anything.
#include <string>
#include <string_view>

namespace pathutil {

// Backslashes to slashes, runs of separators to one.
std::string ToSlashes(std::string_view path);

// See above. An empty path gives an empty result.
std::string Resolve(std::string_view path, std::string_view base = {});
// Resolve, and whether the result names an existing file or folder.
bool ResolveExisting(std::string_view path, std::string& resolved, std::string_view base = {});

// Joins a folder and a relative path with one slash (either may be empty).
std::string Join(std::string_view folder, std::string_view relative);
// The folder part ("a/b/c.txt" -> "a/b", "c.txt" -> "", "/c" -> "/"), either separator counts.
std::string FolderOf(std::string_view path);
// The last component ("a\\b\\c.txt" -> "c.txt"), either separator counts.
std::string FileNameOf(std::string_view path);

// The full path of the running executable (from /proc/self/exe), UTF-8.
const std::string& ExecutablePath();
// Its folder, without a trailing slash.
const std::string& ExecutableDir();
// A run-time file beside the executable: Resolve(relative, ExecutableDir()); leading separators
// of `relative` are ignored ("\\Log" names the folder "Log" beside the executable).
std::string BesideExecutable(std::string_view relative);

} // namespace pathutil
