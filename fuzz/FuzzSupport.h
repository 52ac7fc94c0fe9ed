// Helpers shared by the fuzz targets: a private folder for readers that take a path, and a headless GL
// context for the texture readers. Both are made once per process and kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/foundation/Files.h"

namespace fuzzing {

// A fresh temporary folder, also made the sandbox home so that nothing reaches the user's own.
inline const std::string& folder() {
    static const std::string made = [] {
        char pattern[] = "/tmp/parkdash-fuzz-XXXXXX";
        const char* path = mkdtemp(pattern);
        std::string folder(path ? path : "/tmp");
        setenv("PARKDASH_HOME", folder.c_str(), 1);
        return folder;
    }();
    return made;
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
