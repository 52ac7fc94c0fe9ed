/*
 * Tests GameService, which backs local sign-in, scores, achievements, player lookup and the
 * leaderboard screen. The fixture resets the shared service and deletes its property-list store
 * before and after each test, so no state carries between tests. The signIn and report helpers
 * start an asynchronous call and then block in waitForCompletions. Completion handlers run off the
 * main thread, so tests record results in variables and check them only after waiting. Tests
 * script the service's outcomes through setSignInSucceeds, setError and setPlayers, and inspect it
 * through calls, scoreReports, achievementReports and storedScores.
 */
#include "platform/services/GameService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace game_service_test {

using namespace platform;

class GameServiceTest : public test::UITest {
protected:
    // The UI fixture is set up first and torn down last, so the service is cleaned while the UI
    // fixture is in place.
    void SetUp() override {
        test::UITest::SetUp();
        clean();
    }
    void TearDown() override {
        clean();
        test::UITest::TearDown();
    }
    // Clears both the in-memory state and the store file at path(), since either on its own would
    // let scores leak between tests.
    static void clean() {
        GameService::reset();
        removeItem(GameService::shared()->path());
    }
    GameService* service() { return GameService::shared(); }
    // Passes no handler and waits, so the local player is authenticated when this returns.
    void signIn() {
        LocalPlayer::localPlayer()->authenticateWithCompletionHandler(nullptr);
        service()->waitForCompletions();
    }
    // Reports one score and waits for it; an empty category goes to the default board, as later
    // tests show.
    void report(const std::string& category, int64_t value) {
        auto score = make<Score>(category);
        score->setValue(value);
        score->reportScoreWithCompletionHandler(nullptr);
        service()->waitForCompletions();
    }
};

// Records every controller whose Done button is pressed, in order.
struct Done : Object, LeaderboardViewControllerDelegate {
    void leaderboardViewControllerDidFinish(LeaderboardViewController* c) override { finished.push_back(c); }
    std::vector<LeaderboardViewController*> finished;
};

// The three cases are sign-in success; sign-in failure with no scripted error, which must still
// deliver an error; and a scripted error, which overrides success and must reach the handler as
// the same Error object.
TEST_F(GameServiceTest, SignInOutcomes) {
    struct Case {
        bool succeeds;
        Ref<Error> scripted;
        bool authenticated;
    } cases[] = {
        {true, nullptr, true},
        {false, nullptr, false},
        {true, Error::make("GameServiceError", 3, "offline"), false},
    };
    for (auto& c : cases) {
        clean();
        service()->setSignInSucceeds(c.succeeds);
        service()->setError(GameServiceOperation::Authenticate, c.scripted);
        // Atomic because the handler writes these on a worker thread while the test thread reads
        // them.
        std::atomic<bool> returned{false}, ranAfterReturn{false}, onMain{true}, gotError{false};
        LocalPlayer::localPlayer()->authenticateWithCompletionHandler([&](Error* error) {
            // The worker may start before the call returns; a completion run inside the call would wait
            // here in vain.
            for (int i = 0; i < 5000 && !returned.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ranAfterReturn = returned.load();
            onMain = Thread::isMainThread();
            gotError = error != nullptr;
            if (c.scripted) {
                EXPECT_EQ(error, c.scripted.get());
            }
        });
        // Set only after authenticateWithCompletionHandler has returned; the handler compares
        // against this to prove it ran later.
        returned = true;
        service()->waitForCompletions();
        EXPECT_EQ(LocalPlayer::localPlayer()->isAuthenticated(), c.authenticated);
        EXPECT_EQ(gotError.load(), !c.authenticated);
        // Each case must complete after the call returned, off the main thread, with exactly one
        // Authenticate call counted.
        EXPECT_TRUE(ranAfterReturn);
        EXPECT_FALSE(onMain);
        EXPECT_EQ(service()->calls(GameServiceOperation::Authenticate), 1);
    }
}

TEST_F(GameServiceTest, ScoresAreStoredBestFirstAndLoadedByRange) {
    signIn();
    // Registers the alias for G:2, the player whose score is written into the store by hand below.
    service()->setPlayers({{"G:2", "Ann"}});
    report("level.1", 300);
    report("level.1", 1200);
    // The 500 is still recorded in scoreReports, which is why four reports are expected below.
    report("level.1", 500); // below the player's best: kept out of the board
    report("level.2", 7);
    // Another player's score, written as the service would have it.
    Value root = readPropertyListFile(service()->path());
    Value::Dictionary scores = root["scores"].asDictionary();
    Value::Dictionary board = scores["level.1"].asDictionary();
    board.set("G:2", Value(int64_t{5000000000}));
    scores.set("level.1", Value(board));
    root.mutableDictionary()->set("scores", Value(scores));
    ASSERT_TRUE(writePropertyListFile(service()->path(), root, PropertyListFormat::XML));

    auto reports = service()->scoreReports();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[1].value, 1200);

    struct Case {
        Range range;
        std::vector<int64_t> values;
    } cases[] = {{{1, 1}, {5000000000}}, {{1, 25}, {5000000000, 1200}}, {{2, 5}, {1200}}, {{3, 1}, {}}};
    for (auto& c : cases) {
        auto board = make<Leaderboard>();
        board->setCategory("level.1");
        board->setRange(c.range);
        std::vector<int64_t> got;
        board->loadScoresWithCompletionHandler([&](const std::vector<Ref<Score>>& loaded, Error* error) {
            EXPECT_EQ(error, nullptr);
            for (auto& s : loaded)
                got.push_back(s->value());
        });
        service()->waitForCompletions();
        EXPECT_EQ(got, c.values);
    }
}

