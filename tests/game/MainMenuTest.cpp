// The menu screens together: a player's way from launch to a run by touches only, every handler's next
// screen and button sound, the high-scores button with and without Game Center, and the music.
#include <functional>

#include <gtest/gtest.h>

#include "engine/CCMenu.h"
#include "game/CCScrollLayer.h"
#include "game/HowToMenu.h"
#include "game/LevelMenu.h"
#include "game/MainMenu.h"
#include "game/OptionsMenu.h"
#include "game/TamblewickFakeScene.h"
#include "platform/foundation/Log.h"
#include "tests/game/MenuTesting.h"

namespace main_menu_test {

// Stands in for Game Center: it reports itself available, counts authentications and leaderboard
// shows, and hands its one leaderboard controller to the delegate on show and takes it back on
// finish.
struct FakeGameCenter : game::QuibGameCenterManager {
    platform::Weak<platform::Object> delegate;
    game::QuibGameCenterManagerDelegate* delegateInterface = nullptr;
    platform::Ref<platform::ViewController> leaderboard = platform::make<platform::ViewController>();
    int authentications = 0, shows = 0;
    bool available() const override { return true; }
    void authenticateLocalUser() override { ++authentications; }
    void setDelegate(game::QuibGameCenterManagerDelegate* d) override {
        delegateInterface = d;
        // A weak reference is held through the Object base. If the delegate is not an Object, or
        // has since gone away, the calls below are skipped.
        delegate = dynamic_cast<platform::Object*>(d);
    }
    void showLeaderboardWithCategory(const std::string* category) override {
        // The main menu asks for the default leaderboard, with no category.
        EXPECT_EQ(category, nullptr);
        ++shows;
        if (delegate) delegateInterface->pushLeaderboard(leaderboard.get());
    }
    void finish() {
        if (delegate) delegateInterface->popLeaderboard(leaderboard.get());
    }
};

class MainMenuTest : public test::MenuFixture {};

TEST_F(MainMenuTest, APlayerTouchesTheirWayFromLaunchToARunOfLevelThree) {
    platform::LogCapture log;
    launch();
    ASSERT_TRUE(screen<MainMenu>());
    // The menu music starts at launch.
    EXPECT_EQ(sounds->music, (std::vector<std::string>{"play song1.mp3"}));

    // The play button is the first of the row of five at y = 65.
    CCMenu* row = nullptr;
    // The last CCMenu child of the main menu is taken as the button row.
    for (unsigned i = 0; i < screen<MainMenu>()->children()->count(); ++i)
        if (auto* menu = dynamic_cast<CCMenu*>(screen<MainMenu>()->children()->objectAtIndex(i))) row = menu;
    ASSERT_TRUE(row);
    auto* play = static_cast<CCNode*>(row->children()->objectAtIndex(0));
    // A button's screen x is the row's position plus the button's offset inside the row.
    tapGL(CGPoint{row->position().x + play->position().x, 65});
    EXPECT_EQ(sounds->buttonSounds(), 1);
    // afterFade lets the transition finish, so screen<T>() finds the new scene.
    afterFade();
    ChooseLevelMenuu* choice = screen<ChooseLevelMenuu>();
    ASSERT_TRUE(choice);
    EXPECT_EQ(sounds->music, (std::vector<std::string>{"play song1.mp3"})) << "the menu's music goes on";

    // A 250 point leftward drag; refreshes(30) lets the scroll layer settle on its page before it
    // is checked.
    dragGL(CGPoint{400, 250}, CGPoint{150, 250});
    refreshes(30);
    EXPECT_EQ(choice->scrollLayer()->currentScreen(), 2);
    EXPECT_FLOAT_EQ(choice->scrollLayer()->position().x, -250);

    tapGL(CGPoint{190, 150}); // level 3, on page 2
    EXPECT_EQ(sounds->buttonSounds(), 2);
    EXPECT_EQ(ChooseLevelMenuu::getLevel(), 3);
    // Choosing a level stops the menu music.
    EXPECT_EQ(sounds->music.back(), "stop");
    afterFade();
    ASSERT_TRUE(screen<LevelMenu>());

    // The start button sits 74 points in from the right edge at y 50 of the 480 wide screen.
    tapGL(CGPoint{480 - 74, 50});
    EXPECT_EQ(sounds->buttonSounds(), 3);
    afterFade();
    ASSERT_TRUE(screen<GameScene>());
    EXPECT_EQ(GameScene::instance(), screen<GameScene>());
    EXPECT_EQ(ChooseLevelMenuu::getLevel(), 3);
    // The game scene must run unpaused once it is entered.
    EXPECT_FALSE(director->isPaused());
}

// Pointer to a screen's handler that takes the sender object.
template <class T> using Handler = void (T::*)(platform::Object*);

// from builds the starting scene, press calls a handler on that scene's layer, arrived tests which
// screen runs after the fade, and sound says whether exactly one button sound is expected.
struct HandlerCase {
    const char* name;
    std::function<platform::Ref<CCScene>()> from;
    std::function<void(CCNode*)> press;
    std::function<bool(test::MenuFixture*)> arrived;
    bool sound;
};

template <class T> std::function<void(CCNode*)> press(Handler<T> handler) {
    // The handler is called with a null sender, as no menu item is involved.
    return [handler](CCNode* layer) { (static_cast<T*>(layer)->*handler)(nullptr); };
}

class MainMenuHandlerTest : public test::MenuFixture {
public:
    template <class T> static std::function<bool(test::MenuFixture*)> at() {
        // The fixture is cast back to this class to reach screen<T>().
        return
            [](test::MenuFixture* f) { return static_cast<MainMenuHandlerTest*>(f)->screen<T>() != nullptr; };
    }
    CCNode* layer() const {
        // The running scene's first child is taken as the screen's layer that owns the handlers.
        return static_cast<CCNode*>(director->runningScene()->children()->objectAtIndex(0));
    }
};

TEST_F(MainMenuHandlerTest, EachHandlerLeadsToItsScreenWithOrWithoutTheButtonSound) {
    const HandlerCase cases[] = {
        {"play", MainMenu::scene, press(&MainMenu::onPlay), at<ChooseLevelMenuu>(), true},
        {"how-to", MainMenu::scene, press(&MainMenu::onHowTo), at<HowToMenu>(), true},
        {"options", MainMenu::scene, press(&MainMenu::onOptions), at<OptionsMenu>(), true},
        {"high scores", MainMenu::scene, press(&MainMenu::onHighScores), at<MainMenu>(), false},
        {"blank", MainMenu::scene, press(&MainMenu::onSpace), at<MainMenu>(), false},
        {"brand", MainMenu::scene, press(&MainMenu::onOrvo), at<TamblewickFakeScene>(), true},
        {"level 1", ChooseLevelMenuu::scene, press(&ChooseLevelMenuu::onLevel1), at<LevelMenu>(), true},
        {"level 5", ChooseLevelMenuu::scene, press(&ChooseLevelMenuu::onLevel5), at<LevelMenu>(), true},
        {"choice back", ChooseLevelMenuu::scene, press(&ChooseLevelMenuu::onBack), at<MainMenu>(), true},
        {"start", LevelMenu::scene, press(&LevelMenu::onStart), at<GameScene>(), true},
        {"level back", LevelMenu::scene, press(&LevelMenu::onBack), at<ChooseLevelMenuu>(), true},
        {"how-to back", HowToMenu::scene, press(&HowToMenu::onBack), at<MainMenu>(), true},
        {"save", OptionsMenu::scene, press(&OptionsMenu::onSave), at<MainMenu>(), true},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.from());
        // Cleared per case, so each case counts only its own press's sound.
        sounds->effects.clear();
        c.press(layer());
        afterFade();
        EXPECT_TRUE(c.arrived(this));
        EXPECT_EQ(sounds->buttonSounds(), c.sound ? 1 : 0);
    }
}

