#include "platform/foundation/Object.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Selector.h"

using namespace platform;

namespace {

struct Tracked : Object {
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    ~Tracked() override { ++*deaths_; }
    void ping() { ++pings; }
    void add(int n) { pings += n; }
    void other() {}
    int pings = 0;
    int* deaths_;
};

struct Protocol {
    virtual ~Protocol() = default;
    virtual int answer() = 0;
};
struct Implementer : Object, Protocol {
    int answer() override { return 42; }
};

} // namespace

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
        Ref<Object> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a->retainCount(), 2u);
        a = a.get(); // self-assignment through a raw pointer keeps it alive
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
        Ref<Tracked> locked = weak.lock();
        EXPECT_EQ(strong->retainCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(weak.lock());
}

TEST(ObjectTest, RefAndWeakWorkThroughAProtocol) {
    Ref<Implementer> impl = make<Implementer>();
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
        PLATFORM_ASSERT(1 + 1 == 3, "Invalid index. Out of bounds %d", 7);
        FAIL() << "no assertion";
    } catch (const AssertionFailure& failure) {
        EXPECT_EQ(failure.unit(), "tests/platform/ObjectTest");
        EXPECT_EQ(failure.message(), "Invalid index. Out of bounds 7");
        EXPECT_GT(failure.line(), 0);
    }
    EXPECT_TRUE(capture.contains("Invalid index. Out of bounds 7"));
}

TEST(AssertionTest, UnitFromAbsolutePath) {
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
    base = strong;
    EXPECT_EQ(strong->retainCount(), 2u);
    base = Ref<Tracked>(strong);
    EXPECT_EQ(strong->retainCount(), 2u);
    Weak<Tracked> weak;
    weak = strong;
    EXPECT_EQ(weak.get(), strong.get());
    EXPECT_EQ(strong->retainCount(), 2u);
}

TEST(ClockTest, SleepAdvancesAManualClock) {
    ScopedManualClock clock;
    double before = Clock::now();
    Clock::sleep(0.5);
    EXPECT_DOUBLE_EQ(Clock::now() - before, 0.5);
}
