// The play scene of a level: its layers in z order, the music a second after it is built, touches routed
// to persons and ducks, the controls (pause, fast-forward) and the game-over overlay after a run's end.
#include <gtest/gtest.h>

#include "engine/CCIntervalAction.h"
#include "engine/CCMenu.h"
#include "engine/CCScheduler.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/Support/CGPointExtension.h"
#include "game/GameBackground.h"
#include "game/GameForeground.h"
#include "game/IncomingMarker.h"
#include "game/GameOverScene.h"
#include "game/GameUI.h"
#include "game/MovingObject.h"
#include "game/PauseScene.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Paths.h"
#include "tests/game/MenuTesting.h"

namespace game_play_test {

// A targeted handler served after the play scene: it sees only what the scene leaves unclaimed.
struct LaterHandler : platform::Object, CCTargetedTouchDelegate {
    // Counts every touch that reaches this handler, so a test can tell whether the play scene
    // swallowed a touch or let it through.
    int began = 0;
    bool ccTouchBegan(platform::Touch*, platform::Event*) override {
        ++began;
        // Returning false claims nothing, so this handler never hides a touch from delegates
        // served after it.
        return false;
    }
};

// Is false for a null node or any node that is not a sprite, so callers can pass a menu item's
// image without checking it first.
bool shows(CCNode* node, const char* frame) {
    auto* sprite = dynamic_cast<CCSprite*>(node);
    return sprite &&
           sprite->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame));
}

class GamePlayTest : public test::MenuFixture {
protected:
    void TearDown() override {
        // The dispatcher is told to drop the handler before the fixture goes, so it does not keep
        // a pointer to an object released with the fixture.
        CCTouchDispatcher::sharedDispatcher()->removeDelegate(later.get());
        MenuFixture::TearDown();
    }

    // Launches, then runs a play scene of `level` at once.
    GameScene* play(int level) {
        // Launches only on the first call, so a test can play several levels in turn on one
        // running app.
        if (!app) launch();
        // The level is set before the scene is built, because the scene reads it while it is being
        // built.
        ChooseLevelMenuu::setLevel(level);
        show(GameScene::scene());
        return screen<GameScene>();
    }
    template <class T> static std::vector<T*> childrenOf(CCNode* node) {
        std::vector<T*> found;
        // A null node or a node without children gives an empty list instead of failing.
        if (node && node->children())
            for (CCNode* child : node->children()->as<CCNode>())
                if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
    // The overlays of type T shown in their scene nodes under `parent`.
    template <class T> static std::vector<T*> overlays(CCNode* parent) {
        std::vector<T*> found;
        // Only overlays one scene level down count: each child scene of `parent` is searched, but
        // not what lies below that.
        for (CCScene* holder : childrenOf<CCScene>(parent))
            for (T* overlay : childrenOf<T>(holder))
                found.push_back(overlay);
        return found;
    }
    // The GL point of the `index`th item of the menu that holds an item with frame `frame` under `layer`.
    static CGPoint buttonAt(CCNode* layer, const char* frame) {
        for (CCMenu* menu : childrenOf<CCMenu>(layer))
            for (CCMenuItemSprite* item : childrenOf<CCMenuItemSprite>(menu))
                if (shows(item->normalImage(), frame))
                    return CGPointMake(menu->position().x + item->position().x,
                                       menu->position().y + item->position().y);
        // Records a failure but still returns the origin, so the test goes on and reports its
        // other checks too.
        ADD_FAILURE() << "no button " << frame;
        return CGPointZero;
    }

    // Created once for each test; each test that needs it registers it with the dispatcher.
    platform::Ref<LaterHandler> later = platform::make<LaterHandler>();
};

TEST_F(GamePlayTest, TheLayersStandInTheirZOrderWithTheBridgeOnlyOnLevelFour) {
    // Levels 1 to 5 are played in turn in one app; the trace names the level in any failure.
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        GameScene* scene = play(level);
        ASSERT_TRUE(scene);
        std::vector<int> zs;
        for (CCNode* child : scene->children()->as<CCNode>())
            zs.push_back(child->zOrder());
        // The children come back sorted by z order. Level 4 gets an extra child at z 3 in third
        // place, giving 0, 2, 3, 5, 6, 7, 8, 9, 10, 50.
        std::vector<int> expected = {0, 2, 5, 6, 7, 8, 9, 10, 50};
        if (level == 4) expected.insert(expected.begin() + 2, 3);
        EXPECT_EQ(zs, expected);
        EXPECT_EQ(scene->background()->zOrder(), 0);
        EXPECT_EQ(scene->foreground()->zOrder(), 9);
        EXPECT_EQ(scene->gameObjects()->marker()->parent(), scene);
        if (level == 4) {
            // Index 2 holds the z 3 child, and only level 4 has it.
            auto* bridge = static_cast<CCNode*>(scene->children()->objectAtIndex(2));
            EXPECT_TRUE(shows(bridge, "2041_bridge.png"));
            EXPECT_EQ(bridge->position(), CGPointMake(240, 150));
        }
        EXPECT_TRUE(app->isPlaying());
        EXPECT_EQ(app->pauseDelegate(), static_cast<PauseDelegateProtocol*>(scene));
        // 150 refreshes let the first persons walk on screen before the frame is saved.
        refreshes(150); // persons walk in
        saveFrame("level" + std::to_string(level));
    }
}

