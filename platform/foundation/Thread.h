// Worker threads. The system's few workers (texture loading, feed parsing, a frame trigger) run a body
// that checks `isCancelled` and hands results to the main loop with `RunLoop::main().perform`.
//
// Threads: `cancel`, `isCancelled`, `isFinished` and `join` may be called from any thread.
// Errors: an exception that escapes a body is logged ("Thread <name>: uncaught exception: <what>") and
// ends that thread only.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "platform/foundation/Object.h"

namespace platform {

class Thread : public Object {
public:
    // Runs `body` on a new thread. The thread object stays alive until the body has returned, whether or
    // not the caller keeps the answered reference.
    static Ref<Thread> start(std::function<void(Thread*)> body, std::string name = "worker");

    const std::string& name() const { return name_; }
    // Asks the body to finish; it notices through `isCancelled`.
    void cancel();
    bool isCancelled() const;
    bool isFinished() const;
    // Waits until the body has returned. Not from the thread itself.
    void join();

    // True on the main run loop's thread.
    static bool isMainThread();

private:
    Thread() = default;
    void run(std::function<void(Thread*)> body);

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable finishedChanged_;
    bool cancelled_ = false, finished_ = false;
};

} // namespace platform
