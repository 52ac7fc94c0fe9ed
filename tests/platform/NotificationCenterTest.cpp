/*
 * Checks NotificationCenter::defaultCenter on its own: matching by name and sender, delivery
 * order, observers that die, removal and registration during a post, exceptions, and posts from
 * several threads. Listener appends "id:name" to the fixture's Calls vector and can then run a
 * hook, which lets a test act from inside a post. Mortal counts its destruction through an outside
 * int. SelfRemoving deregisters in its destructor. Tests read and clear the recorded calls through
 * take().
 */
#include "platform/foundation/NotificationCenter.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "tests/support/ManualClockFixture.h"

namespace notification_center_test {

using namespace platform;

using Calls = std::vector<std::string>;

struct Listener : Object {
    Listener(Calls* calls, std::string id) : calls_(calls), id_(std::move(id)) {}
    void onNote(Notification* n) {
        calls_->push_back(id_ + ":" + n->name());
        if (then) then(n);
    }
    Calls* calls_;
    std::string id_;
    std::function<void(Notification*)> then;
};

struct Mortal : Object {
    explicit Mortal(int* deaths) : deaths_(deaths) {}
    ~Mortal() override { ++*deaths_; }
    int* deaths_;
};

struct SelfRemoving : Object {
    explicit SelfRemoving(NotificationCenter& center) : center_(center) {}
    ~SelfRemoving() override { center_.removeObserver(this); }
    void onNote(Notification*) { ++calls; }
    NotificationCenter& center_;
    int calls = 0;
};

class NotificationCenterTest : public ManualClockFixture {
protected:
    Ref<Listener> listener(std::string id) { return make<Listener>(&calls, std::move(id)); }
    // Returns the calls so far and leaves the list empty, so each check sees only the calls since
    // the last one.
    Calls take() { return std::exchange(calls, {}); }