TEST_F(GamePlayTest, TheFastForwardButtonSitsBottomLeftOnLevelOneAndTopLeftElsewhere) {
    const struct {
        int level;
        CGPoint backdrop, menu;
    } cases[] = {{1, {19, 6}, {18, 14}}, {2, {19, 311}, {18, 305}}, {5, {19, 311}, {18, 305}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GameUI* ui = play(c.level)->ui();
        ASSERT_TRUE(ui);
        std::vector<CCSprite*> sprites = childrenOf<CCSprite>(ui);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_TRUE(shows(sprites[0], "2032_ffbtn_bkgrd.png"));
        EXPECT_EQ(sprites[0]->position(), c.backdrop);
        EXPECT_EQ(ui->getChildByTag(GameUI::kSpeedMenuTag)->position(), c.menu);
        // The pause button stays 21 points in from the right edge and 15 down from the top on
        // every level.
        EXPECT_EQ(buttonAt(ui, "2032_UI_pausebtn.png"), CGPointMake(480 - 21, 320 - 15));
    }
}

TEST_F(GamePlayTest, TheLevelMusicStartsOneSecondAfterTheSceneIsBuilt) {
    launch();
    ChooseLevelMenuu::setLevel(2);
    // Cleared before the scene is built, so only this scene's music requests are counted.
    sounds->music.clear();
    show(GameScene::scene());
    refreshes(55);
    // 55 refreshes are too soon for the music.
    EXPECT_EQ(sounds->music, std::vector<std::string>{});
    refreshes(10);
    // 65 refreshes have passed it, so the delayed start falls between 55 and 65 refreshes.
    EXPECT_EQ(sounds->music, std::vector<std::string>{"play " + GameSounds::musicForLevel(2)});
    refreshes(120);
    // 120 more refreshes bring no second request.
    EXPECT_EQ(sounds->music.size(), 1u) << "once";
}

TEST_F(GamePlayTest, APersonTouchedStartsAPathAndKeepsTheTouchADuckOnlyQuacks) {
    GameScene* scene = play(4);
    // Registered with priority 0 and swallowing, and served after the scene, so `began` counts
    // only the touches the scene leaves unclaimed.
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(later.get(), 0, true);
    refreshes(1);

    std::vector<MovingObject*> ducks =
        childrenOf<MovingObject>(static_cast<CCNode*>(scene->children()->objectAtIndex(1)));
    ASSERT_FALSE(ducks.empty());
    sounds->effects.clear();
    // The duck quacks once but does not claim the touch, so the later handler's count goes to 1.
    tapGL(ducks[0]->position());
    EXPECT_EQ(later->began, 1) << "a duck's touch is not claimed";
    EXPECT_EQ(std::count(sounds->effects.begin(), sounds->effects.end(), "sfx_quack.mp3"), 1);

    // Type 0 is made by hand and placed free at GL (240,200), so the test does not wait for a
    // person to walk in.
    platform::Ref<MovingObject> man = ObjectDefs::sharedObjectDefs()->createMovingObjectOfType(0);
    man->setPosition(CGPointMake(240, 200));
    man->setState(MovingObject::kFree);
    scene->gameObjects()->addBoxBodyForSprite(man.get());
    scene->gameObjects()->addChild(man.get());
    sounds->effects.clear();
    // Screen points count down from the top, so screen (240,120) is GL (240,320-120) = (240,200),
    // right on the person.
    touches.down(platform::Point{240, 120});
    refreshes(1);
    // The count stays at 1 because the scene claims the touch on the person.
    EXPECT_EQ(later->began, 1) << "the person's touch is claimed";
    EXPECT_EQ(man->state(), MovingObject::kOnPath);
    EXPECT_EQ(std::count(sounds->effects.begin(), sounds->effects.end(), "sfx_touchperson.wav"), 1);
    touches.up();
    refreshes(1);

    // An empty spot is not claimed, so the later handler sees it and the count goes to 2.
    tapGL(CGPointMake(400, 160)); // nothing there
    EXPECT_EQ(later->began, 2);
}

TEST_F(GamePlayTest, FastForwardTwiceReturnsToNormalSpeedAndItsPictures) {
    GameScene* scene = play(1);
    GameUI* ui = scene->ui();
    auto* button = static_cast<CCMenuItemSprite*>(
        ui->getChildByTag(GameUI::kSpeedMenuTag)->getChildByTag(GameUI::kSpeedButtonTag));
    ASSERT_TRUE(button);
    EXPECT_TRUE(shows(button->normalImage(), "2032_UI_ffbtn.png"));
    EXPECT_TRUE(shows(button->selectedImage(), "2032_UI_ffbtn_down.png"));

    // Something moving 100 pixels in 1 s: after the first press it covers the rest twice as fast.
    platform::Ref<CCNode> walker = CCNode::node();
    scene->addChild(walker.get());
    // Moving 100 points in 1 s is 100 points a second. After the first 0.25 s step the walker is
    // at x 25.
    walker->runAction(CCMoveBy::actionWithDuration(1, CGPointMake(100, 0)).get());
    CCScheduler* sched = CCScheduler::sharedScheduler();
    // A zero step comes first and then 0.25 s, which moves the walker to x 25.
    sched->tick(0);
    sched->tick(0.25f);
    sounds->effects.clear();

    const struct {
        float boost;
        const char* normal;
    } presses[] = {{2.0f, "2032_UI_playbtn.png"}, {1.0f, "2032_UI_ffbtn.png"}};
    for (const auto& press : presses) {
        ui->onSpeedButton(button);
        EXPECT_FLOAT_EQ(scene->speedBoost(), press.boost);
        EXPECT_TRUE(shows(button->normalImage(), press.normal));
        // The pressed image stays the play-down picture after either press.
        EXPECT_TRUE(shows(button->selectedImage(), "2032_UI_playbtn_down.png"));
        if (press.boost == 2.0f) {
            sched->tick(0);
            // At double speed a 0.125 s step counts as 0.25 s. That moves the walker another 25
            // points, to 50, which is half of its 100.
            sched->tick(0.125f);
            EXPECT_NEAR(walker->position().x, 50, 0.5f);
        }
    }
    // Each of the two presses plays one button sound.
    EXPECT_EQ(sounds->buttonSounds(), 2);
}

TEST_F(GamePlayTest, PauseAndResumeThroughTheOverlayGiveBackTheVolumeAndTheRun) {
    GameScene* scene = play(1);
    GameUI* ui = scene->ui();
    // A volume that is not zero, so the test can tell a restored volume from a muted one.
    sounds->fxVolume = 0.6f;
    sounds->music.clear();
    platform::Ref<PauseScene> first;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tapGL(buttonAt(ui, "2032_UI_pausebtn.png"));
        EXPECT_TRUE(director->isPaused());
        EXPECT_TRUE(app->isPaused());
        EXPECT_FALSE(app->isPlaying());
        // While paused the app has no pause delegate; on resume the scene takes that place again.
        EXPECT_EQ(app->pauseDelegate(), nullptr);
        EXPECT_FLOAT_EQ(sounds->fxVolume, 0);
        std::vector<PauseScene*> shown = overlays<PauseScene>(ui);
        ASSERT_EQ(shown.size(), 1u);
        if (round == 0) {
            // Keeps a reference to the first overlay, so the later check that it was detached does
            // not read a released object.
            first.reset(shown[0]);
            saveFrame("pause-overlay");
        } else {
            EXPECT_NE(shown[0], first.get()) << "a fresh overlay each time";
        }

        // A touch under the overlay starts nothing while the run stands still.
        EXPECT_FALSE(scene->ccTouchBegan(touches.down(platform::Point{240, 160}).get(), nullptr));
        touches.up();
        // The resume button is found in the overlay that was shown, not in the UI layer.
        tapGL(buttonAt(shown[0], "2027_resumebtn.png"));
        EXPECT_FALSE(director->isPaused());
        EXPECT_FALSE(app->isPaused());
        EXPECT_TRUE(app->isPlaying());
        EXPECT_EQ(app->pauseDelegate(), static_cast<PauseDelegateProtocol*>(scene));
        EXPECT_FLOAT_EQ(sounds->fxVolume, 0.6f);
        EXPECT_TRUE(overlays<PauseScene>(ui).empty());
    }
    EXPECT_EQ(first->parent(), nullptr);
    // Two pause and resume rounds give exactly four music calls, in order.
    EXPECT_EQ(sounds->music, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
}

TEST_F(GamePlayTest, ASecondPauseKeepsTheVolumeOfTheFirst) {
    GameScene* scene = play(1);
    sounds->fxVolume = 0.4f;
    // A second pause while already paused must not save the muted volume, 0, as the volume to give
    // back.
    scene->onPauseGameWithoutAlert();
    scene->onPauseGameWithoutAlert();
    scene->onResumeGame();
    EXPECT_FLOAT_EQ(sounds->fxVolume, 0.4f);
}

TEST_F(GamePlayTest, AfterTheRunEndedThePauseButtonDoesNothingAndTheOverlayComesOnceAtThreeSeconds) {
    GameScene* scene = play(1);
    // 70 refreshes get the run going before it is ended.
    refreshes(70);
    scene->onCrash();
    EXPECT_FALSE(app->isPlaying());
    refreshes(60);
    // After the run ends the pause button neither pauses the director nor shows an overlay.
    scene->ui()->onPauseButton(nullptr);
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(overlays<PauseScene>(scene->ui()).empty());
    scene->onCrash(); // a second end does not move the time-out
    refreshes(118);
    // 60 + 118 = 178 refreshes after the first end show no overlay yet.
    EXPECT_TRUE(overlays<GameOverScene>(scene).empty());
    // 182 refreshes show it, so the time-out, counted from the first end, falls between 178 and
    // 182.
    refreshes(4);
    ASSERT_EQ(overlays<GameOverScene>(scene).size(), 1u);
    // The game-over holder sits at z 51, above the highest z checked for the scene's own layers,
    // 50.
    EXPECT_EQ(childrenOf<CCScene>(scene)[0]->zOrder(), 51);
    refreshes(300);
    // 300 more refreshes still show a single overlay, so it comes only once.
    EXPECT_EQ(overlays<GameOverScene>(scene).size(), 1u);
}

TEST_F(GamePlayTest, TheAlertAnswerResumesAndItsSecondButtonOpensTheLink) {
    GameScene* scene = play(1);
    platform::Application* application = platform::Application::sharedApplication();
    // Answer 0 only resumes the run. Answer 1 also opens a link, which adds one entry to the list
    // of opened URLs.
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        scene->onPauseGameWithoutAlert();
        size_t opened = application->openedURLs().size();
        scene->ui()->alertView(nullptr, index);
        EXPECT_FALSE(director->isPaused());
        EXPECT_TRUE(app->isPlaying());
        EXPECT_EQ(application->openedURLs().size(), opened + (index == 0 ? 0 : 1));
    }
    // The last link opened is the game's own link constant.
    EXPECT_EQ(application->openedURLs().back(), GameUI::kLink);
}

