/*
 * Tests the shared game-center manager against a scripted game service. Each test starts from a
 * reset service with its stored file removed and a purged shared manager, with a Presenter as
 * delegate. Manager calls start service work whose answers reach the delegate later on the main
 * loop, so tests call settle to drain both before checking anything. They then compare the ordered
 * callback names the Recorder collected with the service's recorded reports, log lines and visible
 * alerts. signIn authenticates the local player directly rather than through the manager, so it
 * adds no delegate callback of its own.
 */
#include "ClassesUIKit/QuibGameCenterManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/Device.h"
#include "tests/support/TouchDriver.h"

namespace quib_game_center_manager_test {

using namespace platform;

// Records every callback; each must arrive on the main thread.
struct Recorder : Object, QuibGameCenterManagerDelegate {
    // Builds one entry per callback, e.g. scoreReported with an error on the main thread gives
    // "scoreReported error"; the " (off main)" suffix makes any exact comparison of calls fail if
    // delivery left the main thread.
    void note(std::string call, Error* error) {
        if (!Thread::isMainThread()) call += " (off main)";
        calls.push_back(error ? call + " error" : call);
    }
    void processGameCenterAuth(Error* e) override { note("processGameCenterAuth", e); }
    void scoreReported(Error* e) override { note("scoreReported", e); }
    // The board is kept before noting so tests can inspect its range, time scope and scores after
    // settle.
    void reloadScoresComplete(Leaderboard* board, Error* e) override {
        loaded.reset(board);
        note("reloadScoresComplete", e);
    }
    void achievementSubmitted(Achievement* a, Error* e) override {
        // The percentage is truncated to an int, so 30.0 becomes "achievementSubmitted fly 30"; a
        // null achievement, as after a failed load, becomes "achievementSubmitted none".
        note(a ? "achievementSubmitted " + a->identifier() + " " + std::to_string(int(a->percentComplete()))
               : "achievementSubmitted none",
             e);
    }
    void achievementResetResult(Error* e) override { note("achievementResetResult", e); }
    void mappedPlayerIDToPlayer(Player* p, Error* e) override {
        note(p ? "mappedPlayerIDToPlayer " + p->alias() : "mappedPlayerIDToPlayer none", e);
    }
    std::vector<std::string> calls;
    Ref<Leaderboard> loaded;
};

// A screen that presents and dismisses the leaderboard.
struct Presenter : Recorder, QuibGameCenterManagerPushLeaderboard, QuibGameCenterManagerPopLeaderboard {
    void pushLeaderboard(LeaderboardViewController* c) override {
        pushed.reset(c);
        // With the default board the category is empty, which yields "pushLeaderboard " with a
        // trailing space.
        calls.push_back("pushLeaderboard " + c->category());
        // Presenting rotates the status bar; closing must bring it back.
        Application::sharedApplication()->setStatusBarOrientation(InterfaceOrientation::Portrait);
    }
    void popLeaderboard(LeaderboardViewController* c) override {
        // Compares identity with the controller last pushed, so closing a different controller is
        // recorded distinctly.
        calls.push_back(c == pushed.get() ? "popLeaderboard" : "popLeaderboard other");
    }
    Ref<LeaderboardViewController> pushed;
};

class QuibGameCenterManagerTest : public test::UITest {
protected:
    void SetUp() override {
        test::UITest::SetUp();
        // Cleaning before fetching the shared manager makes sharedManager build a fresh instance
        // for this test.
        clean();
        manager = QuibGameCenterManager::sharedManager();
        manager->setDelegate(presenter.get());
    }
    void TearDown() override {
        // Draining first lets queued answers land before the service is wiped, instead of leaking
        // into the next test.
        settle();
        clean();
        test::UITest::TearDown();
    }
    // Static so a test can restart from scratch inside a loop of cases.
    static void clean() {
        GameService::reset();
        removeItem(GameService::shared()->path());
        QuibGameCenterManager::purgeSharedManager();
    }
    // Lets the service answer and the main loop deliver, until nothing is left.
    static void settle() {
        // Stops only after two passes in a row where the main loop ran nothing; any pass that ran
        // something resets idle to 0, because a delivered answer may start new service work, e.g.
        // a finished sign-in sending the queued score.
        for (int idle = 0; idle < 2;) {
            GameService::shared()->waitForCompletions();
            idle = RunLoop::main().runOnce() ? 0 : idle + 1;
        }
    }
    void signIn() {
        // Waits on the service but does not run the main loop, and no handler is given.
        LocalPlayer::localPlayer()->authenticateWithCompletionHandler(nullptr);
        GameService::shared()->waitForCompletions();
    }
    static std::vector<std::string> alertTitles() {
        std::vector<std::string> titles;
        for (AlertView* a : AlertView::visibleAlerts())
            titles.push_back(a->title());
        return titles;
    }

