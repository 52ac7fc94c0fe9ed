/*
 * Tests TTPerform, which calls a Listener member on the live elements of a list of weak Object
 * references, in list order. Plain Objects that are not Listeners and references whose object has
 * died are skipped. Recorder logs each call as "name:" plus the arguments. The test also checks
 * that a callee which clears the list and releases the next element does not stop the call
 * reaching that element.
 */
#include "uitoolkit/network/TTObjectAdditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt_object_additions_test {

using namespace platform;

class Listener {
public:
    virtual ~Listener() = default;
    virtual void changed(const std::string& what, int count) = 0;
};

class Recorder : public Object, public Listener {
public:
    Recorder(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void changed(const std::string& what, int count) override {
        log_->push_back(name_ + ":" + what + std::to_string(count));
        if (onCall) onCall();
    }
    std::function<void()> onCall;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

TEST(TTObjectAdditionsTest, PerformReachesEveryLiveElementThatAnswersInOrder) {
    std::vector<std::string> log;
    auto a = make<Recorder>("a", &log);
    auto silent = make<Object>();
    auto b = make<Recorder>("b", &log);
    // silent is an Object but not a Listener, so TTPerform has nothing to call on it.
    std::vector<Weak<Object>> delegates{a.get(), silent.get(), b.get()};
    {
        // gone dies when the scope ends, leaving an expired weak reference at the end of the list.
        auto gone = make<Recorder>("gone", &log);
        delegates.push_back(gone.get());
    }
    // The first callee drops the second and empties the list: the call still reaches the second.
    Recorder* second = b.get();
    // Runs inside a's call: empties the list and releases the test's only Ref to b.
    a->onCall = [&] {
        delegates.clear();
        b = nullptr;
    };
    TTPerform(delegates, &Listener::changed, std::string("x"), 2);
    // b still logs, even though a's callback cleared the list and released the test's Ref to b
    // before b was reached.
    EXPECT_EQ(log, (std::vector<std::string>{"a:x2", "b:x2"}));
    (void)second;
}

} // namespace tt_object_additions_test
