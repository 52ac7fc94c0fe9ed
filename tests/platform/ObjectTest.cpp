/*
 * Checks the platform's reference counting and the helpers built on it. Object starts at a count
 * of one, and Ref and Weak manage that count, directly or through an interface such as Protocol.
 * Selector binds a class and member and checks its target's class. PLATFORM_ASSERT throws
 * AssertionFailure with a unit, a line and a formatted message. Further tests cover misuse that
 * must assert: weak references to non-Objects, destructors that retain their own object, selectors
 * sent to the wrong class, to null or empty. A thread test races weak reads against the last
 * release, and Tracked reports each destruction through an outside counter.
 */
#include "platform/foundation/Object.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Selector.h"
#include "tests/support/Assertions.h"

namespace object_test {

using namespace platform;

// Counts its destructions in an outside int so tests can see exactly when and how often it dies.
// pings counts selector calls.
struct Tracked : Object {
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    ~Tracked() override { ++*deaths_; }
    void ping() { ++pings; }
    void add(int n) { pings += n; }
    void other() {}
    int pings = 0;
    int* deaths_;
};

// An interface that is not an Object, for taking Ref and Weak through a second base class.
struct Protocol {
    virtual ~Protocol() = default;
    virtual int answer() = 0;
};
struct Implementer : Object, Protocol {
    int answer() override { return 42; }
};

// A freshly allocated object has count 1. It takes one release per retain, plus one more, to
// destroy it.
TEST(ObjectTest, CountStartsAtOneAndReleaseFrees) {
    int deaths = 0;
    auto* t = new Tracked(&deaths);
    EXPECT_EQ(t->retainCount(), 1u);
    t->retain();
    EXPECT_EQ(t->retainCount(), 2u);
    t->release();
    EXPECT_EQ(deaths, 0);
    t->release();
    EXPECT_EQ(deaths, 1);
}

TEST(ObjectTest, RefOwnsOneReference) {
    int deaths = 0;
    {
        Ref<Tracked> a = make<Tracked>(&deaths);
        EXPECT_EQ(a->retainCount(), 1u);
        Ref<Tracked> b = a;
        EXPECT_EQ(a->retainCount(), 2u);
        // Moving hands the reference over and leaves b empty, so the count stays at 2.
        Ref<Object> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a->retainCount(), 2u);
        a.reset(a.get()); // self-assignment through a raw pointer keeps it alive
        EXPECT_EQ(a->retainCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(ObjectTest, WeakIsClearedWhenTheObjectDies) {
    int deaths = 0;
    Weak<Tracked> weak;
    {
        Ref<Tracked> strong = make<Tracked>(&deaths);
        weak = strong.get();
        EXPECT_EQ(weak.get(), strong.get());
        // lock returns a strong Ref, and it adds to the count.
        Ref<Tracked> locked = weak.lock();
        EXPECT_EQ(strong->retainCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(weak.lock());
}

TEST(ObjectTest, RefAndWeakWorkThroughAProtocol) {
    Ref<Implementer> impl = make<Implementer>();
    // A Ref to the interface retains the Object behind it, giving a count of 2.
    Ref<Protocol> asProtocol(impl.get());
    EXPECT_EQ(impl->retainCount(), 2u);
    Weak<Protocol> weak(asProtocol.get());
    EXPECT_EQ(weak->answer(), 42);
    asProtocol = nullptr;
    impl = nullptr;
    EXPECT_EQ(weak.get(), nullptr);
}

TEST(SelectorTest, EqualityInvocationAndName) {
    int deaths = 0;
    Ref<Tracked> t = make<Tracked>(&deaths);
    auto ping = SEL(Tracked, ping);
    // Selectors are equal when class and member match, and they can be invoked with arguments: one
    // ping plus add(5) gives 6.
    EXPECT_EQ(ping, SEL(Tracked, ping));
    EXPECT_NE(ping, SEL(Tracked, other));
    EXPECT_EQ(ping.name(), "ping");
    ping(t.get());
    SEL(Tracked, add)(t.get(), 5);
    EXPECT_EQ(t->pings, 6);
    EXPECT_FALSE(Selector<>());
}

TEST(AssertionTest, CarriesUnitLineAndExactMessage) {
    LogCapture capture;
    try {
        // The message is formatted printf-style. The unit is the source path without its
        // extension.
        PLATFORM_ASSERT(1 + 1 == 3, "Invalid index. Out of bounds %d", 7);
        FAIL() << "no assertion";
    } catch (const AssertionFailure& failure) {
        EXPECT_EQ(failure.unit(), "tests/platform/ObjectTest");
        EXPECT_EQ(failure.message(), "Invalid index. Out of bounds 7");
        EXPECT_GT(failure.line(), 0);
    }
    // The failure is also written to the log.
    EXPECT_TRUE(capture.contains("Invalid index. Out of bounds 7"));
}

TEST(AssertionTest, UnitFromAbsolutePath) {
    // Absolute and relative paths to the same file give the same unit.
    EXPECT_EQ(detail::unitFromPath("/x/y/engine/Support/ccCArray.cpp"), "engine/Support/ccCArray");
    EXPECT_EQ(detail::unitFromPath("engine/CCNode.mm"), "engine/CCNode");
    EXPECT_EQ(detail::unitFromPath("../../engine/Support/ccCArray.cpp"), "engine/Support/ccCArray");
}

TEST(ExceptionTest, NameAndReason) {
    Exception e("NSRangeException", "index out of range in objectAtIndex(3)");
    EXPECT_EQ(e.name(), "NSRangeException");
    EXPECT_EQ(e.reason(), "index out of range in objectAtIndex(3)");
}

TEST(ObjectTest, AssignmentsBetweenRelatedReferences) {
    int deaths = 0;
    Ref<Tracked> strong = make<Tracked>(&deaths);
    Ref<Object> base;
    // Assigning a derived Ref to a base Ref retains once. Assigning the same object again leaves
    // the count at 2.
    base = strong;
    EXPECT_EQ(strong->retainCount(), 2u);
    base = Ref<Tracked>(strong);
    EXPECT_EQ(strong->retainCount(), 2u);
    Weak<Tracked> weak;
    // A Weak assignment does not add to the count.
    weak = strong;
    EXPECT_EQ(weak.get(), strong.get());
    EXPECT_EQ(strong->retainCount(), 2u);
}

TEST(ClockTest, SleepAdvancesAManualClock) {
    ScopedManualClock clock;
    double before = Clock::now();
    // Under a ScopedManualClock, sleeping moves Clock::now forward by exactly the time asked for.
    Clock::sleep(0.5);
    EXPECT_DOUBLE_EQ(Clock::now() - before, 0.5);
}

struct Lonely : Protocol { // implements the protocol without being an Object
    int answer() override { return 0; }
};

// Takes a reference to itself while it is being destroyed, the way a destructor that hands `this` to a
// retaining call would.
struct SelfRetaining : Object {
    explicit SelfRetaining(int* deaths, Weak<SelfRetaining>* probe = nullptr)
        : deaths_(deaths), probe_(probe) {}
    ~SelfRetaining() override {
        ++*deaths_;
        // Records whether the weak reference can still be locked during destruction. The test
        // expects that it cannot.
        if (probe_) lockedWhileDying = bool(probe_->lock());
        // Taking this Ref is what triggers the assertion about retaining an object inside its
        // destructor.
        Ref<SelfRetaining> self(this);
    }
    int* deaths_;
    Weak<SelfRetaining>* probe_;
    static inline bool lockedWhileDying = false;
};

// Its destructor releases another object only, which must not be taken for a self-retain.
struct Releaser : Object {
    explicit Releaser(Ref<Tracked> held) : held_(std::move(held)) {}
    Ref<Tracked> held_;
};

struct TrackedChild : Tracked {
    using Tracked::Tracked;
};

// True when `delete p` compiles for P. This shows that a Ref does not convert implicitly to a raw
// pointer.
template <class P>
concept Deletable = requires(P p) {
    delete p;
};

TEST(ObjectTest, ARawPointerBecomesARefOnlyExplicitly) {
    // A raw pointer becomes a Ref only by explicit construction. There is no implicit conversion
    // or assignment either way.
    static_assert(std::is_constructible_v<Ref<Tracked>, Tracked*>);
    static_assert(!std::is_convertible_v<Tracked*, Ref<Tracked>>);
    static_assert(!std::is_assignable_v<Ref<Tracked>&, Tracked*>);
    static_assert(!std::is_convertible_v<Ref<Tracked>, Tracked*>);
    static_assert(Deletable<Tracked*> && !Deletable<Ref<Tracked>>);

    int deaths = 0;
    {
        // adopt takes over the object's first reference without retaining, so the count stays 1.
        // Constructing a Ref from the raw pointer retains.
        Ref<Tracked> taken = adopt(new Tracked(&deaths));
        EXPECT_EQ(taken->retainCount(), 1u);
        Ref<Tracked> retained(taken.get());
        EXPECT_EQ(taken->retainCount(), 2u);
        EXPECT_EQ(retained, taken);
        EXPECT_EQ(retained, taken.get());
        EXPECT_NE(retained, nullptr);
        Ref<Object> base = retained;
        EXPECT_EQ(base, retained);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(ObjectTest, AWeakReferenceToAnImplementerThatIsNoObjectAsserts) {
    Lonely lonely;
    const std::string message = "A weak reference was given an implementer that is not a platform::Object.";
    Weak<Protocol> weak;
    // Giving a weak reference an implementer that is not an Object asserts, whether by assignment
    // or construction, and leaves it null. A null pointer and an Object implementer pass without a
    // message.
    EXPECT_EQ(test::assertionMessage([&] { weak = &lonely; }), message);
    EXPECT_EQ(test::assertionMessage([&] { Weak<Protocol> made(&lonely); }), message);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(test::assertionMessage([&] { weak = static_cast<Protocol*>(nullptr); }), "");
    Ref<Implementer> impl = make<Implementer>();
    EXPECT_EQ(test::assertionMessage([&] { weak = impl.get(); }), "");
    EXPECT_EQ(weak->answer(), 42);
}

TEST(ObjectTest, ADestructorTakingAReferenceToItsObjectAssertsOnceTheObjectIsGone) {
    int deaths = 0;
    Weak<SelfRetaining> weak;
    auto* object = new SelfRetaining(&deaths, &weak);
    weak = object;
    // Set to true beforehand so the test can tell that the destructor overwrote it with the result
    // of its lock.
    SelfRetaining::lockedWhileDying = true;
    EXPECT_EQ(test::assertionMessage([&] { object->release(); }),
              "An object of class object_test::SelfRetaining took a new reference to itself in its "
              "destructor.");
    EXPECT_EQ(deaths, 1); // destroyed once, not again when the reference it took went away
    EXPECT_FALSE(SelfRetaining::lockedWhileDying);
    EXPECT_EQ(weak.get(), nullptr);

    // A destructor that only lets other objects go is not mistaken for one.
    int trackedDeaths = 0;
    auto* releaser = new Releaser(make<Tracked>(&trackedDeaths));
    EXPECT_EQ(test::assertionMessage([&] { releaser->release(); }), "");
    EXPECT_EQ(trackedDeaths, 1);
}

TEST(SelectorTest, ATargetOfAnotherClassAsserts) {
    int deaths = 0;
    Ref<Tracked> tracked = make<Tracked>(&deaths);
    Ref<TrackedChild> child = make<TrackedChild>(&deaths);
    Ref<Implementer> stranger = make<Implementer>();
    struct Case {
        Object* target;
        std::string message;
    };
    // A subclass target is accepted. Another class or null asserts before the call, so only
    // tracked and child are pinged once each.
    const std::vector<Case> cases = {
        {tracked.get(), ""},
        {child.get(), ""}, // a subclass answers its base's selectors
        {stranger.get(), "The selector ping of object_test::Tracked was sent to an object of class "
                         "object_test::Implementer."},
        {nullptr, "The selector ping was sent to a null target."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::assertionMessage([&] { SEL(Tracked, ping)(c.target); }), c.message);
    EXPECT_EQ(tracked->pings, 1);
    EXPECT_EQ(child->pings, 1);
}

// Readers on other threads spin on a weak reference while the last strong one goes: AddressSanitizer
// catches any read of the freed object.
TEST(ObjectTest, WeakReadsRacingTheLastReleaseNeverTouchAFreedObject) {
    // Repeated 50 times to try many interleavings of the readers and the release.
    for (int round = 0; round < 50; ++round) {
        int deaths = 0;
        Ref<Tracked> tracked = make<Tracked>(&deaths);
        Weak<Tracked> weak(tracked);
        std::atomic<int> started{0};
        std::vector<std::thread> readers;
        for (int i = 0; i < 3; ++i) {
            // The first reader also takes strong references for a while; a bounded number, so that the
            // count can reach 0.
            readers.emplace_back([&, locker = i == 0] {
                started.fetch_add(1);
                // Each reader spins until the weak reference reads null.
                for (int k = 0; weak.get(); ++k) {
                    // Only the first reader locks, and only for its first 1000 turns, so its
                    // strong references stop and the count can reach 0.
                    if (!locker || k >= 1000) continue;
                    if (Ref<Tracked> strong = weak.lock()) {
                        EXPECT_EQ(strong->pings, 0);
                    }
                }
                EXPECT_EQ(weak.lock(), nullptr);
            });
        }
        // Waits until all 3 readers run before dropping the test's reference, so the reads overlap
        // the release.
        while (started.load() < 3)
            std::this_thread::yield();
        // Whichever reference goes last, this one or a reader's, frees the object.
        tracked = nullptr;
        for (std::thread& reader : readers)
            reader.join();
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(weak.get(), nullptr);
    }
}

TEST(SelectorTest, AnEmptySelectorAssertsInsteadOfCallingNothing) {
    int deaths = 0;
    Ref<Tracked> tracked = make<Tracked>(&deaths);
    // An empty selector asserts with the target's class name, or "(null)" for a null target, and
    // calls nothing.
    EXPECT_EQ(test::assertionMessage([&] { Selector<>()(tracked.get()); }),
              "An empty selector was sent to an object of class object_test::Tracked.");
    EXPECT_EQ(test::assertionMessage([&] { Selector<int>()(nullptr, 1); }),
              "An empty selector was sent to an object of class (null).");
    EXPECT_EQ(tracked->pings, 0);
}

} // namespace object_test