// The first report fails because nobody is signed in; the second fails because of a scripted
// ReportScore error. Neither may leave anything in the report log or the store.
TEST_F(GameServiceTest, ReportsWhileSignedOutOrScriptedToFailStoreNothing) {
    std::atomic<bool> failed{false};
    auto score = make<Score>("level.1");
    score->setValue(10);
    score->reportScoreWithCompletionHandler([&](Error* e) { failed = e != nullptr; });
    service()->waitForCompletions();
    EXPECT_TRUE(failed);

    signIn();
    service()->setError(GameServiceOperation::ReportScore, Error::make("GameServiceError", 3, "offline"));
    failed = false;
    score->reportScoreWithCompletionHandler([&](Error* e) { failed = e != nullptr; });
    service()->waitForCompletions();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(service()->scoreReports().empty());
    EXPECT_TRUE(service()->storedScores("level.1").empty());
}

TEST_F(GameServiceTest, AchievementsReportLoadAndReset) {
    signIn();
    auto a = make<Achievement>("first.jump");
    a->setPercentComplete(40);
    a->reportAchievementWithCompletionHandler(nullptr);
    service()->waitForCompletions();

    std::vector<std::pair<std::string, double>> loaded;
    // Reloads the stored achievements into loaded, replacing what an earlier call put there.
    auto load = [&] {
        loaded.clear();
        Achievement::loadAchievementsWithCompletionHandler(
            [&](const std::vector<Ref<Achievement>>& list, Error*) {
                for (auto& x : list)
                    loaded.emplace_back(x->identifier(), x->percentComplete());
            });
        service()->waitForCompletions();
    };
    load();
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, double>>{{"first.jump", 40}}));

    std::atomic<bool> resetFailed{true};
    Achievement::resetAchievementsWithCompletionHandler([&](Error* e) { resetFailed = e != nullptr; });
    service()->waitForCompletions();
    EXPECT_FALSE(resetFailed);
    load();
    // The reset empties the stored achievements, but achievementReports still holds the one report
    // made before it.
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(service()->achievementReports().size(), 1u);
}

