// Runs the saved-items reader (tests/uitoolkit/helpers/SavedItemsReader.cpp) on an archive: a process that,
// like an application at start, has made no item and registered nothing before it reads.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"

// Declared for posix_spawn, which passes this process's environment on to the reader.
extern char** environ;

struct SavedItemsRead {
    bool succeeded = false; // started, and exited with status 0
    std::string out, err;
};

// `folder` receives the reader's output files.
inline SavedItemsRead readSavedItemsInFreshProcess(const std::string& archive, const std::string& folder) {
    // Each run truncates both files, so what is read back comes only from this run.
    const std::string out = platform::stringByAppendingPathComponent(folder, "reader.out");
    const std::string err = platform::stringByAppendingPathComponent(folder, "reader.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Copies, because the argument array needs non-const strings; the reader gets its own path and
    // then the archive.
    std::string program = PARKDASH_SAVED_ITEMS_READER, path = archive;
    char* const args[] = {program.data(), path.data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    SavedItemsRead read;
    // posix_spawn returns an error number instead of starting a child; then nothing is read and
    // `succeeded` stays false.
    if (spawned != 0) {
        read.err = "cannot start " + program;
        return read;
    }
    int status = 0;
    const bool waited = ::waitpid(child, &status, 0) == child;
    // A file that cannot be read gives an empty string.
    auto text = [](const std::string& file) {
        std::optional<platform::Bytes> bytes = platform::readFile(file);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    };
    read.out = text(out);
    read.err = text(err);
    // A failed wait, a signal or a non-zero exit status counts as failure.
    read.succeeded = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return read;
}