// A run of level 1 as a player has it: a man walks in, a finger draws his path to a toilet, he scores, the
// toilet's dial turns while he is inside, and a forced end brings the game-over overlay 3.0 s later.
TEST_F(GamePlayTest, AManLedToAToiletScoresTurnsItsDialAndTheRunEndsWithTheOverlay) {
    launch();
    // Seed 2 makes the draws repeat, so the same person walks in first on every run; the check
    // below asks for type 0.
    GameRandom::seed(2);
    GameScene* scene = play(1);
    GameObjects* objects = scene->gameObjects();

    MovingObject* man = nullptr;
    // Waits at most 600 refreshes for a free person who is at least 40 points inside each screen
    // edge.
    for (int frame = 0; frame < 600 && !man; ++frame) {
        refreshes(1);
        for (MovingObject* person : childrenOf<MovingObject>(objects))
            if (person->state() == MovingObject::kFree && person->position().x > 40 &&
                person->position().x < 440 && person->position().y > 40 && person->position().y < 280)
                man = person;
    }
    ASSERT_TRUE(man) << "nobody walked in";
    ASSERT_EQ(man->def().type, 0) << "the seed's first person is a man";
    // Holds the person, so the pointer stays valid while the scene runs on.
    platform::Ref<MovingObject> keep(man);
    saveFrame("run-level1-walking");

    // The nearest toilet a man may use.
    TargetObject* toilet = nullptr;
    for (TargetObject* target : childrenOf<TargetObject>(scene->targetObjects()))
        if ((target->tag() == 3 || target->tag() == 6) &&
            (!toilet || ccpDistance(target->position(), man->position()) <
                            ccpDistance(toilet->position(), man->position())))
            toilet = target;
    ASSERT_TRUE(toilet);
    const CGPoint from = man->position(), to = toilet->position();
    // Turns a GL point into a screen point by flipping y on the 320-point-high screen, for example
    // GL (100,300) to screen (100,20).
    auto screenPoint = [](CGPoint gl) { return platform::Point{gl.x, 320 - gl.y}; };
    touches.down(screenPoint(from));
    // The path is drawn in 20 equal steps from the man to the toilet, with one refresh after each,
    // so the scene sees a moving finger and not a jump.
    for (int i = 1; i <= 20; ++i) {
        touches.move(screenPoint(ccpLerp(from, to, i / 20.0f)));
        refreshes(1);
    }
    touches.up();
    refreshes(1);
    saveFrame("run-level1-path");

    // Gives him up to 900 refreshes to walk the path and go in.
    for (int frame = 0; frame < 900 && man->state() != MovingObject::kInToilet; ++frame)
        refreshes(1);
    ASSERT_EQ(man->state(), MovingObject::kInToilet);
    EXPECT_EQ(GameHUD::getScore(), 1u);

    // The dial of the toilet sprite nearest to the target turns: its pixels change while he is inside.
    CCNode* dial = nullptr;
    for (CCNode* child : scene->foreground()->children()->as<CCNode>())
        if (child->tag() > 10 &&
            (!dial || ccpDistance(child->position(), to) < ccpDistance(dial->position(), to)))
            dial = child;
    ASSERT_TRUE(dial);
    auto dialPixels = [&] {
        platform::PixelBuffer frame = pixels();
        std::vector<platform::PixelBuffer::RGBA> block;
        // Converts the dial's GL position to pixel rows counted from the top, then reads a 17 by
        // 17 block around it, 289 pixels.
        const int cx = int(dial->position().x), cy = 320 - int(dial->position().y);
        for (int y = cy - 8; y <= cy + 8; ++y)
            for (int x = cx - 8; x <= cx + 8; ++x) {
                block.push_back(frame.at(x, y));
            }
        return block;
    };
    refreshes(1);
    auto winding = dialPixels();
    refreshes(20);
    auto resting = dialPixels();
    int changed = 0;
    for (size_t i = 0; i < winding.size(); ++i)
        changed += std::abs(winding[i].r - resting[i].r) + std::abs(winding[i].g - resting[i].g) > 100;
    EXPECT_GT(changed, 5) << "the dial's hand moved";
    saveFrame("run-level1-dial");

    // The scheduler's own steps, so that the time-out is seen to the millisecond.
    objects->panicOccuredWithObject(man);
    CCScheduler* sched = CCScheduler::sharedScheduler();
    sched->tick(0);
    // After 2.999 s in total the overlay is not there yet; 0.001 s more brings it, so the time-out
    // is 3.0 s.
    sched->tick(2.999f);
    EXPECT_TRUE(overlays<GameOverScene>(scene).empty());
    sched->tick(0.001f);
    ASSERT_EQ(overlays<GameOverScene>(scene).size(), 1u);
    refreshes(60);
    EXPECT_EQ(overlays<GameOverScene>(scene).size(), 1u);
    // The heading carries the score of 1.
    EXPECT_EQ(overlays<GameOverScene>(scene)[0]->headingText(), "Yowza 1 loads!");
    saveFrame("run-level1-gameover");

    std::optional<platform::Bytes> data = platform::readFile(GameHUD::getScoresFile());
    ASSERT_TRUE(data);
    // The scores file name carries the level number, 1 here.
    EXPECT_EQ(platform::lastPathComponent(GameHUD::getScoresFile()), "scores1.dat");
    platform::KeyedUnarchiver archive;
    ASSERT_TRUE(archive.initForReadingWithData(*data));
    // The saved best score is the run's score of 1.
    EXPECT_EQ(archive.decodeInt("bestScore"), 1);
}

} // namespace game_play_test
