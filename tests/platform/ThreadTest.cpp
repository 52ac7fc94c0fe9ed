/*
 * Tests Thread workers against the main RunLoop in a manual clock fixture. Workers post work to
 * the main loop, and the test pumps that loop with runUntil and a limit of 30. The test checks
 * cancellation, an escaping exception and how long a thread outlives its caller's reference.
 */
#include "platform/foundation/Thread.h"

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "tests/support/ManualClockFixture.h"

namespace thread_test {

using namespace platform;

class ThreadTest : public ManualClockFixture {
protected:
    RunLoop& loop = RunLoop::main();
};

TEST_F(ThreadTest, WorkerHandsResultsToTheMainLoopUntilCancelled) {
    int results = 0;
    std::atomic<bool> workerOnMain{true};
    Ref<Thread> worker = Thread::start([&](Thread* self) {
        workerOnMain = Thread::isMainThread();
        while (!self->isCancelled())
            loop.performAndWait([&] { ++results; });
    });
    EXPECT_TRUE(loop.runUntil([&] { return results >= 3; }, 30));
    worker->cancel();
    EXPECT_TRUE(loop.runUntil([&] { return worker->isFinished(); }, 30));
    EXPECT_TRUE(worker->isCancelled());
    EXPECT_FALSE(workerOnMain);
    EXPECT_TRUE(Thread::isMainThread());
}

TEST_F(ThreadTest, AnEscapingExceptionIsLoggedAndEndsOnlyThatThread) {
    LogCapture capture;
    Ref<Thread> worker = Thread::start([](Thread*) { throw std::runtime_error("bad file"); }, "loader");
    worker->join();
    EXPECT_TRUE(worker->isFinished());
    // The log line names the thread and carries the exception's message.
    EXPECT_TRUE(capture.contains("Thread loader: uncaught exception: bad file"));
}

TEST_F(ThreadTest, TheThreadOutlivesTheCallersReference) {
    std::atomic<bool> go{false};
    std::string seenName;
    Weak<Thread> weak;
    {
        Ref<Thread> worker = Thread::start(
            [&](Thread* self) {
                while (!go)
                    std::this_thread::yield();
                seenName = self->name();
                loop.perform([] {});
            },
            "parser");
        weak = worker.get();
    }
    // go is set only after the caller's Ref is gone, so the body runs on a thread no test
    // reference holds. The weak reference clears once it finishes.
    go = true;
    EXPECT_TRUE(loop.runUntil([&] { return !weak; }, 30));
    EXPECT_EQ(seenName, "parser");
}

} // namespace thread_test