TEST_F(GameServiceTest, PlayersAreFoundByIdentifier) {
    service()->setPlayers({{"G:1", "Ann"}, {"G:2", "Bob"}});
    struct Case {
        std::vector<std::string> asked;
        std::vector<std::string> aliases;
    } cases[] = {{{"G:2"}, {"Bob"}}, {{"G:9"}, {}}, {{"G:1", "G:2"}, {"Ann", "Bob"}}};
    for (auto& c : cases) {
        std::vector<std::string> got;
        LocalPlayer::loadPlayersForIdentifiers(c.asked, [&](const std::vector<Ref<Player>>& players, Error*) {
            for (auto& p : players)
                got.push_back(p->alias());
        });
        service()->waitForCompletions();
        EXPECT_EQ(got, c.aliases);
    }
}

TEST_F(GameServiceTest, AnUnreadableStoreReadsAsEmptyAndIsReplacedWhole) {
    ASSERT_TRUE(createDirectory(Sandbox::library()));
    // A truncated property list serves as a store that cannot be parsed.
    ASSERT_TRUE(writeFileAtomically(service()->path(), std::string_view("<plist><dict><key>scores")));
    signIn();
    LogCapture log;
    // Reading the broken store logs a warning and acts as if it were empty.
    EXPECT_TRUE(service()->storedScores("level.1").empty());
    EXPECT_TRUE(log.contains("GameService: ignoring unreadable store"));
    // The next report writes a whole new store, so the score reads back under the local player's
    // ID.
    report("level.1", 42);
    EXPECT_EQ(service()->storedScores("level.1"),
              (std::vector<std::pair<std::string, int64_t>>{{LocalPlayer::localPlayer()->playerID(), 42}}));
}

TEST_F(GameServiceTest, TheLeaderboardScreenShowsStoredScoresAndDoneTellsItsDelegate) {
    signIn();
    report("level.1", 1200);
    // An empty category stores 9 on the default board, which the fallback controller shows at the
    // end of the test.
    report("", 9);
    auto done = make<Done>();
    auto controller = make<LeaderboardViewController>();
    controller->setCategory("level.1");
    controller->setLeaderboardDelegate(done.get());
    // Rows are formatted as rank, alias and value, and the local player's alias shows as "Me".
    EXPECT_EQ(controller->rows(), (std::vector<std::string>{"1. Me  1200"}));
    Ref<Image> frame = Renderer::renderView(controller->view());
    ASSERT_NE(frame, nullptr);
    fixtures::saveRender(frame.get(), "leaderboard");
    // The screen's dark blue fills the corner; the row's white text lies on its line.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(frame.get(), 2, 300), {41, 51, 71, 255}, 8));
    bool text = false;
    for (int x = 40; x < 200 && !text; ++x)
        for (int y = 52; y < 72 && !text; ++y)
            text = fixtures::pixelAt(frame.get(), x, y).r > 200;
    EXPECT_TRUE(text);
    // Tag 1 is the Done button; pressing it must tell the delegate exactly once, passing this
    // controller.
    auto* button = dynamic_cast<Button*>(controller->view()->viewWithTag(1));
    ASSERT_NE(button, nullptr);
    button->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(done->finished, (std::vector<LeaderboardViewController*>{controller.get()}));

    auto fallback = make<LeaderboardViewController>();
    EXPECT_EQ(fallback->rows(), (std::vector<std::string>{"1. Me  9"}));
}

// Builds the array of {category, title} dictionaries that the info dictionary uses to declare
// leaderboards.
Value declaredBoards(std::initializer_list<std::pair<const char*, const char*>> boards) {
    Value list = Value::array();
    for (const auto& [category, title] : boards)
        list.append(Value(Value::Dictionary{{"category", category}, {"title", title}}));
    return list;
}

