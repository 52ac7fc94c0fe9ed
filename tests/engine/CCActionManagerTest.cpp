/*
 * Specifies the shared CCActionManager: one record per target node, each action stepped once per
 * scheduler tick in the order records were created, and finished actions dropped. Most tests use
 * probe actions that log start, step, isDone and stop and run callbacks from inside their step to
 * add, remove or speed actions mid-pass; the expected logs pin down which changes take effect in
 * the same pass and which wait for the next frame. Retain counts check who still holds nodes and
 * actions once a record goes. Other tests cover argument assertions, tag lookup, pausing, speed
 * wrapping, keying records by full node address and purging the manager.
 */
#include "engine/CCActionManager.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "platform/foundation/Exception.h"

namespace cc_action_manager_test {

class CCActionManagerTest : public EngineFixture {
protected:
    // A node in the running scene.
    static Ref<CCNode> runningNode() {
        // onEnter puts the node in the running state, as a node in a scene would be.
        auto node = CCNode::node();
        node->onEnter();
        return node;
    }
};

TEST_F(CCActionManagerTest, StepsEachRecordInCreationOrderEveryFrameAndDropsDoneActions) {
    EventLog log;
    auto first = runningNode();
    auto second = runningNode();
    auto b = ProbeAction::make("b", &log);
    auto a1 = ProbeAction::make("a1", &log);
    auto a2 = ProbeAction::make("a2", &log);
    // second's record is created first, so its action is stepped before first's two in every pass.
    second->runAction(b.get());
    first->runAction(a1.get());
    first->runAction(a2.get());
    EXPECT_EQ(log, (EventLog{"b.start", "a1.start", "a2.start"}));

    log.clear();
    // A done action gets stop right after its isDone and is removed, leaving a2 as the node's only
    // action.
    a1->done = true;
    tick(0.25f);
    EXPECT_EQ(log,
              (EventLog{"b.step", "b.isDone", "a1.step", "a1.isDone", "a1.stop", "a2.step", "a2.isDone"}));
    EXPECT_EQ(a2->lastDelta, 0.25f);
    EXPECT_EQ(first->numberOfRunningActions(), 1u);
    // The manager let go of its reference when it dropped a1.
    EXPECT_EQ(a1->retainCount(), 1u); // only the test's reference is left
}

struct Updater : CCNode {
    EventLog* log = nullptr;
    std::string name;
    void update(ccTime) override { log->push_back("update:" + name); }
};

TEST_F(CCActionManagerTest, RunsAtPriorityZeroAmongTheSchedulersUpdates) {
    EventLog log;
    auto early = make<Updater>();
    auto late = make<Updater>();
    early->log = late->log = &log;
    early->name = "early";
    late->name = "late";
    // Priorities -1 and 1 bracket the action manager, so its step must land between the two
    // updates.
    CCScheduler::sharedScheduler()->scheduleUpdateForTarget(late.get(), 1, false);
    CCScheduler::sharedScheduler()->scheduleUpdateForTarget(early.get(), -1, false);
    auto node = runningNode();
    node->runAction(ProbeAction::make("a", &log).get());
    log.clear();
    tick(0.1f);
    EXPECT_EQ(log, (EventLog{"update:early", "a.step", "a.isDone", "update:late"}));
}

TEST_F(CCActionManagerTest, AddingAssertsItsArgumentsAndRefusesADuplicate) {
    auto node = CCNode::node();
    auto action = ProbeAction::make("a", nullptr);
    try {
        // Each assertion carries its message and unit; the refused duplicate must leave the count
        // at one.
        manager()->addAction(nullptr, node.get(), false);
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Argument action must be non-nil");
        EXPECT_EQ(e.unit(), "engine/CCActionManager");
    }
    try {
        manager()->addAction(action.get(), nullptr, false);
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Argument target must be non-nil");
    }
    manager()->addAction(action.get(), node.get(), false);
    try {
        manager()->addAction(action.get(), node.get(), false);
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "runAction: Action already running");
    }
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    try {
        manager()->removeActionByTag(1, nullptr);
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Target should be ! nil");
    }
    // Tag -1 is rejected by both removal and lookup.
    EXPECT_THROW(manager()->removeActionByTag(-1, node.get()), platform::AssertionFailure);
    EXPECT_THROW(manager()->getActionByTag(-1, node.get()), platform::AssertionFailure);
}

