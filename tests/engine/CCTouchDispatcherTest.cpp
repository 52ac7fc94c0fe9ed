/*
 * Checks how the shared touch dispatcher routes touch phases to its two kinds of delegate.
 * Recorder acts as both a targeted and a standard delegate and appends one string per callback to
 * the fixture's log, naming each touch through the fixture's names map. Each test compares that
 * log, and registered() (the delegates in serving order), with what it expects. Hooks on Recorder
 * let a test register, remove or throw from inside a callback, which is how the rules for changes
 * made during a dispatch are exercised. Every test and every table case starts from a purged
 * dispatcher, so no registration carries over.
 */
#include "engine/CCTouchDispatcher.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

#include "platform/foundation/Exception.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"

namespace cc_touch_dispatcher_test {

using platform::Event;
using platform::make;
using platform::Ref;
using platform::Touch;
using platform::TouchSet;

using Log = std::vector<std::string>;

// A delegate of both kinds that logs "<name>.<phase>:<touches>" and answers its claim. Hooks let a test act
// from inside a callback.
class Recorder : public platform::Object, public CCTargetedTouchDelegate, public CCStandardTouchDelegate {
public:
    // log and names are borrowed from the fixture and must outlive the recorder; names maps each
    // touch to the short name that appears in log entries.
    Recorder(std::string name, Log* log, std::map<const Touch*, std::string>* names)
        : name_(std::move(name)), log_(log), names_(names) {}

    // The answer ccTouchBegan returns; true claims the touch for this delegate's targeted handler.
    bool claims = true;
    // The hook runs after the began entry is logged and before claims is read, so a hook that
    // changes claims decides the answer for that same touch.
    std::function<void(Touch*)> onBegan; // targeted began, before answering
    std::function<void()> onTouches;     // any standard phase
    // Address of the set last handed to a standard callback; tests only compare it and never read
    // through it, since the set may be gone after the call.
    const TouchSet* lastSet = nullptr;

    bool ccTouchBegan(Touch* touch, Event*) override {
        record("began", touch);
        if (onBegan) onBegan(touch);
        return claims;
    }
    void ccTouchMoved(Touch* touch, Event*) override { record("moved", touch); }
    void ccTouchEnded(Touch* touch, Event*) override { record("ended", touch); }
    void ccTouchCancelled(Touch* touch, Event*) override { record("cancelled", touch); }
    // Standard phases log with a capital letter ("Began") so they can't be confused with the
    // targeted ones ("began") in a shared log.
    void ccTouchesBegan(const TouchSet& touches, Event*) override { record("Began", touches); }
    void ccTouchesMoved(const TouchSet& touches, Event*) override { record("Moved", touches); }
    void ccTouchesEnded(const TouchSet& touches, Event*) override { record("Ended", touches); }
    void ccTouchesCancelled(const TouchSet& touches, Event*) override { record("Cancelled", touches); }

private:
    // A touch missing from names logs with an empty name, because std::map::operator[] inserts an
    // empty string for an unknown key.
    void record(const char* phase, Touch* touch) {
        log_->push_back(name_ + "." + phase + ":" + (*names_)[touch]);
    }
    // Touch names are joined in the set's iteration order, e.g. a set holding a and b logs
    // "s.Began:ab".
    void record(const char* phase, const TouchSet& touches) {
        lastSet = &touches;
        std::string names;
        for (const Ref<Touch>& touch : touches)
            names += (*names_)[touch.get()];
        log_->push_back(name_ + "." + phase + ":" + names);
        // The hook runs after the entry is logged, so anything it triggers appears later in the
        // log.
        if (onTouches) onTouches();
    }