    QuibGameCenterManager* manager = nullptr;
    Ref<Presenter> presenter = make<Presenter>();
};

// Service presence and a system version of at least 4.1 are both required; an absent service fails
// even on 4.3.
TEST_F(QuibGameCenterManagerTest, AvailabilityNeedsTheServiceAndVersionFourPointOne) {
    struct Case {
        bool present;
        const char* version;
        bool available;
    } cases[] = {{false, "4.3", false}, {true, "4.0", false}, {true, "3.2", false},
                 {true, "4.1", true},   {true, "4.10", true}, {true, "5.0", true}};
    for (auto& c : cases) {
        GameService::shared()->setPresent(c.present);
        Device::currentDevice()->setSystemVersion(c.version);
        EXPECT_EQ(QuibGameCenterManager::isGameCenterAvailable(), c.available)
            << c.version << " " << c.present;
    }
}

TEST_F(QuibGameCenterManagerTest, AReportWhileSignedOutSignsInThenReportsOnce) {
    LogCapture log;
    manager->reportScore(1500, "com.parkdash.level.2");
    // Nothing reaches the delegate synchronously; the report waits behind the sign-in.
    EXPECT_TRUE(presenter->calls.empty());
    settle();
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"processGameCenterAuth", "scoreReported"}));
    auto reports = GameService::shared()->scoreReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].category, "com.parkdash.level.2");
    EXPECT_EQ(reports[0].value, 1500);
    EXPECT_TRUE(log.contains("authenticateLocalPlayer success"));
    EXPECT_TRUE(log.contains("Reported to Game Center score of 1500 for com.parkdash.level.2"));
    // Once sent, no report is left pending or in progress.
    EXPECT_FALSE(manager->reportScoreInProgress());
    EXPECT_EQ(manager->pendingCategory(), "");
}

TEST_F(QuibGameCenterManagerTest, ASecondReportBeforeSignInEndsReplacesTheFirst) {
    // The sign-in must still be running at the second report, also on a busy machine.
    GameService::shared()->setDelay(0.3);
    // Both reports arrive while the delayed sign-in is still running, so the second replaces the
    // first and only 1500 for level 2 is sent.
    manager->reportScore(1200, "com.parkdash.level.1");
    manager->reportScore(1500, "com.parkdash.level.2");
    settle();
    auto reports = GameService::shared()->scoreReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].category, "com.parkdash.level.2");
    EXPECT_EQ(reports[0].value, 1500);
}

TEST_F(QuibGameCenterManagerTest, AFailedReportIsLoggedAndPassedOn) {
    signIn();
    GameService::shared()->setError(GameServiceOperation::ReportScore,
                                    Error::make("GameServiceError", 3, "offline"));
    LogCapture log;
    manager->reportScore(5000000000, "level");
    settle();
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"scoreReported error"}));
    // The service's error text is appended to the logged message.
    EXPECT_TRUE(log.contains("Unable to report score to Game Center offline"));
    EXPECT_FALSE(manager->reportScoreInProgress());
}

TEST_F(QuibGameCenterManagerTest, AFailedSignInDropsThePendingReportAndItsNotice) {
    GameService::shared()->setSignInSucceeds(false);
    LogCapture log;
    manager->reportScore(1200, "level");
    settle();
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"processGameCenterAuth error"}));
    EXPECT_TRUE(log.contains("authenticateLocalPlayer failed"));
    EXPECT_TRUE(GameService::shared()->scoreReports().empty());
    EXPECT_EQ(manager->pendingCategory(), "");
    EXPECT_FALSE(manager->reportScoreInProgress());

    // After a successful sign-in the leaderboard opens with no notice alert, showing the dropped
    // report left nothing outstanding.
    GameService::shared()->setSignInSucceeds(true);
    signIn();
    manager->showLeaderboard();
    EXPECT_EQ(presenter->calls.back(), "pushLeaderboard ");
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(QuibGameCenterManagerTest, SignedOutTheLeaderboardAsksToSignInThenShowsTheDefaultBoard) {
    manager->showLeaderboardWithCategory("level");
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    // The sign-in prompt is identified by tag 1000 and offers a single OK button.
    EXPECT_EQ(alerts[0]->tag(), 1000);
    EXPECT_EQ(alerts[0]->title(), "Game Center login is required to use this feature.");
    ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "OK");
    // Until the prompt is answered, the delegate hears nothing.
    EXPECT_TRUE(presenter->calls.empty());

    alerts[0]->pressButtonAtIndex(0);
    settle();
    // The screen opens as the sign-in answer is handled; the sign-in callback is queued behind it.
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"pushLeaderboard ", "processGameCenterAuth"}));
    EXPECT_TRUE(QuibGameCenterManager::isAuthenticated());
}

