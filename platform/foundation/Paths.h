// Path strings, '/'-separated, handled the way the platform's path operations handle them: trailing
// slashes are ignored (except a lone "/"), "" stays "".
//
// Error model: pure string functions; they never fail and never touch the file system.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// "/tmp/scratch.tiff" -> "scratch.tiff", "/tmp/" -> "tmp", "/" -> "/", "" -> "".
std::string lastPathComponent(std::string_view path);
// "/tmp/scratch.tiff" -> "tiff", "/tmp/" -> "", ".profile" -> "" (a leading dot names, it does not extend).
std::string pathExtension(std::string_view path);
// "/tmp/scratch.tiff" -> "/tmp/scratch", "scratch.bundle/" -> "scratch", ".tiff" -> ".tiff", "/" -> "/".
std::string stringByDeletingPathExtension(std::string_view path);
// "/tmp/scratch.tiff" -> "/tmp", "/tmp/lock/" -> "/tmp", "/tmp" -> "/", "scratch.tiff" -> "".
std::string stringByDeletingLastPathComponent(std::string_view path);
// "/tmp" + "scratch.tiff" -> "/tmp/scratch.tiff"; "" + "a" -> "a"; "/" + "a" -> "/a"; slashes between
// the two collapse to one.
std::string stringByAppendingPathComponent(std::string_view path, std::string_view component);
// "/tmp/scratch.old" + "tiff" -> "/tmp/scratch.old.tiff"; "/tmp/" + "tiff" -> "/tmp.tiff". A path with no
// last component ("" or "/") or an extension containing '/' answers the path unchanged.
std::string stringByAppendingPathExtension(std::string_view path, std::string_view extension);
bool isAbsolutePath(std::string_view path);

} // namespace platform