    std::string name_;
    Log* log_;
    std::map<const Touch*, std::string>* names_;
};

// Each test gets a fresh key window and two touches, a as finger 0 and b as finger 1, made in
// SetUp and kept for the whole test.
class CCTouchDispatcherTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Purged before anything else so registrations from an earlier test are not served here.
        CCTouchDispatcher::purgeSharedDispatcher();
        window = platform::makeView<platform::Window>(platform::makeRect(0, 0, 480, 320));
        window->makeKeyAndVisible();
        a = makeTouch("a", 0);
        b = makeTouch("b", 1);
    }
    void TearDown() override {
        // Purged again so nothing registered by this test stays in the shared dispatcher for the
        // next one.
        CCTouchDispatcher::purgeSharedDispatcher();
        UITest::TearDown();
    }

    Ref<Touch> makeTouch(const std::string& name, int finger) {
        // Each finger starts 50 points right of the previous one: finger 0 at (10, 10), finger 1
        // at (60, 10).
        Ref<Touch> touch = touches.down(platform::Point{10.f + 50 * finger, 10}, finger);
        EXPECT_TRUE(touch);
        // The map is keyed by address, so the returned Ref must stay alive while its name is
        // looked up; a and b are kept as fields for that.
        names[touch.get()] = name;
        return touch;
    }
    // Not entered in delegates, so registered() shows such a recorder as "?"; use named() when the
    // registration list is checked.
    Ref<Recorder> recorder(const std::string& name) { return make<Recorder>(name, &log, &names); }

    static CCTouchDispatcher* dispatcher() { return CCTouchDispatcher::sharedDispatcher(); }
    // The delegates registered, in serving order: "t:<name>" targeted, "s:<name>" standard.
    std::vector<std::string> registered() const {
        std::vector<std::string> out;
        for (const auto& h : dispatcher()->targetedHandlers())
            out.push_back("t:" + nameOf(h->delegate()));
        for (const auto& h : dispatcher()->standardHandlers())
            out.push_back("s:" + nameOf(h->delegate()));
        return out;
    }
    // Linear search by address; returns "?" for any delegate made with recorder() rather than
    // named().
    std::string nameOf(const platform::Object* delegate) const {
        for (const auto& [object, name] : delegates)
            if (object == delegate) return name;
        return "?";
    }
    Ref<Recorder> named(const std::string& name) {
        Ref<Recorder> r = recorder(name);
        delegates[r.get()] = name;
        return r;
    }

    Ref<platform::Window> window;
    Log log;
    std::map<const Touch*, std::string> names;
    // The table nameOf searches; cleared per case in the table tests so addresses from an earlier
    // case's recorders are not matched.
    std::map<const platform::Object*, std::string> delegates;
    Ref<Touch> a, b;
};