TEST_F(QuibGameCenterManagerTest, AnOutstandingReportShowsANoticeAndDoneRestoresTheStatusBar) {
    signIn();
    // Set before presenting, because pushLeaderboard turns the bar to portrait and closing must
    // restore this value.
    Application::sharedApplication()->setStatusBarOrientation(InterfaceOrientation::LandscapeLeft);
    // The report is not settled, so it is still outstanding when the leaderboard opens and
    // triggers the notice.
    manager->reportScore(10, "level");
    manager->showLeaderboardWithCategory("level");
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"pushLeaderboard level"}));
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Notice");
    EXPECT_EQ(alerts[0]->message(),
              "Your latest scores has not been updated in Game Center yet.  Check back in a moment.");
    // The notice has no delegate, so dismissing it triggers nothing.
    EXPECT_EQ(alerts[0]->delegate(), nullptr);

    ASSERT_NE(presenter->pushed, nullptr);
    presenter->pushed->done(nullptr);
    EXPECT_EQ(presenter->calls.back(), "popLeaderboard");
    EXPECT_EQ(Application::sharedApplication()->statusBarOrientation(), InterfaceOrientation::LandscapeLeft);
}

TEST_F(QuibGameCenterManagerTest, ADelegateThatCannotPresentOnlyGetsLogLines) {
    signIn();
    // A plain Recorder lacks both presentation protocols.
    auto plain = make<Recorder>();
    manager->setDelegate(plain.get());
    LogCapture log;
    manager->showLeaderboard();
    EXPECT_TRUE(log.contains("delegate does not implement pushLeaderboard:"));
    auto controller = make<LeaderboardViewController>();
    manager->leaderboardViewControllerDidFinish(controller.get());
    EXPECT_TRUE(log.contains("delegate does not implement popLeaderboard:"));
    EXPECT_TRUE(plain->calls.empty());
}

// A submission is reported only if it exceeds what is already known: 50 then 40 reports only 50,
// 100 twice reports once, 20 then 60 reports both; earned achievements are loaded once per fresh
// manager.
TEST_F(QuibGameCenterManagerTest, AchievementsReportOnlyProgress) {
    struct Case {
        std::vector<double> submitted;
        std::vector<std::pair<std::string, double>> reported;
    } cases[] = {
        {{50, 40}, {{"jump", 50}}},
        {{100, 100}, {{"jump", 100}}},
        {{20, 60}, {{"jump", 20}, {"jump", 60}}},
    };
    for (auto& c : cases) {
        clean();
        manager = QuibGameCenterManager::sharedManager();
        signIn();
        for (double percent : c.submitted) {
            manager->submitAchievement("jump", percent);
            settle();
        }
        EXPECT_EQ(GameService::shared()->achievementReports(), c.reported);
        EXPECT_EQ(GameService::shared()->calls(GameServiceOperation::LoadAchievements), 1);
    }
}

TEST_F(QuibGameCenterManagerTest, TheFirstSubmissionLoadsWhatWasEarned) {
    signIn();
    // Already earned at 80, so submitting 70 is not reported and produces no callback.
    GameService::shared()->storeAchievement("jump", 80);
    manager->submitAchievement("jump", 70);
    settle();
    EXPECT_TRUE(GameService::shared()->achievementReports().empty());
    auto cache = manager->earnedAchievementCache();
    ASSERT_TRUE(cache.has_value());
    EXPECT_EQ(cache->size(), 1u);

    // An achievement absent from the cache is reported and its submission is passed to the
    // delegate.
    manager->submitAchievement("fly", 30);
    settle();
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"achievementSubmitted fly 30"}));
}

