/*
 * Runs each body on a detached std::thread and reports completion through finished_, guarded by
 * mutex_ and signalled on finishedChanged_, which join waits on. Cancellation is only a flag that
 * the body polls.
 */
#include "platform/foundation/Thread.h"

#include <exception>
#include <thread>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

Ref<Thread> Thread::start(std::function<void(Thread*)> body, std::string name) {
    PLATFORM_ASSERT(body != nullptr, "Thread::start needs a body");
    // The constructor is private, so the object is made here and handed to a Ref.
    Ref<Thread> thread = Ref<Thread>::adopt(new Thread());
    thread->name_ = std::move(name);
    // The running thread owns one reference, dropped when the body has returned.
    std::thread([self = thread, body = std::move(body)]() mutable { self->run(std::move(body)); }).detach();
    return thread;
}

void Thread::run(std::function<void(Thread*)> body) {
    try {
        body(this);
    } catch (const std::exception& e) {
        log("Thread %s: uncaught exception: %s", name_.c_str(), e.what());
    } catch (...) {
        log("Thread %s: uncaught exception: unknown", name_.c_str());
    }
    // The body's captures go before the thread reports itself finished.
    body = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    // Notified after the lock is released. finished_ was set under the lock, so join's predicate
    // sees it even if the wake-up comes before join waits.
    finishedChanged_.notify_all();
}

void Thread::cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
}

bool Thread::isCancelled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

bool Thread::isFinished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

void Thread::join() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once when the body has already returned. Called from the thread itself it would
    // wait forever, because finished_ is set only after the body returns.
    finishedChanged_.wait(lock, [this] { return finished_; });
}

bool Thread::isMainThread() {
    return RunLoop::main().isCurrentThread();
}

} // namespace platform
