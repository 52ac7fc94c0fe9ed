// Helpers shared by the fuzz targets: a private folder for readers that take a path, and a headless GL
// context for the texture readers. Both are made once per process; the folder goes at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/foundation/Files.h"

namespace fuzzing {

// A fresh temporary folder, also made the sandbox home so that nothing reaches the user's own. Removed
// with all it holds when the process exits, as the test main does with its sandbox.
class PrivateFolder {
public:
    PrivateFolder() {
        std::error_code error;
        std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        std::string pattern = (error ? std::filesystem::path("/tmp") : temporary) / "parkdash-fuzz-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
        setenv("PARKDASH_HOME", path().c_str(), 1);
    }
    ~PrivateFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    // "/tmp" when none could be made (and then nothing is removed).
    const std::string& path() const { return path_.empty() ? fallback_ : path_; }

private:
    std::string path_, fallback_ = "/tmp";
};

inline const std::string& folder() {
    static const PrivateFolder made;
    return made.path();
}

// Writes the input to `path`, plainly: no rename and no sync, which would slow fuzzing to a crawl.
inline bool writeTo(const std::string& path, const std::uint8_t* data, std::size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = size == 0 || ::write(fd, data, size) == ssize_t(size);
    return ::close(fd) == 0 && ok;
}

// Writes the input to `name` in the private folder and answers its path ("" when it cannot).
inline std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::string path = folder() + "/" + name;
    return writeTo(path, data, size) ? path : std::string();
}

} // namespace fuzzing
