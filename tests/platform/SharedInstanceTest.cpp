/*
 * Exercises SharedInstance, a slot that lazily makes one object through a supplied maker and hands
 * out raw pointers to it. get makes the object on first use and returns the same one after, while
 * existing only peeks. purge empties the slot, and install lets a maker publish its object early
 * so re-entrant gets see it. replace swaps objects and returns the old one, getCurrent remakes
 * when a predicate rejects the stored object, and lasting gives one static slot per type. Counted
 * tallies its destruction through an optional counter so tests can see when the slot lets go.
 */
#include "platform/foundation/SharedInstance.h"

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

namespace shared_instance_test {

using namespace platform;

struct Counted : Object {
    explicit Counted(int* deaths = nullptr) : deaths_(deaths) {}
    ~Counted() override {
        // A null counter means destruction is simply not counted.
        if (deaths_) ++*deaths_;
    }
    int* deaths_;
};

TEST(SharedInstanceTest, MadeOnceOnFirstUse) {
    SharedInstance<Counted> slot;
    int made = 0;
    auto maker = [&] {
        ++made;
        return make<Counted>();
    };
    EXPECT_EQ(slot.existing(), nullptr);
    // The first get calls maker, making made 1; the second get returns the stored object without
    // calling it.
    Counted* first = slot.get(maker);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(slot.get(maker), first);
    EXPECT_EQ(slot.existing(), first);
    EXPECT_EQ(made, 1);
}

TEST(SharedInstanceTest, PurgeClearsBeforeReleasingSoAHeldRefSurvivesASecondPurge) {
    int deaths = 0;
    SharedInstance<Counted> slot;
    // held adds a reference of its own alongside the slot's.
    Ref<Counted> held(slot.get([&] { return make<Counted>(&deaths); }));
    slot.purge();
    EXPECT_EQ(slot.existing(), nullptr);
    slot.purge(); // nothing left to release: the held object stays alive
    EXPECT_EQ(deaths, 0);
    // After both purges only held's reference remains, so the count is 1 and nothing has died;
    // dropping held then destroys it, taking deaths to 1.
    EXPECT_EQ(held->retainCount(), 1u);
    held = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(SharedInstanceTest, RecreatedAfterAPurge) {
    int made = 0;
    SharedInstance<Counted> slot;
    auto maker = [&] {
        ++made;
        return make<Counted>();
    };
    slot.get(maker);
    slot.purge();
    // The emptied slot calls maker again, so made reaches 2.
    EXPECT_NE(slot.get(maker), nullptr);
    EXPECT_EQ(made, 2);
}

TEST(SharedInstanceTest, AnInitialiserThatInstallsItselfIsTheInstance) {
    SharedInstance<Counted> slot;
    Counted* inner = nullptr;
    // The initialiser installs its object before returning, so the nested get receives it without
    // running its own maker. The outer get returns that same object, and a retain count of 1 shows
    // the slot holds it once even though it was both installed and returned.
    Counted* outer = slot.get([&] {
        auto object = make<Counted>();
        slot.install(object);
        inner = slot.get([] { return make<Counted>(); }); // a call back from inside the initialiser
        return object;
    });
    EXPECT_EQ(outer, inner);
    EXPECT_EQ(outer->retainCount(), 1u);
}

TEST(SharedInstanceTest, ReplaceSwapsTheInstanceAndHandsBackTheOldOne) {
    SharedInstance<Counted> slot;
    Ref<Counted> first = make<Counted>(), second = make<Counted>();
    // replace on an empty slot returns null.
    EXPECT_EQ(slot.replace(first), nullptr);
    // get without a maker returns the stored object; on an empty slot, later tests show it still
    // makes one.
    EXPECT_EQ(slot.get(), first.get());
    Ref<Counted> old = slot.replace(second);
    EXPECT_EQ(old, first);
    EXPECT_EQ(slot.existing(), second.get());
    // Replacing with null empties the slot and returns what it held.
    EXPECT_EQ(slot.replace(nullptr), second);
    EXPECT_EQ(slot.existing(), nullptr);
}

TEST(SharedInstanceTest, AskingAgainWhileMakingWithoutInstallingAsserts) {
    SharedInstance<Counted> slot;
    // A nested get while the outer maker runs, with nothing installed, raises this assertion
    // message. The slot is left empty and a later get still makes an instance.
    EXPECT_EQ(test::assertionMessage([&] {
                  slot.get([&] {
                      slot.get([] { return make<Counted>(); });
                      return make<Counted>();
                  });
              }),
              "A shared instance was asked for while it was being made.");
    EXPECT_EQ(slot.existing(), nullptr);
    EXPECT_NE(slot.get(), nullptr); // the failed attempt left the slot usable
}

TEST(SharedInstanceTest, AFailedMakeLeavesTheSlotEmpty) {
    SharedInstance<Counted> slot;
    // A maker that returns an empty Ref makes get return null and stores nothing, so a later get
    // would try again.
    EXPECT_EQ(slot.get([] { return Ref<Counted>(); }), nullptr);
    EXPECT_EQ(slot.existing(), nullptr);
}

TEST(SharedInstanceTest, GetCurrentKeepsTheInstanceWhileCurrentAndReplacesItWhenNot) {
    // Records the key it was made for and counts its destruction into the test's counter.
    struct Keyed : Object {
        explicit Keyed(int key, int* deaths) : key(key), deaths(deaths) {}
        ~Keyed() override { ++*deaths; }
        int key;
        int* deaths;
    };
    int deaths = 0, wanted = 1, made = 0;
    SharedInstance<Keyed> slot;
    auto current = [&] {
        // getCurrent returns the stored object while the predicate accepts it; otherwise it calls
        // the maker and stores the new object.
        return slot.getCurrent([&](const Keyed& k) { return k.key == wanted; },
                               [&] {
                                   ++made;
                                   return make<Keyed>(wanted, &deaths);
                               });
    };
    Ref<Keyed> first = current();
    EXPECT_EQ(current(), first);
    EXPECT_EQ(made, 1);

    wanted = 2;
    // With wanted now 2, the predicate rejects key 1, so a second object is made and stored; the
    // first lives on only through first.
    Ref<Keyed> second = current();
    EXPECT_EQ(second->key, 2);
    EXPECT_EQ(slot.existing(), second.get());
    EXPECT_EQ(first->key, 1); // the replaced instance lives on while held
    EXPECT_EQ(deaths, 0);
    first = nullptr;
    EXPECT_EQ(deaths, 1);

    slot.purge();
    // After purge the next call makes a third object, so made is 3.
    EXPECT_EQ(current()->key, 2);
    EXPECT_EQ(made, 3);
}

TEST(SharedInstanceTest, TheLastingSlotIsOnePerClassAndCanBePurged) {
    struct OnlyHere : Object {};
    // Each call returns a reference to the same per-type slot, so its address compares equal.
    auto& slot = SharedInstance<OnlyHere>::lasting();
    EXPECT_EQ(&SharedInstance<OnlyHere>::lasting(), &slot);
    OnlyHere* instance = slot.get();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(SharedInstance<OnlyHere>::lasting().existing(), instance);
    slot.purge();
    EXPECT_EQ(slot.existing(), nullptr);
}

} // namespace shared_instance_test
