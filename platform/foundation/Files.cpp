/*
 * Filesystem helpers over POSIX calls and std::filesystem that report failure as false, nullopt or
 * an empty list, logging some of it. writeFileAtomically creates the parent folder and sweeps
 * stale temporaries of the same name. It writes into a locked mkstemp file beside the target,
 * syncs it, renames it over the target and syncs the folder. The advisory flock on each temporary
 * is the state writers share: a held lock marks a live writer, a free one a leftover.
 */
#include "platform/foundation/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace platform {

namespace fs = std::filesystem;

bool fileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<Bytes> readFile(const std::string& path) {
    // Non-blocking, so that opening a pipe does not wait for a writer; such files are then refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Bytes out;
    // The size is only a capacity hint; the loop reads until read returns 0, so a file that
    // changes size meanwhile is still read to its end.
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried; any other error drops the partial data.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return out;
}

namespace {

// A writer holds a lock on its temporary file until the rename: a temporary whose lock can be taken was
// left by a writer that died (a kill, a power cut), and is removed.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    std::string prefix = name + ".tmp-";
    for (const std::string& entry : contentsOfDirectory(folder.empty() ? "." : folder)) {
        // Only names of exactly the prefix plus the six characters mkstemp fills in are examined.
        if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) continue;
        std::string stale = folder.empty() ? entry : stringByAppendingPathComponent(folder, entry);
        // O_NOFOLLOW leaves symlinks alone; the non-blocking flock succeeds only when no live
        // writer holds the file, and closing fd releases that lock.
        int fd = ::open(stale.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(stale.c_str());
        ::close(fd);
    }
}

// A locked temporary file next to `path` that no sweep has removed, or -1.
int createTemporary(std::string& temp, const std::string& path) {
    // Up to eight tries; a mkstemp failure returns at once with its errno, and running out of
    // tries reports EBUSY.
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = path + ".tmp-XXXXXX";
        int fd = ::mkstemp(temp.data());
        if (fd < 0) return -1;
        // An st_nlink of 0 means the name was unlinked after mkstemp, so that descriptor is
        // dropped and a new name is tried.
        struct stat st;
        // Another writer's sweep may have taken it between its creation and the lock.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EBUSY;
    return -1;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Errors are ignored here because the data is already renamed into place.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t length, unsigned mode) {
    if (path.empty()) {
        log("Files: cannot write to an empty path");
        return false;
    }
    std::string folder = stringByDeletingLastPathComponent(path);
    // The result is not checked; a folder that could not be made surfaces as a createTemporary
    // failure.
    if (!folder.empty() && !isDirectory(folder)) createDirectory(folder);
    removeStaleTemporaries(folder, lastPathComponent(path));
    std::string temp;
    int fd = createTemporary(temp, path);
    if (fd < 0) {
        log("Files: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::size_t left = length;
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure so the loop cannot spin forever.
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Readers of the final name must see the whole file, also after a power cut.
    if (ok && ::fsync(fd) != 0) ok = false;
    ::fchmod(fd, static_cast<mode_t>(mode));
    // Renamed while still locked, so no sweep removes it first.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    // errno is saved before unlink and close can overwrite it, so the log names the failing step's
    // error.
    int error = errno;
    if (!ok) ::unlink(temp.c_str());
    ::close(fd);
    if (!ok) {
        log("Files: cannot write %s: %s", path.c_str(), std::strerror(error));
        return false;
    }
    // The rename itself reaches the disk with its folder.
    syncFolder(folder);
    return true;
}

// Zero bytes still produce an empty file at path.
bool writeFileAtomically(const std::string& path, const Bytes& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}

bool writeFileAtomically(const std::string& path, std::string_view text) {
    return writeFileAtomically(path, text.data(), text.size());
}

bool removeItem(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::remove_all(path, ec);
    // A path that is already gone is not an error.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        log("Files: cannot remove %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    // symlink_status means a dangling link left behind still counts as present and yields false.
    return !fs::exists(fs::symlink_status(path, ec));
}

bool createDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // An error is tolerated when the folder exists anyway, such as one made concurrently.
    if (ec && !isDirectory(path)) {
        log("Files: cannot create folder %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return isDirectory(path);
}

std::optional<double> modificationTime(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    // tv_sec 10 with tv_nsec 500000000 gives 10.5.
    return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
}

std::optional<std::size_t> fileSize(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::size_t>(st.st_size);
}

std::vector<std::string> contentsOfDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the listing quietly, so a missing folder gives an empty list; names carry no
    // folder and are sorted.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> subpathsOfDirectory(const std::string& path) {
    std::vector<std::string> paths;
    std::error_code ec;
    fs::path root(path);
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        paths.push_back(it->path().lexically_relative(root).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool setModificationTime(const std::string& path, double seconds) {
    if (path.empty()) return false;
    struct timespec times[2];
    auto whole = static_cast<time_t>(seconds);
    times[0].tv_sec = whole;
    // The cast truncates toward zero, so -1.25 gives tv_sec -1 and tv_nsec -250000000, normalised
    // below to -2 and 750000000.
    times[0].tv_nsec = static_cast<long>((seconds - static_cast<double>(whole)) * 1e9);
    if (times[0].tv_nsec < 0) {
        times[0].tv_sec -= 1;
        times[0].tv_nsec += 1000000000L;
    }
    // Access and modification times get the same value; AT_SYMLINK_NOFOLLOW changes a link itself,
    // not its target.
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool moveItem(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return false;
    std::error_code ec;
    // A missing source fails without a log; an existing destination, even a dangling link, is
    // refused rather than replaced.
    if (!fs::exists(fs::symlink_status(from, ec))) return false;
    if (fs::exists(fs::symlink_status(to, ec))) {
        log("Files: cannot move %s to %s: the destination exists", from.c_str(), to.c_str());
        return false;
    }
    fs::rename(from, to, ec);
    if (ec) {
        log("Files: cannot move %s to %s: %s", from.c_str(), to.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace platform