TEST_F(CCActionManagerTest, ThereIsOnlyOneManager) {
    manager();
    try {
        // manager() has already created the shared instance, so a direct make must throw.
        make<CCActionManager>();
        FAIL() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Attempted to allocate a second instance of a singleton.");
    }
}

TEST_F(CCActionManagerTest, RemovingTheLastActionOutsideThePassReleasesTheNode) {
    auto node = CCNode::node();
    auto action = ProbeAction::make("a", nullptr);
    node->runAction(action.get());
    // The record holds a reference to the node while it has actions, and stopAction outside a pass
    // releases it at once.
    EXPECT_EQ(node->retainCount(), 2u);
    node->stopAction(action.get());
    EXPECT_EQ(node->retainCount(), 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // Not held, null, or a node without a record: nothing.
    node->stopAction(action.get());
    node->stopAction(nullptr);
    node->stopAllActions();
    manager()->removeAllActionsFromTarget(nullptr);
    // A node with no record can be paused without raising anything.
    manager()->pauseTarget(node.get());
}

TEST_F(CCActionManagerTest, TagLookupAndRemovalTakeTheEarliestMatch) {
    auto node = CCNode::node();
    auto first = ProbeAction::make("first", nullptr);
    auto second = ProbeAction::make("second", nullptr);
    first->setTag(4);
    second->setTag(4);
    node->runAction(first.get());
    node->runAction(second.get());
    // With equal tags the action added first is found and removed first.
    EXPECT_EQ(node->getActionByTag(4), first.get());
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    node->stopActionByTag(4);
    EXPECT_EQ(node->getActionByTag(4), second.get());
    node->stopActionByTag(5); // none: nothing
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(CCActionManagerTest, PausedArgumentAppliesOnlyToANewRecord) {
    auto node = CCNode::node();
    auto a = ProbeAction::make("a", nullptr);
    auto b = ProbeAction::make("b", nullptr);
    manager()->addAction(a.get(), node.get(), false);
    // The paused flag is read only when a record is created; a's record already runs, so b is
    // stepped too.
    manager()->addAction(b.get(), node.get(), true); // the record exists: stays running
    tick(0.1f);
    EXPECT_EQ(a->steps, 1);
    EXPECT_EQ(b->steps, 1);

    manager()->pauseTarget(node.get());
    tick(0.1f);
    EXPECT_EQ(a->steps, 1);
    // Resuming the target lets the next tick step a again.
    manager()->resumeAllActionsForTarget(node.get());
    tick(0.1f);
    EXPECT_EQ(a->steps, 2);
}

TEST_F(CCActionManagerTest, AnActionRemovingItselfSurvivesItsStepAndTheNextOneStillRuns) {
    EventLog log;
    auto node = runningNode();
    bool destroyed = false;
    {
        auto self = ProbeAction::make("self", &log);
        // destroyed_ shows whether the action was freed while its own step was still running.
        self->destroyed_ = &destroyed;
        CCNode* target = node.get();
        ProbeAction* raw = self.get();
        self->onStep = [&log, &destroyed, target, raw] {
            target->stopAction(raw);
            log.push_back(destroyed ? "freed during step" : "alive after removal");
        };
        node->runAction(self.get());
    }
    node->runAction(ProbeAction::make("next", &log).get());
    log.clear();
    tick(0.1f);
    // The action is freed by the end of the pass, yet its step saw it alive after removing itself,
    // it was not asked isDone, and the next action still ran.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (EventLog{"self.step", "alive after removal", "next.step", "next.isDone"}));
}

TEST_F(CCActionManagerTest, RemovingAnEarlierActionDuringAStepNeitherSkipsNorRepeats) {
    EventLog log;
    auto node = runningNode();
    auto x = ProbeAction::make("x", &log);
    auto y = ProbeAction::make("y", &log);
    auto z = ProbeAction::make("z", &log);
    node->runAction(x.get());
    node->runAction(y.get());
    node->runAction(z.get());
    // y stops x, already stepped in this pass; z must still run once and nothing is stepped twice.
    y->onStep = [&] { node->stopAction(x.get()); };
    log.clear();
    tick(0.1f);
    EXPECT_EQ(log, (EventLog{"x.step", "x.isDone", "y.step", "y.isDone", "z.step", "z.isDone"}));
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
}

TEST_F(CCActionManagerTest, SeveralRemovalsFromOneStepNeitherSkipNorRepeat) {
    // Actions x, y, z; the actor's step stops the listed actions in that order.
    struct Case {
        char actor;
        const char* removed;
        EventLog expected;
    } cases[] = {
        {'x', "xz", {"x.step", "y.step", "y.isDone"}},
        {'x', "xy", {"x.step", "z.step", "z.isDone"}},
        {'x', "yz", {"x.step", "x.isDone"}},
        {'y', "xy", {"x.step", "x.isDone", "y.step", "z.step", "z.isDone"}},
        {'y', "yx", {"x.step", "x.isDone", "y.step", "z.step", "z.isDone"}},
        {'z', "xyz", {"x.step", "x.isDone", "y.step", "y.isDone", "z.step"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.actor) + " stops " + c.removed);
        EventLog log;
        auto node = runningNode();
        Ref<ProbeAction> actions[3];
        for (int i = 0; i < 3; ++i) {
            actions[i] = ProbeAction::make(std::string(1, char('x' + i)), &log);
            node->runAction(actions[i].get());
        }
        // An action removed before its turn is never stepped, and a removed actor is not asked
        // isDone.
        actions[c.actor - 'x']->onStep = [&] {
            for (const char* r = c.removed; *r; ++r)
                node->stopAction(actions[*r - 'x'].get());
        };
        log.clear();
        tick(0.1f);
        EXPECT_EQ(log, c.expected);
        // Each removal takes one action off the three.
        EXPECT_EQ(node->numberOfRunningActions(), 3u - unsigned(std::strlen(c.removed)));
        // Clearing the node leaves nothing behind for the next case.
        node->stopAllActions();
    }
}

TEST_F(CCActionManagerTest, StopAllFromACallbackThenNewActions) {
    EventLog log;
    auto node = runningNode();
    bool callbackDestroyed = false;
    Ref<ProbeAction> fresh1 = ProbeAction::make("new1", &log);
    Ref<ProbeAction> fresh2 = ProbeAction::make("new2", &log);
    {
        auto callback = ProbeAction::make("cb", &log);
        callback->destroyed_ = &callbackDestroyed;
        callback->onStep = [&] {
            node->stopAllActions();
            node->runAction(fresh1.get());
            node->runAction(fresh2.get());
            log.push_back(callbackDestroyed ? "cb freed" : "cb alive");
        };
        node->runAction(callback.get()); // the node's first action
        node->runAction(ProbeAction::make("old", &log).get());
    }
    // The count before the pass, to show the record holds its node throughout rather than being
    // released and made again.
    unsigned nodeRefs = node->retainCount();
    log.clear();

    tick(0.1f);
    // The old actions are released once the step returned and the record survived; of the two new
    // actions the second is stepped in the same pass, the first waits for the next frame.
    EXPECT_TRUE(callbackDestroyed);
    EXPECT_EQ(log, (EventLog{"cb.step", "new1.start", "new2.start", "cb alive", "new2.step", "new2.isDone"}));
    // An equal count shows the record kept its node through stopAll and the new additions.
    EXPECT_EQ(node->retainCount(), nodeRefs);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);

    log.clear();
    tick(0.1f);
    // On the next frame both new actions step in the order they were added.
    EXPECT_EQ(log, (EventLog{"new1.step", "new1.isDone", "new2.step", "new2.isDone"}));
}

TEST_F(CCActionManagerTest, ARecordEmptiedDuringItsTurnIsDeletedAfterIt) {
    auto node = runningNode();
    auto action = ProbeAction::make("a", nullptr);
    // stopAllActions empties the record during its own turn.
    action->onStep = [&] { node->stopAllActions(); };
    node->runAction(action.get());
    unsigned refs = node->retainCount();
    tick(0.1f);
    // The record and its reference to the node go only after the turn.
    EXPECT_EQ(node->retainCount(), refs - 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CCActionManagerTest, ActionsAddedDuringThePassToOtherNodes) {
    EventLog log;
    auto passed = runningNode();
    auto current = runningNode();
    auto later = runningNode();
    passed->runAction(ProbeAction::make("p", &log).get());
    auto trigger = ProbeAction::make("trigger", &log);
    current->runAction(trigger.get());
    later->runAction(ProbeAction::make("l", &log).get());
    Ref<CCNode> newcomer = runningNode();
    trigger->onStep = [&] {
        passed->runAction(ProbeAction::make("late-passed", &log).get()); // already passed: next frame
        later->runAction(ProbeAction::make("late-later", &log).get());   // still to come: this frame
        newcomer->runAction(ProbeAction::make("newcomer", &log).get());  // new record: this frame
        trigger->onStep = nullptr;
    };
    log.clear();
    tick(0.1f);
    // late-later runs after l since it was appended to a record still ahead; newcomer's new record
    // comes after all existing ones.
    EXPECT_EQ(log, (EventLog{"p.step", "p.isDone", "trigger.step", "late-passed.start", "late-later.start",
                             "newcomer.start", "trigger.isDone", "l.step", "l.isDone", "late-later.step",
                             "late-later.isDone", "newcomer.step", "newcomer.isDone"}));
}

TEST_F(CCActionManagerTest, WholeManagerOperationsFromInsideAStep) {
    struct Case {
        const char* name;
        std::function<void()> call;
        EventLog expected;
        unsigned left; // actions per node after the pass
    } cases[] = {
        // The other node's record goes before its turn; the trigger is not asked whether it is done.
        {"remove all", [] { manager()->removeAllActions(); }, {"trigger.step"}, 0},
        // Each original is replaced by a speed action over a copy, appended to its node's list: the one on
        // the node being stepped runs in the same pass, as does the one on the node still to come.
        {"speed all",
         [] { manager()->speedAllActionsBy(2); },
         {"trigger.step", "trigger'.start", "m'.start", "trigger'.step", "trigger'.isDone", "m'.step",
          "m'.isDone"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        auto a = runningNode(), b = runningNode();
        {
            auto trigger = ProbeAction::make("trigger", &log);
            trigger->onStep = c.call;
            a->runAction(trigger.get());
            b->runAction(ProbeAction::make("m", &log).get());
        }
        log.clear();
        tick(0.1f);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(a->numberOfRunningActions(), c.left);
        EXPECT_EQ(b->numberOfRunningActions(), c.left);
        // Every case ends with no actions, so each node's only remaining reference is the test's.
        manager()->removeAllActions();
        EXPECT_EQ(a->retainCount(), 1u);
        EXPECT_EQ(b->retainCount(), 1u);
    }
}

TEST_F(CCActionManagerTest, NodeFreedByItsOwnActionOnlyAfterThePass) {
    // The node's only owner is its record; its action stops everything on it.
    auto action = ProbeAction::make("a", nullptr);
    {
        auto node = runningNode();
        CCNode* raw = node.get();
        // A raw pointer, so the callback does not keep the node alive.
        action->onStep = [raw] { raw->stopAllActions(); };
        node->runAction(action.get());
    }
    tick(0.1f); // ASan reports a use after free if the record let the node go mid-pass
    // After the pass the action is held only by the test.
    EXPECT_EQ(action->retainCount(), 1u);
}

TEST_F(CCActionManagerTest, SpeedLeavesRepeatForeverAloneAndWrapsTheRestInRestartedCopies) {
    auto node = runningNode();
    auto animation = ClockedAction::make(1);
    auto move = ClockedAction::make(1);
    auto sequence = ClockedAction::make(2);
    std::vector<Ref<ClockedAction>> copies;
    // copiesOut collects the copies made when these actions are wrapped in speed actions.
    move->copiesOut = sequence->copiesOut = &copies;
    auto repeat = CCRepeatForever::actionWithAction(animation.get());
    node->runAction(repeat.get());
    node->runAction(move.get());
    node->runAction(sequence.get());
    // tick(0) starts the clocks, so tick(0.5) takes the move to half its 1 s.
    tick(0);
    tick(0.5f); // the move is half done

    manager()->speedAllActionsFromTarget(node.get(), 2);
    EXPECT_EQ(node->numberOfRunningActions(), 3u);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->duration(), 1); // the move's copy first, as in the list
    EXPECT_EQ(copies[1]->duration(), 2);
    EXPECT_EQ(move->retainCount(), 1u); // the originals were dropped
    EXPECT_EQ(sequence->retainCount(), 1u);
    // The repeat-forever is still held by the manager as well as the test, not replaced.
    EXPECT_EQ(repeat->retainCount(), 2u);

    tick(0.25f); // the copies start over: their first step only starts the clock
    tick(0.25f);
    // Two ticks of 0.25 at speed 2, the first only starting the clock: 0.25 × 2 = 0.5.
    EXPECT_FLOAT_EQ(copies[0]->elapsed, 0.5f); // at speed 2
    // The repeated animation kept the frame deltas as they were, and its next cycle began at 1 s.
    EXPECT_EQ(animation->times, (std::vector<float>{0, 0.5f, 0.75f, 1, 0}));

    // Again with 1: the speed actions take the factor, nothing is copied or restarted.
    manager()->speedAllActionsBy(1);
    EXPECT_EQ(copies.size(), 2u);
    tick(0.25f);
    // 0.5 + 0.25 × 1 = 0.75, so the factor became 1 rather than 2 × 1.
    EXPECT_FLOAT_EQ(copies[0]->elapsed, 0.75f);
    // starts stays 1: the copy was not restarted.
    EXPECT_EQ(copies[0]->starts, 1);
}

TEST_F(CCActionManagerTest, SpeedKeepsAPausedNodePaused) {
    auto node = runningNode();
    auto move = ClockedAction::make(1);
    std::vector<Ref<ClockedAction>> copies;
    move->copiesOut = &copies;
    node->runAction(move.get());
    // The node is paused before the speed change, and the copy must stay paused through two ticks.
    node->pauseSchedulerAndActions();
    manager()->speedAllActionsFromTarget(node.get(), 2);
    ASSERT_EQ(copies.size(), 1u);
    tick(0.1f);
    tick(0.1f);
    EXPECT_TRUE(copies[0]->firstTick); // never stepped
    node->resumeSchedulerAndActions();
    // The first tick after resuming only starts the copy's clock.
    tick(0.1f);
    tick(0.5f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u); // 0.5 s at speed 2 ends the copy
}

// Two nodes whose addresses share their low 32 bits.
class PinnedNode : public CCNode {
public:
    // Placement new builds each node at a chosen address in the mapped region.
    static void* operator new(std::size_t, void* where) { return where; }
    static void operator delete(void*) {} // the memory belongs to the test
};

TEST_F(CCActionManagerTest, RecordsAreKeyedByTheWholeNodeAddress) {
    // Two pages 2^32 bytes apart, so their addresses differ only above bit 31.
    const std::size_t span = (std::size_t{1} << 32) + 4096;
    // Address space is reserved without access or backing; only the two pages used are made
    // writable below.
    void* region = mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) GTEST_SKIP() << "no address space for the fixture";
    char* low = static_cast<char*>(region);
    char* high = low + (std::size_t{1} << 32);
    ASSERT_EQ(mprotect(low, 4096, PROT_READ | PROT_WRITE), 0);
    ASSERT_EQ(mprotect(high, 4096, PROT_READ | PROT_WRITE), 0);
    {
        // adopt takes over the reference the new node starts with, so a count of 1 later means
        // only the test holds it.
        Ref<PinnedNode> one = Ref<PinnedNode>::adopt(new (low) PinnedNode());
        Ref<PinnedNode> two = Ref<PinnedNode>::adopt(new (high) PinnedNode());
        ASSERT_EQ(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(one.get())),
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(two.get())));
        auto a = ProbeAction::make("a", nullptr);
        auto b = ProbeAction::make("b", nullptr);
        one->runAction(a.get());
        two->runAction(b.get());
        EXPECT_EQ(one->numberOfRunningActions(), 1u);
        EXPECT_EQ(two->numberOfRunningActions(), 1u);
        // Stopping one node's actions must leave the other's record, so the two are told apart by
        // more than their low 32 bits.
        one->stopAllActions();
        EXPECT_EQ(two->numberOfRunningActions(), 1u);
        EXPECT_EQ(b->target(), two.get());
        two->stopAllActions();
        EXPECT_EQ(one->retainCount(), 1u);
        EXPECT_EQ(two->retainCount(), 1u);
    }
    munmap(region, span);
}

TEST_F(CCActionManagerTest, PurgeReleasesEveryNodeAndLeavesTheScheduler) {
    auto node = runningNode();
    auto action = ProbeAction::make("a", nullptr);
    node->runAction(action.get());
    // Purging releases every reference the records held to nodes and actions.
    CCActionManager::purgeSharedManager();
    EXPECT_EQ(node->retainCount(), 1u);
    EXPECT_EQ(action->retainCount(), 1u);
    tick(0.1f); // the scheduler no longer calls the old manager
    EXPECT_EQ(action->steps, 0);
}

} // namespace cc_action_manager_test