    NotificationCenter& center = NotificationCenter::defaultCenter();
    Calls calls;
};

// Delivery follows registration order across selector and block observers. A sender filter of s1
// skips the post from s2.
TEST_F(NotificationCenterTest, DeliversByNameAndSenderInRegistrationOrder) {
    Ref<Object> s1 = make<Object>(), s2 = make<Object>();
    Ref<Listener> any = listener("any"), x = listener("x"), xFromS1 = listener("x@s1"), y = listener("y");
    // An empty name with a null sender matches every notification.
    center.addObserver(any.get(), SEL(Listener, onNote), "", nullptr);
    center.addObserver(xFromS1.get(), SEL(Listener, onNote), "x", s1.get());
    Ref<Object> token = center.addObserverForName("x", nullptr, [&](Notification* n) {
        calls.push_back("block:" + n->name());
        EXPECT_EQ(n->userInfo()["score"].intValue(), 7);
    });
    center.addObserver(x.get(), SEL(Listener, onNote), "x", nullptr);
    center.addObserver(y.get(), SEL(Listener, onNote), "y", nullptr);

    Value::Dictionary info{{"score", 7}};
    center.postNotificationName("x", s1.get(), info);
    EXPECT_EQ(take(), (Calls{"any:x", "x@s1:x", "block:x", "x:x"}));
    center.postNotificationName("x", s2.get(), info);
    EXPECT_EQ(take(), (Calls{"any:x", "block:x", "x:x"}));
    center.postNotificationName("y", nullptr);
    EXPECT_EQ(take(), (Calls{"any:y", "y:y"}));
}

TEST_F(NotificationCenterTest, NotificationKeepsItsSenderAndUserInfo) {
    Ref<Object> sender = make<Object>();
    Ref<Notification> n = Notification::make("done", sender.get(), Value::Dictionary{{"level", "park"}});
    Object* seen = nullptr;
    Ref<Object> token =
        center.addObserverForName("done", nullptr, [&](Notification* got) { seen = got->object(); });
    Object* raw = sender.get();
    // After the test's own reference is dropped, the observer still sees the sender's address.
    sender = nullptr;
    center.postNotification(n.get());
    EXPECT_EQ(seen, raw);
    EXPECT_EQ(n->userInfo()["level"].stringValue(), "park");
    // A notification made with no user info has a null userInfo value.
    EXPECT_TRUE(Notification::make("empty")->userInfo().isNull());
}

TEST_F(NotificationCenterTest, DeadObserversAreNeverCalled) {
    Ref<Listener> survivor = listener("survivor");
    {
        Ref<Listener> dead = listener("dead");
        center.addObserver(dead.get(), SEL(Listener, onNote), "n", nullptr);
        Ref<SelfRemoving> tidy = make<SelfRemoving>(center);
        center.addObserver(tidy.get(), SEL(SelfRemoving, onNote), "n", nullptr);
    }
    center.addObserver(survivor.get(), SEL(Listener, onNote), "n", nullptr);
    center.postNotificationName("n", nullptr);
    center.postNotificationName("n", nullptr);
    EXPECT_EQ(take(), (Calls{"survivor:n", "survivor:n"}));
}

// A registration whose sender has died matches neither a null-sender post nor a fresh object's
// post, even if the fresh object is given the dead sender's address.
TEST_F(NotificationCenterTest, ADeadSenderFilterMatchesNothing) {
    Ref<Listener> l = listener("l");
    {
        Ref<Object> sender = make<Object>();
        center.addObserver(l.get(), SEL(Listener, onNote), "n", sender.get());
    }
    center.postNotificationName("n", nullptr);
    center.postNotificationName("n", make<Object>().get());
    EXPECT_TRUE(take().empty());
}

TEST_F(NotificationCenterTest, RemovalByNameAndSender) {
    Ref<Object> s1 = make<Object>(), s2 = make<Object>();
    Ref<Listener> l = listener("l");
    center.addObserver(l.get(), SEL(Listener, onNote), "a", nullptr);
    center.addObserver(l.get(), SEL(Listener, onNote), "b", s1.get());
    center.addObserver(l.get(), SEL(Listener, onNote), "b", s2.get());
    auto postAll = [&] {
        center.postNotificationName("a", s1.get());
        center.postNotificationName("b", s1.get());
        center.postNotificationName("b", s2.get());
        return take();
    };

    center.removeObserver(l.get(), "b", s1.get());
    EXPECT_EQ(postAll(), (Calls{"l:a", "l:b"}));
    // A sender given to removeObserver only removes registrations made with that same sender, so
    // the any-sender "a" registration survives.
    center.removeObserver(l.get(), "a", s1.get()); // registered for any sender, so not this filter's
    EXPECT_EQ(postAll(), (Calls{"l:a", "l:b"}));
    // An empty name removes every registration for s2, whatever its name.
    center.removeObserver(l.get(), "", s2.get());
    EXPECT_EQ(postAll(), (Calls{"l:a"}));
    center.removeObserver(l.get());
    EXPECT_TRUE(postAll().empty());
}

// During a post, removing observers not yet called keeps them from being called, including the one
// running. An observer added during the post is first called by the next post.
TEST_F(NotificationCenterTest, ObserversRemovedOrAddedDuringAPost) {
    Ref<Listener> first = listener("first"), removed = listener("removed"), added = listener("added");
    Ref<Object> blockToken;
    first->then = [&](Notification*) {
        center.removeObserver(removed.get());
        center.removeObserver(first.get()); // itself, while being called
        center.removeObserver(blockToken.get());
        center.addObserver(added.get(), SEL(Listener, onNote), "n", nullptr);
    };
    center.addObserver(first.get(), SEL(Listener, onNote), "n", nullptr);
    center.addObserver(removed.get(), SEL(Listener, onNote), "n", nullptr);
    blockToken = center.addObserverForName("n", nullptr, [&](Notification*) { calls.push_back("block"); });

    center.postNotificationName("n", nullptr);
    EXPECT_EQ(take(), (Calls{"first:n"}));
    center.postNotificationName("n", nullptr);
    EXPECT_EQ(take(), (Calls{"added:n"}));
}

TEST_F(NotificationCenterTest, ABlockMayEndItsOwnRegistration) {
    int deaths = 0, calls = 0;
    Ref<Object> token;
    {
        Ref<Mortal> owned = make<Mortal>(&deaths);
        // The block holds the only other reference to owned. Removing its own registration and
        // clearing token from inside the call must not free it while the block is running.
        token = center.addObserverForName("n", nullptr, [&, owned](Notification*) {
            ++calls;
            center.removeObserver(token.get());
            token = nullptr;
            EXPECT_EQ(owned->retainCount(), 1u); // the block and what it holds live until it returns
        });
    }
    center.postNotificationName("n", nullptr);
    // Once the post returns, the block is gone and takes owned with it.
    EXPECT_EQ(deaths, 1);
    center.postNotificationName("n", nullptr);
    EXPECT_EQ(calls, 1);
}

// The thrown exception leaves postNotificationName, so after is never reached.
TEST_F(NotificationCenterTest, AnObserverThatThrowsStopsThePost) {
    Ref<Listener> thrower = listener("thrower"), after = listener("after");
    thrower->then = [](Notification*) { throw Exception("Test", "observer failed"); };
    center.addObserver(thrower.get(), SEL(Listener, onNote), "n", nullptr);
    center.addObserver(after.get(), SEL(Listener, onNote), "n", nullptr);
    EXPECT_THROW(center.postNotificationName("n", nullptr), Exception);
    EXPECT_EQ(take(), (Calls{"thrower:n"}));
}

// 4 threads posting 100 times each must give exactly 400 calls.
TEST_F(NotificationCenterTest, PostsFromSeveralThreadsReachEveryObserver) {
    std::atomic<int> calls{0};
    Ref<Object> token = center.addObserverForName("n", nullptr, [&](Notification*) { ++calls; });
    std::vector<std::thread> posters;
    for (int i = 0; i < 4; ++i)
        posters.emplace_back([&] {
            for (int j = 0; j < 100; ++j)
                center.postNotificationName("n", nullptr);
        });
    for (auto& t : posters)
        t.join();
    EXPECT_EQ(calls.load(), 400);
}

TEST_F(NotificationCenterTest, ResetDropsEveryRegistration) {
    Ref<Listener> l = listener("l");
    center.addObserver(l.get(), SEL(Listener, onNote), "", nullptr);
    center.reset();
    center.postNotificationName("n", nullptr);
    EXPECT_TRUE(take().empty());
}

} // namespace notification_center_test
