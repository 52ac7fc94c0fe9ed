// Helpers shared by the fuzz targets: a private folder for readers that take a path, and a headless GL
// context for the texture readers. Both are made once per process and kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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

// Writes the input to `name` in the private folder and answers its path ("" when it cannot).
inline std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::string path = folder() + "/" + name;
    return platform::writeFileAtomically(path, data, size) ? path : std::string();
}

} // namespace fuzzing