// Each case registers recorders in table order, begins touch a once and compares the whole log.
// Lower priority numbers are served first: x=5, y=-1, z=0 gives y, z, x. In the last case x
// refuses although it would swallow, so the touch goes on to the standard handlers, s2 (-3) before
// s1 (3).
TEST_F(CCTouchDispatcherTest, ServesTargetedHandlersByPriorityNewestFirstThenStandardHandlers) {
    struct Registration {
        const char* name;
        bool targeted;
        int priority;
        bool claims, swallows;
    };
    struct Case {
        const char* name;
        std::vector<Registration> registrations;
        Log expected; // for one touch beginning
    };
    const Case cases[] = {
        {"ascending priority",
         {{"x", true, 5, false, false}, {"y", true, -1, false, false}, {"z", true, 0, false, false}},
         {"y.began:a", "z.began:a", "x.began:a"}},
        {"equal priorities: the newest first",
         {{"x", true, 0, false, false}, {"y", true, 0, false, false}, {"z", true, 0, false, false}},
         {"z.began:a", "y.began:a", "x.began:a"}},
        {"a swallowing claim hides the touch from later handlers",
         {{"x", true, 0, false, false}, {"y", true, 0, true, true}, {"s", false, -5, false, false}},
         {"y.began:a"}},
        {"a claim that does not swallow lets the others see the touch",
         {{"x", true, 1, false, false}, {"y", true, 0, true, false}, {"s", false, 0, false, false}},
         {"y.began:a", "x.began:a", "s.Began:a"}},
        {"a refused touch goes on to the standard handlers, themselves by priority",
         {{"s1", false, 3, false, false}, {"x", true, 9, false, true}, {"s2", false, -3, false, false}},
         {"x.began:a", "s2.Began:a", "s1.Began:a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dispatcher per case so the previous case's handlers are not served.
        CCTouchDispatcher::purgeSharedDispatcher();
        log.clear();
        std::vector<Ref<Recorder>> keep;
        for (const Registration& r : c.registrations) {
            Ref<Recorder> delegate = recorder(r.name);
            delegate->claims = r.claims;
            if (r.targeted)
                dispatcher()->addTargetedDelegate(delegate.get(), r.priority, r.swallows);
            else
                dispatcher()->addStandardDelegate(delegate.get(), r.priority);
            keep.push_back(delegate);
        }
        // Touch a begins alone; the event argument is null throughout these tests.
        dispatcher()->touchesBegan(TouchSet{a.get()}, nullptr);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(CCTouchDispatcherTest, AClaimFollowsItsTouchUntilItEndsOrIsCancelled) {
    auto claimer = recorder("c"), other = recorder("o");
    other->claims = false;
    // claimer (priority 0) is served before other (priority 1); claimer claims without swallowing,
    // so other also sees each began and refuses it.
    dispatcher()->addTargetedDelegate(claimer.get(), 0, false);
    dispatcher()->addTargetedDelegate(other.get(), 1, false);
    // Index 0 is claimer's handler, since its priority 0 sorts before other's 1.
    auto handler = static_cast<CCTargetedTouchHandler*>(dispatcher()->targetedHandlers()[0].get());
    // Without its moved callback the claimer keeps the claim through the moves.
    handler->setEnabledSelectors(kCCTouchSelectorAllBits & ~kCCTouchSelectorMovedBit);

    // Touches are served one at a time, each through every handler in turn, which gives the
    // interleaved a, b order checked below.
    dispatcher()->touchesBegan(TouchSet{a.get(), b.get()}, nullptr);
    EXPECT_TRUE(handler->claimedTouches().contains(a.get()) && handler->claimedTouches().contains(b.get()));
    // No entry is logged for this move, yet a stays claimed and still receives its end.
    dispatcher()->touchesMoved(TouchSet{a.get()}, nullptr);
    dispatcher()->touchesEnded(TouchSet{a.get()}, nullptr);
    dispatcher()->touchesCancelled(TouchSet{b.get()}, nullptr);
    // other never claimed, so it hears neither the end of a nor the cancel of b.
    EXPECT_EQ(log, (Log{"c.began:a", "o.began:a", "c.began:b", "o.began:b", "c.ended:a", "c.cancelled:b"}));
    EXPECT_TRUE(handler->claimedTouches().empty());

    // A touch no longer claimed reaches nobody.
    log.clear();
    dispatcher()->touchesEnded(TouchSet{a.get()}, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(CCTouchDispatcherTest, StandardHandlersGetWhatTheSwallowingHandlersLeft) {
    auto swallower = recorder("t"), standard = recorder("s");
    // The swallower claims only touch a; the hook sets claims from the touch before the answer is
    // read.
    swallower->onBegan = [&](Touch* touch) { swallower->claims = touch == a.get(); };
    dispatcher()->addStandardDelegate(standard.get(), 0);

    // Alone, the standard handlers get the caller's own set.
    TouchSet both{a.get(), b.get()};
    dispatcher()->touchesBegan(both, nullptr);
    // Pointer equality: with no targeted handler to take touches out, the very set passed to
    // touchesBegan reaches the standard handler.
    EXPECT_EQ(standard->lastSet, &both);

    dispatcher()->addTargetedDelegate(swallower.get(), 0, true);
    log.clear();
    // a is claimed and swallowed while b is refused, so only b reaches the standard handler; the
    // move phase splits the same way because a's claim persists.
    dispatcher()->touchesBegan(both, nullptr);
    dispatcher()->touchesMoved(both, nullptr);
    dispatcher()->touchesEnded(TouchSet{a.get()},
                               nullptr); // all swallowed: the standard handler hears nothing
    EXPECT_EQ(log, (Log{"t.began:a", "t.began:b", "s.Began:b", "t.moved:a", "s.Moved:b", "t.ended:a"}));
    // The caller's set still holds both touches, so the swallowed touch was taken out of some
    // other set.
    EXPECT_EQ(both.count(), 2u);
}

// trigger refuses both touches, so y gets them as "ab" in every case; the identical logs show that
// a change made during a phase never alters who serves that phase, and only registered()
// afterwards differs.
TEST_F(CCTouchDispatcherTest, ChangesDuringADispatchWaitForItsEnd) {
    // Each case acts from inside the targeted "trigger" callback while touches a and b begin; x and y are
    // other delegates, y already registered as standard. Expected: what served the phase, then the
    // registrations afterwards.
    struct Case {
        const char* name;
        std::function<void(Recorder* trigger, Recorder* x, Recorder* y)> act;
        Log served;
        std::vector<std::string> after;
    };
    // Looks up the shared dispatcher at call time, so each case's lambda acts on the dispatcher
    // made after the purge at the top of its loop.
    auto dispatcherOf = [] { return CCTouchDispatcher::sharedDispatcher(); };
    // In the addition case x would swallow both touches at priority -1 ahead of trigger, so the
    // unchanged log shows it was not served; afterwards it is listed first.
    const Case cases[] = {
        {"self-removal: still served for the rest of the phase, gone after",
         [&](Recorder* t, Recorder*, Recorder*) { dispatcherOf()->removeDelegate(t); },
         {"trigger.began:a", "trigger.began:b", "y.Began:ab"},
         {"s:y"}},
        {"an addition does not serve the current phase",
         [&](Recorder*, Recorder* x, Recorder*) { dispatcherOf()->addTargetedDelegate(x, -1, true); },
         {"trigger.began:a", "trigger.began:b", "y.Began:ab"},
         {"t:x", "t:trigger", "s:y"}},
        {"removal then addition leaves the delegate registered (with its new priority)",
         [&](Recorder*, Recorder*, Recorder* y) {
             // removeDelegate drops y from both kinds, so y ends up only as a targeted handler at
             // priority 5, listed after trigger at 0.
             dispatcherOf()->removeDelegate(y);
             dispatcherOf()->addTargetedDelegate(y, 5, false);
         },
         {"trigger.began:a", "trigger.began:b", "y.Began:ab"},
         {"t:trigger", "t:y"}},
        {"addition then removal leaves it unregistered",
         [&](Recorder*, Recorder* x, Recorder*) {
             // x gets two pending registrations, and the one removal cancels both.
             dispatcherOf()->addTargetedDelegate(x, 0, false);
             dispatcherOf()->addStandardDelegate(x, 0);
             dispatcherOf()->removeDelegate(x);
         },
         {"trigger.began:a", "trigger.began:b", "y.Began:ab"},
         {"t:trigger", "s:y"}},
        {"removing everything drops earlier additions, later ones stay",
         [&](Recorder*, Recorder* x, Recorder* y) {
             // removeAllDelegates also drops trigger and the already registered y; y's
             // re-registration after it is the only one left.
             dispatcherOf()->addStandardDelegate(x, 0);
             dispatcherOf()->removeAllDelegates();
             dispatcherOf()->addStandardDelegate(y, 0);
         },
         {"trigger.began:a", "trigger.began:b", "y.Began:ab"},
         {"s:y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCTouchDispatcher::purgeSharedDispatcher();
        // Cleared with the dispatcher so nameOf does not match addresses left by recorders of
        // earlier cases.
        delegates.clear();
        log.clear();
        auto trigger = named("trigger"), x = named("x"), y = named("y");
        // trigger refuses, so both touches go on to y as one standard set.
        trigger->claims = false;
        bool acted = false;
        // std::exchange makes act run only on the first began callback, for touch a; the callback
        // for b still runs and checks the lock.
        trigger->onBegan = [&](Touch*) {
            if (!std::exchange(acted, true)) c.act(trigger.get(), x.get(), y.get());
            // The dispatcher reports itself locked for the whole callback, the window in which
            // changes are deferred.
            EXPECT_TRUE(dispatcher()->isLocked());
        };
        dispatcher()->addTargetedDelegate(trigger.get(), 0, false);
        dispatcher()->addStandardDelegate(y.get(), 0);
        dispatcher()->touchesBegan(TouchSet{a.get(), b.get()}, nullptr);
        EXPECT_EQ(log, c.served);
        EXPECT_EQ(registered(), c.after);
        // The lock is released once the phase has returned.
        EXPECT_FALSE(dispatcher()->isLocked());
    }
}

TEST_F(CCTouchDispatcherTest, ADuplicateAddedDuringADispatchIsRaisedAtItsEndAfterTheOtherChanges) {
    auto trigger = named("trigger"), x = named("x");
    trigger->claims = false;
    trigger->onBegan = [&](Touch*) {
        // Re-adding trigger while locked is queued rather than raised; x's addition queued after
        // it still takes effect before the error is raised at the end of the phase.
        dispatcher()->addTargetedDelegate(trigger.get(), 3, false); // already registered
        dispatcher()->addStandardDelegate(x.get(), 0);
    };
    dispatcher()->addTargetedDelegate(trigger.get(), 0, false);
    // The exception surfaces from touchesBegan itself, not from the addTargetedDelegate call
    // inside the callback.
    try {
        dispatcher()->touchesBegan(TouchSet{a.get()}, nullptr);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), platform::kInvalidArgumentException);
        EXPECT_EQ(e.reason(), "Delegate already added to touch dispatcher.");
    }
    // trigger is still listed once: the duplicate made no second handler, and x's queued addition
    // was applied.
    EXPECT_EQ(registered(), (std::vector<std::string>{"t:trigger", "s:x"}));
    // Nothing is left queued to fail again.
    trigger->onBegan = nullptr;
    EXPECT_NO_THROW(dispatcher()->touchesBegan(TouchSet{b.get()}, nullptr));
    EXPECT_EQ(registered(), (std::vector<std::string>{"t:trigger", "s:x"}));
}

TEST_F(CCTouchDispatcherTest, ACallbackThatThrowsLeavesTheDispatcherUnlockedWithItsChangesMade) {
    auto trigger = named("trigger");
    trigger->onBegan = [&](Touch*) {
        // The removal is made while locked, then applied even though the callback throws before
        // returning.
        dispatcher()->removeDelegate(trigger.get());
        throw std::runtime_error("callback failed");
    };
    dispatcher()->addTargetedDelegate(trigger.get(), 0, true);
    // The callback's own exception type passes through touchesBegan unchanged.
    EXPECT_THROW(dispatcher()->touchesBegan(TouchSet{a.get()}, nullptr), std::runtime_error);
    EXPECT_FALSE(dispatcher()->isLocked());
    EXPECT_TRUE(registered().empty());
}

TEST_F(CCTouchDispatcherTest, RegistrationsHoldTheirDelegatesAndOneRemovalDropsBothKinds) {
    auto both = named("both");
    Recorder* raw = both.get();
    dispatcher()->addTargetedDelegate(both.get(), 0, false);
    dispatcher()->addStandardDelegate(both.get(), 0);
    both = nullptr; // the dispatcher keeps it alive
    dispatcher()->touchesBegan(TouchSet{a.get()}, nullptr);
    EXPECT_EQ(log, (Log{"both.began:a", "both.Began:a"}));

    Ref<Recorder> keep(raw);
    // Three references: keep's own plus two held by the dispatcher's registrations, one per kind;
    // the removal below brings it back to 1.
    EXPECT_EQ(keep->retainCount(), 3u);
    // Removing null or a delegate that was never registered is expected to change nothing and
    // raise nothing.
    dispatcher()->removeDelegate(nullptr);
    dispatcher()->removeDelegate(recorder("stranger").get());
    // One call drops both the targeted and the standard registration.
    dispatcher()->removeDelegate(keep.get());
    EXPECT_TRUE(registered().empty());
    EXPECT_EQ(keep->retainCount(), 1u);
}

TEST_F(CCTouchDispatcherTest, DuplicatesArePerKindAndRaiseAtOnce) {
    auto d = named("d");
    dispatcher()->addTargetedDelegate(d.get(), 0, false);
    // The same delegate may hold one registration of each kind.
    dispatcher()->addStandardDelegate(d.get(), 4);
    try {
        // Outside a dispatch the duplicate is raised at once, whatever the new priority or swallow
        // flag.
        dispatcher()->addTargetedDelegate(d.get(), 2, true);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), platform::kInvalidArgumentException);
        EXPECT_EQ(e.reason(), "Delegate already added to touch dispatcher.");
    }
    EXPECT_THROW(dispatcher()->addStandardDelegate(d.get(), 4), platform::Exception);
    // The failed calls leave the first two registrations as they were.
    EXPECT_EQ(registered(), (std::vector<std::string>{"t:d", "s:d"}));
}

TEST_F(CCTouchDispatcherTest, DroppedPhasesWhileOffAndMisuse) {
    auto d = named("d");
    dispatcher()->addTargetedDelegate(d.get(), 0, true);
    dispatcher()->touchesBegan(TouchSet{a.get()}, nullptr);
    // With dispatch off every phase is dropped, so the end of a and the beginning of b never reach
    // d.
    dispatcher()->setDispatchEvents(false);
    dispatcher()->touchesEnded(TouchSet{a.get()}, nullptr);
    dispatcher()->touchesBegan(TouchSet{b.get()}, nullptr);
    EXPECT_EQ(log, (Log{"d.began:a"}));
    auto handler = static_cast<CCTargetedTouchHandler*>(dispatcher()->targetedHandlers()[0].get());
    EXPECT_TRUE(handler->claimedTouches().contains(a.get())); // the claim outlives the dropped end

    // Each misuse below trips an assertion; assertionWithUnit returns its message, prefixed by the
    // unit that raised it.
    EXPECT_EQ(
        test::assertionWithUnit([&] { dispatcher()->touches(TouchSet{a.get()}, nullptr, kCCTouchMax); }),
        "engine/CCTouchDispatcher: Invalid idx value");
    EXPECT_EQ(test::assertionWithUnit([&] { dispatcher()->setPriority(3, d.get()); }),
              "engine/CCTouchDispatcher: Set priority no implemented yet. Don't forget to report this bug!");
    EXPECT_EQ(test::assertionWithUnit([&] { dispatcher()->addStandardDelegate(nullptr, 0); }),
              "engine/CCTouchHandler: Touch delegate may not be nil");
    // Constructing a dispatcher directly is refused once the shared one exists.
    EXPECT_EQ(test::assertionWithUnit([&] { CCTouchDispatcher second; }),
              "engine/CCTouchDispatcher: Attempted to allocate a second instance of a singleton.");
    // None of the failed calls leaves the dispatcher locked.
    EXPECT_FALSE(dispatcher()->isLocked());
}

} // namespace cc_touch_dispatcher_test
