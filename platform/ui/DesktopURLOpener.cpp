/*
 * Builds the URL opener that launches an external program for http and https links without waiting
 * for it. spawn starts the child through posix_spawnp, and reapLater polls it from a repeating
 * main-run-loop timer until waitpid reports its end. tellCannotOpen shows an alert when starting
 * fails or the child fails within kQuickFailure seconds. The opener keeps its own copy of the
 * program name, and the timer's lambda copies everything it needs for each link.
 */
#include "platform/ui/DesktopURLOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"

extern char** environ;

namespace platform {

namespace {

bool isWebLink(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t n = std::strlen(prefix);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

void tellCannotOpen(const std::string& url) {
    Ref<AlertView> alert = make<AlertView>();
    alert->initWithTitle(kCannotOpenLinkTitle, url, nullptr, "OK", {});
    alert->show();
}

// Starts `program url`; answers 0 and the child, or the error number.
int spawn(const std::string& program, const std::string& url, pid_t* child) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (int error = posix_spawn_file_actions_init(&actions)) return error;
    if (int error = posix_spawnattr_init(&attributes)) {
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }
    // The browser must not read the game's terminal, nor inherit what the game blocks or ignores, nor
    // die with the game at a Ctrl-C.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // An empty mask leaves no signal blocked in the child, and SIGPIPE goes back to its default
    // action.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Group 0 puts the child in a new group named by its own process id, outside the foreground
    // group that a Ctrl-C signals.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    std::string arg0 = program, arg1 = url;
    // argv takes mutable char pointers, so both strings are copied and their buffers passed;
    // argv[0] repeats the program name.
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    // posix_spawnp searches PATH when program holds no slash and answers an error number rather
    // than setting errno; the attributes and actions are destroyed whatever it answers.
    int error = posix_spawnp(child, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// Reaps the child from the main run loop, so that none is left a zombie and the main thread never waits.
void reapLater(pid_t child, const std::string& program, const std::string& url) {
    double started = Clock::now();
    RunLoop::main().scheduleTimer(kReapInterval, true, [=](Timer* timer) {
        int status = 0;
        // WNOHANG makes waitpid answer 0 while the child still runs, so the timer simply fires
        // again.
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == 0) return;
        timer->invalidate();
        if (done < 0) return; // reaped by someone else: nothing more to learn
        // A zero exit is success and needs no message.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        if (WIFEXITED(status))
            log("Application: %s ended with status %d for %s", program.c_str(), WEXITSTATUS(status),
                url.c_str());
        else
            log("Application: %s ended by signal %d for %s", program.c_str(), WTERMSIG(status), url.c_str());
        // started is taken just after the spawn: with kQuickFailure at 10, a failure seen at 3
        // seconds alerts, one at 12 seconds is only logged.
        if (Clock::now() - started <= kQuickFailure) tellCannotOpen(url);
    });
}

} // namespace

Application::URLOpener desktopURLOpener(std::string program) {
    return [program = std::move(program)](const std::string& url) {
        // Links of any other scheme start nothing and count as handled.
        if (!isWebLink(url)) return true;
        pid_t child = 0;
        if (int error = spawn(program, url, &child)) {
            log("Application: cannot start %s for %s: %s", program.c_str(), url.c_str(),
                std::strerror(error));
            tellCannotOpen(url);
            return false;
        }
        reapLater(child, program, url);
        return true;
    };
}

} // namespace platform