TEST_F(MainMenuHandlerTest, ALevelButtonSetsItsLevelAndStopsTheMusic) {
    show(ChooseLevelMenuu::scene());
    // Cleared so that the only music request left is the one the level button makes.
    sounds->music.clear();
    static_cast<ChooseLevelMenuu*>(layer())->onLevel4(nullptr);
    EXPECT_EQ(ChooseLevelMenuu::getLevel(), 4);
    EXPECT_EQ(sounds->music, (std::vector<std::string>{"stop"}));
}

TEST_F(MainMenuHandlerTest, TheLevelChoiceRestartsTheMenuMusicOnlyWhenItIsStopped) {
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "playing" : "stopped");
        // The fake's playing flag stands for music already running when the level choice appears.
        sounds->playing = playing;
        sounds->music.clear();
        show(ChooseLevelMenuu::scene());
        EXPECT_EQ(sounds->music,
                  playing ? std::vector<std::string>{} : std::vector<std::string>{"play song1.mp3"});
    }
}

TEST_F(MainMenuTest, WithoutGameCenterTheSecondSlotIsASilentBlankAndNothingIsClaimed) {
    platform::LogCapture log;
    launch();
    // With no Game Center installed, launch logs that it is missing.
    EXPECT_TRUE(log.contains("Game Center not available"));
    MainMenu* menu = screen<MainMenu>();
    ASSERT_TRUE(menu);
    CCMenu* row = nullptr;
    for (unsigned i = 0; i < menu->children()->count(); ++i)
        if (auto* m = dynamic_cast<CCMenu*>(menu->children()->objectAtIndex(i))) row = m;
    ASSERT_TRUE(row);
    // The row must have five entries; the second one is the blank.
    ASSERT_EQ(row->children()->count(), 5u);
    auto* blank = static_cast<CCNode*>(row->children()->objectAtIndex(1));
    sounds->effects.clear();
    tapGL(CGPoint{row->position().x + blank->position().x, 65});
    afterFade();
    EXPECT_TRUE(screen<MainMenu>());
    EXPECT_EQ(sounds->buttonSounds(), 0);
    // No modal controller means no leaderboard was put up.
    EXPECT_EQ(app->controller()->modalViewController(), nullptr);
}

