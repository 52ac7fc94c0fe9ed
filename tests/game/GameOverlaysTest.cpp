// The pause and game-over overlays: their buttons and where they lead, the result texts, the statistics
// saved when the game-over overlay is made or the run is left by the pause overlay's menu button, and the
// shares and the leaderboard through fake services.
#include <gtest/gtest.h>

#include "ClassesUIKit/CJSONDeserializer.h"
#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCMenu.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/GameOverScene.h"
#include "game/GameUI.h"
#include "game/Leaderboards.h"
#include "game/LevelMenu.h"
#include "game/MainMenu.h"
#include "game/PauseScene.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/game/MenuTesting.h"

namespace game_overlays_test {

struct FakeConfiguration : game::QuibConfiguration {
    platform::Value group = platform::Value::dictionary();
    // Requests in call order; tests check only the last one.
    std::vector<std::string> asked;
    platform::Value readPlist(const std::string& file, const std::string* name) override {
        asked.push_back(file + "/" + (name ? *name : "-"));
        return group;
    }
};

struct FakeShare : game::QuibShareManager {
    std::vector<std::string> tweets, attachments;
    int twitterShares = 0, facebookShares = 0;
    game::QuibShareManagerDelegate* delegate = nullptr;
    void setDelegate(game::QuibShareManagerDelegate* d) override { delegate = d; }
    void setTwitterMessage(const std::optional<std::string>& m) override {
        // An empty optional is logged as "-", so a test can tell a missing message from one with
        // text.
        tweets.push_back(m.value_or("-"));
    }
    void setFacebookAttachment(const std::string& a) override { attachments.push_back(a); }
    void shareViaTwitter() override { ++twitterShares; }
    void shareViaFacebook() override { ++facebookShares; }
};

struct FakeGameCenter : game::QuibGameCenterManager {
    bool signedIn = true;
    std::vector<std::string> shown;
    std::vector<std::pair<int64_t, std::string>> reports;
    game::QuibGameCenterManagerDelegate* delegate = nullptr;
    bool available() const override { return true; }
    bool localPlayerAuthenticated() const override { return signedIn; }
    void setDelegate(game::QuibGameCenterManagerDelegate* d) override { delegate = d; }
    void reportScore(int64_t score, const std::string& category) override {
        reports.emplace_back(score, category);
    }
    void showLeaderboardWithCategory(const std::string* category) override {
        // A null category is logged as "-".
        shown.push_back(category ? *category : "-");
    }
};

class GameOverlaysTest : public test::MenuFixture {
public:
    using MenuFixture::screen;

protected:
    // Sets the HUD score to exactly score by resetting it and then raising it once per point; a
    // score of 0 only resets it.
    static void setScore(unsigned score) {
        GameHUD::resetScore();
        for (unsigned i = 0; i < score; ++i)
            GameHUD::increaseScore();
    }
    static GameOverScene* gameOver(CCScene* holder) {
        // The overlay layer is expected as the holder scene's first child; a null holder gives
        // null.
        return holder ? dynamic_cast<GameOverScene*>(holder->children()->objectAtIndex(0)) : nullptr;
    }
    // Collects the text of every bitmap-font label directly under the layer, in child order, so
    // tests can compare what the overlay shows.
    static std::vector<std::string> labels(CCNode* layer) {
        std::vector<std::string> texts;
        for (CCNode* child : layer->children()->as<CCNode>())
            if (auto* label = dynamic_cast<CCBitmapFontAtlas*>(child)) texts.push_back(label->string());
        return texts;
    }
    // Pauses the running play scene and answers its pause overlay.
    static PauseScene* pause(GameScene* scene) {
        scene->ui()->onPauseButton(nullptr);
        // The pause overlay's holder is the first CCScene child of the UI layer; null means no
        // overlay was added.
        for (CCNode* child : scene->ui()->children()->as<CCNode>())
            if (auto* holder = dynamic_cast<CCScene*>(child))
                return dynamic_cast<PauseScene*>(holder->children()->objectAtIndex(0));
        return nullptr;
    }
    // Positions of the layer's direct CCMenu children in child order; their count tells which
    // buttons exist.
    static std::vector<CGPoint> menus(CCNode* layer) {
        std::vector<CGPoint> at;
        for (CCNode* child : layer->children()->as<CCNode>())
            if (dynamic_cast<CCMenu*>(child)) at.push_back(child->position());
        return at;
    }
};

// Only score 0 gets the other heading and body; 1 uses the same "loads" wording as 7.
TEST_F(GameOverlaysTest, TheResultTextsHaveNoSingularForm) {
    launch();
    const struct {
        unsigned score;
        const char *heading, *body;
    } cases[] = {{0, "Uh oh, 0 loads!", "You're a potty pooper!"},
                 {1, "Yowza 1 loads!", "You're a potty champion!"},
                 {7, "Yowza 7 loads!", "You're a potty champion!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        setScore(c.score);
        // The overlay is built after setScore, so it reads the case's score.
        platform::Ref<CCScene> holder = GameOverScene::scene();
        GameOverScene* overlay = gameOver(holder.get());
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->headingText(), c.heading);
        EXPECT_EQ(overlay->bodyText(), c.body);
        // The two texts are expected to be the only bitmap-font labels, heading first.
        EXPECT_EQ(labels(overlay), (std::vector<std::string>{c.heading, c.body}));
    }
}

TEST_F(GameOverlaysTest, MakingTheOverlaySavesTheLevelsStatisticsOnce) {
    launch();
    // The level is chosen before the overlay is made, so the saved statistics belong to level 1.
    ChooseLevelMenuu::setLevel(1);
    setScore(3);
    platform::Ref<CCScene> holder = GameOverScene::scene();
    // Making the overlay is the only step that can have written the scores file here.
    std::optional<platform::Bytes> data = platform::readFile(GameHUD::getScoresFile());
    ASSERT_TRUE(data);
    platform::KeyedUnarchiver archive;
    ASSERT_TRUE(archive.initForReadingWithData(*data));
    // One run of score 3 gives best score 3, one run and 3 loads.
    EXPECT_EQ(archive.decodeInt("bestScore"), 3);
    EXPECT_EQ(archive.decodeInt("runsPlayed"), 1);
    EXPECT_EQ(archive.decodeInt("loadsCompleted"), 3);
    // Deleting the file lets the next build show whether it writes again.
    ASSERT_TRUE(platform::removeItem(GameHUD::getScoresFile()));
    holder = GameOverScene::scene(); // nothing changed since: nothing written
    EXPECT_FALSE(platform::fileExists(GameHUD::getScoresFile()));
}

// Without a Game Center manager four menus are expected; with one, a fifth menu is added last.
TEST_F(GameOverlaysTest, TheHighScoresButtonExistsOnlyWithGameCenterAndShowsTheReportedBoard) {
    launch();
    ChooseLevelMenuu::setLevel(3);
    platform::Ref<CCScene> holder = GameOverScene::scene();
    EXPECT_EQ(menus(gameOver(holder.get())),
              (std::vector<CGPoint>{{359, 208}, {321, 99}, {153, 111}, {147, 75}}));

    auto gameCenter = platform::make<FakeGameCenter>();
    // The manager is installed before the holder is rebuilt, so the new overlay sees it.
    game::QuibGameCenterManager::install(gameCenter);
    holder = GameOverScene::scene();
    GameOverScene* overlay = gameOver(holder.get());
    EXPECT_EQ(menus(overlay).size(), 5u);
    EXPECT_EQ(menus(overlay).back(), CGPointMake(119, 240));
    // Clearing the effects leaves only the sounds made by the press.
    sounds->effects.clear();
    // Expected to show level 3's board, to make the overlay the manager's delegate, and to play no
    // button sound.
    overlay->onHighScores(nullptr);
    EXPECT_EQ(gameCenter->shown, std::vector<std::string>{game::leaderboardCategory(3)});
    EXPECT_EQ(gameCenter->delegate, static_cast<game::QuibGameCenterManagerDelegate*>(overlay));
    EXPECT_EQ(sounds->buttonSounds(), 0);

    auto leaderboard = platform::make<platform::ViewController>();
    // The overlay presents the given controller modally on the app's controller.
    overlay->pushLeaderboard(leaderboard.get());
    EXPECT_EQ(app->controller()->modalViewController(), leaderboard.get());
    overlay->popLeaderboard(leaderboard.get());
    // The modal controller is checked only after 30 refreshes, which leaves time for a dismissal
    // that spans frames.
    refreshes(30);
    EXPECT_EQ(app->controller()->modalViewController(), nullptr);
}

TEST_F(GameOverlaysTest, ASuccessfulSignInReportsTheRunsScoreOnceAndAFailedOneNothing) {
    launch();
    auto gameCenter = platform::make<FakeGameCenter>();
    game::QuibGameCenterManager::install(gameCenter);
    platform::Ref<CCScene> holder = GameOverScene::scene(); // score 0, nothing changed: nothing reported
    // Drops anything reported while the overlay was made, so only the sign-in results count.
    gameCenter->reports.clear();
    // The score is raised after the overlay exists, so the report must use the score at sign-in
    // time (2), not the score at creation (0).
    setScore(2);
    // A non-null object stands for a failed sign-in and a null one for a successful sign-in.
    auto error = platform::make<platform::Object>();
    gameOver(holder.get())->processGameCenterAuth(error.get());
    EXPECT_TRUE(gameCenter->reports.empty());
    gameOver(holder.get())->processGameCenterAuth(nullptr);
    ASSERT_EQ(gameCenter->reports.size(), 1u);
    // Reported under level 1's category, although this test chooses no level.
    EXPECT_EQ(gameCenter->reports[0], std::make_pair(int64_t(2), game::leaderboardCategory(1)));
}

TEST_F(GameOverlaysTest, TheTweetCarriesTheScoreWhereverTheTextAsksForIt) {
    launch();
    auto configuration = platform::make<FakeConfiguration>();
    auto share = platform::make<FakeShare>();
    game::QuibConfiguration::install(configuration);
    game::QuibShareManager::install(share);
    // Score 4 is what %SCORE% is expected to become.
    setScore(4);
    platform::Ref<CCScene> holder = GameOverScene::scene();
    const struct {
        const char *text, *sent;
    } cases[] = {{"Play Park Dash!", "Play Park Dash!"},
                 {"I scored %SCORE% loads", "I scored 4 loads"},
                 {"%SCORE% and %SCORE%", "4 and 4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The fake returns this edited dictionary on each read, so each press sees the case's
        // text.
        configuration->group.set("TwitterTweet", c.text);
        sounds->effects.clear();
        gameOver(holder.get())->onTwitter(nullptr);
        EXPECT_EQ(share->tweets.back(), c.sent);
        EXPECT_EQ(sounds->buttonSounds(), 1);
    }
    EXPECT_EQ(share->twitterShares, 3);
    // The share delegate is expected to be the app's controller, not the overlay.
    EXPECT_EQ(share->delegate, dynamic_cast<game::QuibShareManagerDelegate*>(app->controller()));
    // The texts come from the Vintaro_ShareScore group of AboutUs.plist.
    EXPECT_EQ(configuration->asked.back(), "AboutUs.plist/Vintaro_ShareScore");
}

TEST_F(GameOverlaysTest, TheFacebookAttachmentIsJSONInAFixedOrderWhateverTheTextsHold) {
    launch();
    auto configuration = platform::make<FakeConfiguration>();
    auto share = platform::make<FakeShare>();
    game::QuibConfiguration::install(configuration);
    game::QuibShareManager::install(share);
    // Quotes, a backslash and a newline in the texts check that the attachment escapes them as
    // JSON.
    configuration->group.set("FacebookTitle", "Park \"Dash\"");
    configuration->group.set("FacebookDescription", "I did %SCORE% loads \\o/ \"yay\"\n");
    configuration->group.set("FacebookiTuneStoreUrl", "https://store.example/park");
    configuration->group.set("FacebookAppIconUrl", "https://store.example/icon.png");
    setScore(5);
    platform::Ref<CCScene> holder = GameOverScene::scene();
    sounds->effects.clear();
    gameOver(holder.get())->onFacebook(nullptr);
    EXPECT_EQ(sounds->buttonSounds(), 1);
    ASSERT_EQ(share->facebookShares, 1);
    ASSERT_EQ(share->attachments.size(), 1u);

    // The attachment holds only the members, without outer braces, so braces are added before
    // parsing.
    std::string text = "{" + share->attachments[0] + "}";
    platform::Bytes bytes(text.begin(), text.end());
    std::optional<platform::Value> parsed = CJSONDeserializer::deserializer()->deserialize(&bytes, nullptr);
    ASSERT_TRUE(parsed) << text;
    const platform::Value& v = *parsed;
    // Keys are compared as an ordered list, so both the names and their order are fixed.
    EXPECT_EQ(v.asDictionary().keys(), (std::vector<std::string>{"name", "href", "description", "media"}));
    EXPECT_EQ(v["name"].stringValue(), "Park \"Dash\"");
    // %SCORE% becomes 5, and the quotes, backslash and newline come back unchanged once parsed.
    EXPECT_EQ(v["description"].stringValue(), "I did 5 loads \\o/ \"yay\"\n");
    EXPECT_EQ(v["href"].stringValue(), "https://store.example/park");
    ASSERT_EQ(v["media"].size(), 1u);
    const platform::Value& media = v["media"].at(0);
    EXPECT_EQ(media.asDictionary().keys(), (std::vector<std::string>{"type", "src", "href"}));
    EXPECT_EQ(media["type"].stringValue(), "image");
    EXPECT_EQ(media["src"].stringValue(), "https://store.example/icon.png");
    // The media link repeats the store URL.
    EXPECT_EQ(media["href"].stringValue(), "https://store.example/park");
}

TEST_F(GameOverlaysTest, WithTheDefaultServicesTheSharesSendNothingAndTheTextsAreEmpty) {
    launch();
    setScore(1);
    platform::Ref<CCScene> holder = GameOverScene::scene();
    sounds->effects.clear();
    gameOver(holder.get())->onTwitter(nullptr);
    gameOver(holder.get())->onFacebook(nullptr);
    // Each press still plays its button sound, even though nothing is sent.
    EXPECT_EQ(sounds->buttonSounds(), 2);
    EXPECT_EQ(GameOverScene::twitterMessage(1), std::nullopt) << "the share manager tweets its own text";
    // With no Game Center manager installed, there is no fifth menu.
    EXPECT_EQ(menus(gameOver(holder.get())).size(), 4u);
}

TEST_F(GameOverlaysTest, PlayAgainAndMenuFadeToTheirScreensWithTheButtonSound) {
    launch();
    const struct {
        const char* name;
        // Each case names its button by a member pointer, and checks where it arrived with a
        // captureless lambda that converts to a function pointer.
        void (GameOverScene::*press)(platform::Object*);
        bool (*arrived)(GameOverlaysTest*);
    } cases[] = {
        {"play again", &GameOverScene::onPlayAgain,
         [](GameOverlaysTest* t) { return t->screen<LevelMenu>() != nullptr; }},
        {"menu", &GameOverScene::onMenu,
         [](GameOverlaysTest* t) { return t->screen<MainMenu>() != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new play scene each case, since the previous case left it.
        show(GameScene::scene());
        // After the crash, 185 refreshes are expected to have added the game-over overlay's holder
        // under the play scene.
        screen<GameScene>()->onCrash();
        refreshes(185);
        GameOverScene* overlay = nullptr;
        for (CCNode* child : screen<GameScene>()->children()->as<CCNode>())
            if (auto* scene = dynamic_cast<CCScene*>(child)) overlay = gameOver(scene);
        ASSERT_TRUE(overlay);
        sounds->effects.clear();
        (overlay->*c.press)(nullptr);
        refreshes(1);
        // One refresh after the press, a transition scene is expected to be running.
        EXPECT_TRUE(dynamic_cast<CCTransitionScene*>(director->runningScene())) << "a fade";
        afterFade();
        EXPECT_TRUE(c.arrived(this));
        EXPECT_EQ(sounds->buttonSounds(), 1);
        // Leaving the run must clear the play scene's instance.
        EXPECT_EQ(GameScene::instance(), nullptr);
    }
}

TEST_F(GameOverlaysTest, ThePauseMenuButtonGoesStraightToTheMainMenuAndAsksForItsMusicAgain) {
    launch();
    show(GameScene::scene());
    GameScene* scene = screen<GameScene>();
    // Pausing is expected to pause the director as well.
    scene->ui()->onPauseButton(nullptr);
    ASSERT_TRUE(director->isPaused());
    PauseScene* overlay = nullptr;
    for (CCNode* child : scene->ui()->children()->as<CCNode>())
        if (auto* holder = dynamic_cast<CCScene*>(child))
            overlay = dynamic_cast<PauseScene*>(holder->children()->objectAtIndex(0));
    ASSERT_TRUE(overlay);
    sounds->music.clear();
    sounds->effects.clear();
    // The menu button resumes the director, plays the button sound and requests the main menu's
    // music at once.
    overlay->onMenu(nullptr);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(sounds->buttonSounds(), 1);
    EXPECT_EQ(sounds->music.front(), "play song1.mp3") << "the main menu starts its music itself";
    // The count is noted so that a later, second request can be detected.
    const size_t before = sounds->music.size();
    refreshes(1);
    EXPECT_TRUE(screen<MainMenu>()) << "no fade";
    EXPECT_EQ(GameScene::instance(), nullptr);
    refreshes(4); // 0.083 s
    EXPECT_EQ(sounds->music.size(), before);
    refreshes(2); // 0.117 s
    // Five frames after the press there is no new request, and seven frames after it there is, so
    // the repeat falls between the two checks.
    ASSERT_EQ(sounds->music.size(), before + 1);
    EXPECT_EQ(sounds->music.back(), "play song1.mp3");
    // After leaving, the app no longer counts as playing and has no pause delegate.
    EXPECT_FALSE(app->isPlaying());
    EXPECT_EQ(app->pauseDelegate(), nullptr);
}

TEST_F(GameOverlaysTest, LeavingARunByThePauseMenuSavesWhatTheLevelScreenShows) {
    launch();
    ChooseLevelMenuu::setLevel(2);
    // By the checks below, these are best score, runs and loads: a one-load run adds a run and a
    // load, and its score of 1 leaves best 4.
    GameTesting::loadStatistics(4, 2, 5);
    show(GameScene::scene());
    GameHUD::increaseScore(); // the level screen now counts this run: 3 runs, 6 loads
    PauseScene* overlay = pause(screen<GameScene>());
    ASSERT_TRUE(overlay);
    overlay->onMenu(nullptr);
    refreshes(1);
    ASSERT_TRUE(screen<MainMenu>());
    GameHUD::forceScoresReload(); // another level chosen and this one again: the file is read
    GameHUD::loadBestScore();
    EXPECT_EQ(GameHUD::runsPlayed(), 3u);
    EXPECT_EQ(GameHUD::loadsCompleted(), 6u);
    EXPECT_EQ(GameHUD::bestScore(), 4u);

    // Saved once: the program's end after it, or a run without a load left the same way, writes nothing.
    ASSERT_TRUE(platform::removeItem(GameHUD::getScoresFile()));
    // A second run with no load, left the same way.
    show(GameScene::scene());
    overlay = pause(screen<GameScene>());
    ASSERT_TRUE(overlay);
    overlay->onMenu(nullptr);
    refreshes(1);
    // Terminating the application must not write the file either.
    platform::Application::sharedApplication()->terminate();
    EXPECT_FALSE(platform::fileExists(GameHUD::getScoresFile()));
    EXPECT_EQ(GameHUD::runsPlayed(), 3u) << "a run without a load is not counted";
}

} // namespace game_overlays_test