// A failed load reports no achievement with the error and leaves the cache unset, so the next
// submission loads again.
TEST_F(QuibGameCenterManagerTest, AFailedLoadLeavesTheCacheNoneAndIsTriedAgain) {
    signIn();
    GameService::shared()->setError(GameServiceOperation::LoadAchievements,
                                    Error::make("GameServiceError", 3, "x"));
    manager->submitAchievement("jump", 50);
    settle();
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"achievementSubmitted none error"}));
    EXPECT_FALSE(manager->earnedAchievementCache().has_value());

    GameService::shared()->setError(GameServiceOperation::LoadAchievements, nullptr);
    manager->submitAchievement("jump", 50);
    settle();
    EXPECT_EQ(presenter->calls.back(), "achievementSubmitted jump 50");
    EXPECT_EQ(GameService::shared()->calls(GameServiceOperation::LoadAchievements), 2);
}

TEST_F(QuibGameCenterManagerTest, ResetClearsTheCache) {
    signIn();
    manager->submitAchievement("jump", 50);
    settle();
    manager->resetAchievements();
    // The cache is cleared at once, before the reset answer arrives.
    EXPECT_FALSE(manager->earnedAchievementCache().has_value());
    settle();
    EXPECT_EQ(presenter->calls.back(), "achievementResetResult");
    EXPECT_TRUE(GameService::shared()->storedAchievements().empty());
}

// Only the top entry is requested, rank 1 to 1 over all time, so 4000 wins over 900.
TEST_F(QuibGameCenterManagerTest, TheTopScoreIsRankOneOfAllTime) {
    signIn();
    GameService::shared()->storeScore("level", "G:2", 900);
    GameService::shared()->storeScore("level", "G:3", 4000);
    manager->reloadHighScoresForCategory("level");
    settle();
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"reloadScoresComplete"}));
    ASSERT_NE(presenter->loaded, nullptr);
    EXPECT_EQ(presenter->loaded->range(), (Range{1, 1}));
    EXPECT_EQ(presenter->loaded->timeScope(), LeaderboardTimeScope::AllTime);
    ASSERT_EQ(presenter->loaded->scores().size(), 1u);
    EXPECT_EQ(presenter->loaded->scores()[0]->value(), 4000);
}

TEST_F(QuibGameCenterManagerTest, PlayerLookUp) {
    GameService::shared()->setPlayers({{"G:1", "Ann"}, {"G:12", "Bob"}});
    manager->mapPlayerIDtoPlayer("G:12");
    settle();
    // IDs must match exactly; "G:1x" maps to no player even though "G:1" exists.
    manager->mapPlayerIDtoPlayer("G:1x");
    settle();
    EXPECT_EQ(presenter->calls,
              (std::vector<std::string>{"mappedPlayerIDToPlayer Bob", "mappedPlayerIDToPlayer none"}));
}

// Without a delegate every operation still runs, and the score still reaches the service, but
// there are no callbacks and no presentation.
TEST_F(QuibGameCenterManagerTest, WithNoDelegateNothingIsCalledAndNothingFails) {
    manager->setDelegate(nullptr);
    manager->reportScore(1, "level");
    manager->submitAchievement("jump", 10);
    manager->reloadHighScoresForCategory("level");
    manager->mapPlayerIDtoPlayer("G:1");
    manager->resetAchievements();
    settle();
    manager->showLeaderboard();
    EXPECT_EQ(GameService::shared()->scoreReports().size(), 1u);
    EXPECT_TRUE(presenter->calls.empty());
}

TEST_F(QuibGameCenterManagerTest, DeliveringOffTheMainThreadIsAnAssertion) {
    std::string unit, message;
    // The assertion is caught inside the worker so its unit, position and message can be checked
    // after join.
    Ref<Thread> worker = Thread::start([&](Thread*) {
        try {
            manager->callDelegate("scoreReported:", nullptr, nullptr);
        } catch (const AssertionFailure& e) {
            unit = e.unit() + ":" + std::to_string(e.line());
            message = e.message();
        }
    });
    worker->join();
    EXPECT_EQ(unit, "ClassesUIKit/QuibGameCenterManager:83");
    EXPECT_EQ(message, "[NSThread isMainThread]");
    EXPECT_TRUE(presenter->calls.empty());
}

} // namespace quib_game_center_manager_test