TEST_F(MainMenuTest, HighScoresShowTheLeaderboardOnTheRootControllerUntilGameCenterPopsIt) {
    auto gameCenter = platform::make<FakeGameCenter>();
    // Installed before launch, so the main menu authenticates once and registers as the delegate.
    game::QuibGameCenterManager::install(gameCenter);
    launch();
    EXPECT_EQ(gameCenter->authentications, 1);
    MainMenu* menu = screen<MainMenu>();
    ASSERT_TRUE(menu);
    sounds->effects.clear();
    // Called directly; it plays no button sound, and the fake pushes its leaderboard as the root
    // controller's modal.
    menu->onHighScores(nullptr);
    EXPECT_EQ(gameCenter->shows, 1);
    EXPECT_EQ(sounds->buttonSounds(), 0);
    EXPECT_EQ(app->controller()->modalViewController(), gameCenter->leaderboard.get());
    gameCenter->finish();
    // Frames are allowed for the dismissal after finish() asks the delegate to pop the
    // leaderboard.
    refreshes(30);
    EXPECT_EQ(app->controller()->modalViewController(), nullptr);
    EXPECT_TRUE(screen<MainMenu>());
}

TEST_F(MainMenuTest, AbsentVolumeKeysGiveTheirDefaults) {
    // With no stored keys, music defaults to 0.75 and effects to 1.0.
    MainMenu::configureAudioVolume();
    EXPECT_FLOAT_EQ(sounds->musicVolume, 0.75f);
    EXPECT_FLOAT_EQ(sounds->fxVolume, 1.0f);
    platform::UserDefaults::standardUserDefaults()->setFloat(0.25f, "kMusicVolume");
    platform::UserDefaults::standardUserDefaults()->setFloat(0.0f, "kEffectsVolume");
    MainMenu::configureAudioVolume();
    EXPECT_FLOAT_EQ(sounds->musicVolume, 0.25f);
    // A stored value is read back even when it is 0, rather than being replaced by the default.
    EXPECT_FLOAT_EQ(sounds->fxVolume, 0.0f) << "a stored 0 is not an absent key";
}

// Every screen at both sizes: its picture fills the frame (no black corner or middle).
TEST_F(MainMenuHandlerTest, EveryScreenDrawsItsPictureAtBothSizes) {
    struct Screen {
        const char* name;
        std::function<platform::Ref<CCScene>()> make;
    } screens[] = {
        {"main", MainMenu::scene},   {"choice", ChooseLevelMenuu::scene}, {"level", LevelMenu::scene},
        {"howto", HowToMenu::scene}, {"options", OptionsMenu::scene},
    };
    for (float scale : {1.0f, 2.0f}) {
        // The scale is set before each scene is built, so the layout and the picture follow the
        // screen size.
        useScale(scale);
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(scale));
            show(s.make());
            platform::PixelBuffer frame = pixels();
            ASSERT_EQ(frame.width, int(480 * scale));
            // Samples near two opposite corners and the centre, in 480 by 320 units that are then
            // multiplied by the scale; a channel sum above 60 rejects a black pixel.
            for (auto [x, y] : {std::pair{5, 5}, std::pair{240, 160}, std::pair{475, 315}}) {
                platform::PixelBuffer::RGBA p = frame.at(int(x * scale), int(y * scale));
                EXPECT_GT(p.r + p.g + p.b, 60) << x << "," << y;
            }
            // Frames at scale 2 are saved with an @2x suffix, so the two sizes do not overwrite
            // each other.
            saveFrame(std::string(s.name) + (scale == 2 ? "@2x" : ""));
        }
    }
}

} // namespace main_menu_test