// An unnamed board is the one the application declares as default (or its first); the screen shows it
// with the player's latest scores and steps round every board, the undeclared ones with scores included.
TEST_F(GameServiceTest, AnUnnamedBoardIsTheDeclaredDefaultAndTheScreenStepsToTheOthers) {
    struct Case {
        Value info;
        std::string expectedDefault;
    } cases[] = {
        {Value(Value::Dictionary{{"GameServiceLeaderboards",
                                  declaredBoards({{"park.one", "Park One"}, {"park.two", "Park Two"}})}}),
         "park.one"},
        {Value(Value::Dictionary{{"GameServiceLeaderboards",
                                  declaredBoards({{"park.one", "Park One"}, {"park.two", "Park Two"}})},
                                 {"GameServiceDefaultLeaderboard", "park.two"}}),
         "park.two"},
        {Value::dictionary(), GameService::kDefaultCategory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedDefault);
        // Each case gets its own sandbox and info dictionary. clean() runs after the sandbox is in
        // place, so the reset and the removed store belong to this case.
        fixtures::TempSandbox sandbox;
        sandbox.setInfoDictionary(c.info);
        clean();
        signIn();
        EXPECT_EQ(service()->defaultCategory(), c.expectedDefault);
        // The 12 and the 9 go to the default board, where only the best, 12, is stored. park.loose
        // is not declared, but once it holds a score it joins the board list last.
        report("", 12);
        report("", 9);
        report("park.loose", 3);
        EXPECT_EQ(service()->storedScores(c.expectedDefault),
                  (std::vector<std::pair<std::string, int64_t>>{{"G:local", 12}}));

        auto controller = make<LeaderboardViewController>();
        ASSERT_NE(controller->view(), nullptr);
        EXPECT_EQ(controller->shownCategory(), c.expectedDefault);
        EXPECT_EQ(controller->rows(), (std::vector<std::string>{"1. Me  12"}));
        // latestScores lists every run on the board, including the 9 that was below the best, with
        // the latest first.
        EXPECT_EQ(controller->latestScores(), (std::vector<int64_t>{9, 12})) << "both runs, latest first";
        bool latestShown = false;
        for (const Ref<View>& view : controller->view()->subviews())
            if (auto* label = dynamic_cast<Label*>(view.get()))
                latestShown = latestShown || label->text() == "Your latest scores: 9, 12";
        EXPECT_TRUE(latestShown);

        // Every board once round, in the service's order, the board with scores but no declaration last.
        std::vector<LeaderboardInfo> boards = service()->leaderboards();
        ASSERT_GE(boards.size(), 2u);
        EXPECT_EQ(boards.back(), (LeaderboardInfo{"park.loose", "park.loose"}));
        auto* next =
            dynamic_cast<Button*>(controller->view()->viewWithTag(LeaderboardViewController::kNextTag));
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(next->isHidden());
        std::vector<std::string> seen{controller->shownCategory()};
        // Pressing Next boards.size() times must visit every board and come back to the first, so
        // seen holds one entry more than boards. The three-iterator is_permutation then compares
        // only the first boards.size() entries of seen.
        for (std::size_t i = 0; i < boards.size(); ++i) {
            auto* button =
                dynamic_cast<Button*>(controller->view()->viewWithTag(LeaderboardViewController::kNextTag));
            ASSERT_NE(button, nullptr);
            button->sendActionsForControlEvents(ControlEventTouchUpInside);
            seen.push_back(controller->shownCategory());
        }
        EXPECT_EQ(seen.front(), seen.back()) << "it wraps round";
        std::vector<std::string> all;
        for (const LeaderboardInfo& board : boards)
            all.push_back(board.category);
        EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), seen.begin()));
        // One step back from the wrapped start reaches the last board in the cycle, seen[size −
        // 2].
        controller->showPrevious(nullptr);
        EXPECT_EQ(controller->shownCategory(), seen[seen.size() - 2]);
        // From park.one, the step back reached park.loose; two Next presses go to park.one and
        // then park.two, whose declared title is shown with no rows.
        if (c.expectedDefault == "park.one") {
            controller->showNext(nullptr);
            controller->showNext(nullptr);
            EXPECT_EQ(controller->title(), "Park Two");
            EXPECT_EQ(controller->rows(), (std::vector<std::string>{})) << "nothing was reported there";
        }
        clean();
    }
}

} // namespace game_service_test
