// Files on the local disk.
//
// Error model: operations answer false, nullopt or an empty result when the file system refuses; writes
// and removals that fail for a reason other than a missing file log one line with the path and the cause.
// Writes are atomic: the bytes go to a temporary file in the same folder, which is then renamed over the
// target, so readers see the old or the new contents and never a torn file. Any thread may call these.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform {

bool fileExists(const std::string& path);
bool isDirectory(const std::string& path);
// The whole file, or nullopt when it cannot be read (missing, a folder or anything else that is not a
// regular file, no permission).
std::optional<Bytes> readFile(const std::string& path);
// The file gets `mode` (0600 for what only this user may read: tokens, secrets). Also removes temporary
// files of `path` left by a writer that died.
bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t length,
                         unsigned mode = 0644);
bool writeFileAtomically(const std::string& path, const Bytes& bytes);
bool writeFileAtomically(const std::string& path, std::string_view text);
// Removes a file or a whole folder tree. True when the path no longer exists.
bool removeItem(const std::string& path);
// Creates the folder and its missing parents. True when it exists as a folder afterwards.
bool createDirectory(const std::string& path);
// Unix seconds of the last modification, or nullopt when missing.
std::optional<double> modificationTime(const std::string& path);
std::optional<std::size_t> fileSize(const std::string& path);
// Names (not paths) in the folder, sorted; empty when it is not a readable folder.
std::vector<std::string> contentsOfDirectory(const std::string& path);
// Paths relative to the folder of everything below it, at every depth, sorted; empty when it is not a
// readable folder. Symbolic links are listed, not followed.
std::vector<std::string> subpathsOfDirectory(const std::string& path);
// Sets the modification (and access) time to `seconds` since the Unix epoch. False when missing.
bool setModificationTime(const std::string& path, double seconds);
// Renames a file or folder; the destination must not exist. False (with a log line unless the source is
// missing) when it cannot.
bool moveItem(const std::string& from, const std::string& to);

} // namespace platform
