// Whole runs of the game, seeded, played through the menus and the touch screen by a scripted player:
// persons spawn, the player's paths deliver loads, the run ends by a crash or a panic, the game-over
// overlay follows 3.0 s later and the level's statistics file holds the run. A seed replays a run exactly
// (the same state hash twice in one process, and in a fresh process: see PARKDASH_HASH_RECORD and
// PARKDASH_HASH_EXPECT below); another seed plays another run. The best run is kept across launches.
//
// Frames of each level mid-run, at both sizes, and of both overlays are written as PNG files (the driver's
// frame folder) to be looked at. Each is drawn once per size, in a ctest entry of its own (game.frames,
// labelled "frames"), not in the program's other entries.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/CCBitmapFontAtlas.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameHUD.h"
#include "game/GameObjects.h"
#include "game/GamePaths.h"
#include "game/GameScene.h"
#include "game/GameUI.h"
#include "game/IncomingMarker.h"
#include "game/PauseScene.h"
#include "game/LevelGeometry.h"
#include "game/LevelMenu.h"
#include "game/MovingObject.h"
#include "game/Path.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/support/game/GameDriver.h"
#include "tests/support/game/ScriptedPlayer.h"

namespace seeded_run_test {

constexpr unsigned kSeed = 20261212;
constexpr unsigned kLoads = 3;

struct RunResult {
    uint64_t hash = 0;
    unsigned score = 0;
    bool gameOver = false;
    double overlayDelay = 0;
    size_t mostPersons = 0;
    std::vector<std::string> effects;
};

// From the main menu to a run of `level` through the buttons, as a player goes.
void startRun(test::GameDriver& game, int level) {
    ASSERT_TRUE(game.tapButtonAndWait("2030_playbtn.png"));
    ASSERT_TRUE(game.tapButtonAndWait("2039_btn_level" + std::to_string(level) + ".png"));
    ASSERT_TRUE(game.tapButtonAndWait("2025_startbtn.png"));
    ASSERT_TRUE(game.screen<GameScene>());
}

RunResult playRun(test::GameDriver& game, int level, unsigned loads) {
    RunResult result;
    startRun(game, level);
    if (!GameScene::instance()) return result;
    test::ScriptedPlayer player(game, loads);
    result.gameOver = player.playUntilGameOver(240);
    result.score = GameHUD::getScore();
    result.mostPersons = player.mostPersons();
    if (player.runEndedAt() && player.gameOverAt())
        result.overlayDelay = *player.gameOverAt() - *player.runEndedAt();
    result.effects = game.sounds().effects;
    result.hash = game.stateHash();
    return result;
}

struct SeededRunTest : ::testing::Test {
    test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
};

TEST_F(SeededRunTest, ALevelIsPlayedFromItsFirstPersonToTheGameOverOverlay) {
    for (int level : {1, 4}) {
        if (getenv("ONLY") && atoi(getenv("ONLY")) != level) continue;
        SCOPED_TRACE(level);
        ASSERT_TRUE(game.launch());
        RunResult run = playRun(game, level, kLoads);
        EXPECT_GE(run.mostPersons, 2u) << "persons spawn";
        EXPECT_GE(run.score, kLoads) << "the player's paths deliver";
        ASSERT_TRUE(run.gameOver);
        EXPECT_NEAR(run.overlayDelay, 3.0, 2.5 / 60) << "the overlay comes 3.0 s after the end";
        EXPECT_EQ(std::count(run.effects.begin(), run.effects.end(), "sfx_gameover.mp3"),
                  std::count(run.effects.begin(), run.effects.end(), "sfx_losefart.mp3"));
        EXPECT_GE(std::count(run.effects.begin(), run.effects.end(), "sfx_gameover.mp3"), 1);
        for (MovingObject* person : game.persons())
            EXPECT_TRUE(person->state() == 3 || person->state() == 6) << "out of play: " << person->state();

        // The level's statistics file holds the run.
        auto bytes = platform::readFile(game.home() + "/Documents/scores" + std::to_string(level) + ".dat");
        ASSERT_TRUE(bytes);
        platform::KeyedUnarchiver archive;
        ASSERT_TRUE(archive.initForReadingWithData(*bytes));
        EXPECT_EQ(archive.decodeInt64("bestScore"), int64_t(run.score));
        EXPECT_EQ(archive.decodeInt64("runsPlayed"), 1);
        EXPECT_EQ(archive.decodeInt64("loadsCompleted"), int64_t(run.score));
        game.quit();
    }
}

TEST_F(SeededRunTest, ASeedReplaysARunAndAnotherSeedPlaysAnother) {
    ASSERT_TRUE(game.launch());
    const RunResult first = playRun(game, 1, kLoads);
    ASSERT_TRUE(first.gameOver);
    // A second run in the same process, on a fresh home so that the score file starts the same way.
    {
        game.quit();
        test::GameDriver again{{test::generatedBundle(), 1, kSeed}};
        ASSERT_TRUE(again.launch());
        const RunResult second = playRun(again, 1, kLoads);
        EXPECT_EQ(second.hash, first.hash);
        EXPECT_EQ(second.score, first.score);
    }
    {
        test::GameDriver other{{test::generatedBundle(), 1, kSeed + 1}};
        ASSERT_TRUE(other.launch());
        EXPECT_NE(playRun(other, 1, kLoads).hash, first.hash);
    }
    // Across processes: one ctest entry records the hash, a second one (a fresh process) expects it.
    if (const char* file = std::getenv("PARKDASH_HASH_RECORD")) {
        std::ofstream(file) << first.hash << "\n";
    }
    if (const char* file = std::getenv("PARKDASH_HASH_EXPECT")) {
        uint64_t recorded = 0;
        std::ifstream in(file);
        ASSERT_TRUE(in >> recorded) << "no hash recorded in " << file;
        EXPECT_EQ(first.hash, recorded) << "the run of another process";
    }
}

TEST_F(SeededRunTest, TheBestRunIsShownAfterARelaunchAndALesserRunKeepsIt) {
    ASSERT_TRUE(game.launch());
    const RunResult best = playRun(game, 1, kLoads);
    ASSERT_TRUE(best.gameOver);
    ASSERT_GE(best.score, kLoads);

    auto bestRunLabel = [&]() -> std::string {
        LevelMenu* menu = game.screen<LevelMenu>();
        return menu && menu->statisticLabel(0) ? menu->statisticLabel(0)->string() : "";
    };
    ASSERT_TRUE(game.relaunch());
    ASSERT_TRUE(game.tapButtonAndWait("2030_playbtn.png"));
    ASSERT_TRUE(game.tapButtonAndWait("2039_btn_level1.png"));
    EXPECT_EQ(bestRunLabel(), "Best Run: " + std::to_string(best.score));

    // A run of one load keeps the best.
    ASSERT_TRUE(game.tapButtonAndWait("2025_startbtn.png"));
    test::ScriptedPlayer player(game, 1);
    ASSERT_TRUE(player.playUntilGameOver(240));
    ASSERT_LT(GameHUD::getScore(), best.score);
    ASSERT_TRUE(game.relaunch());
    ASSERT_TRUE(game.tapButtonAndWait("2030_playbtn.png"));
    ASSERT_TRUE(game.tapButtonAndWait("2039_btn_level1.png"));
    EXPECT_EQ(bestRunLabel(), "Best Run: " + std::to_string(best.score));
    EXPECT_EQ(GameHUD::runsPlayed(), 2u);
}

// The first free person well inside the screen, waiting up to `seconds` for one.
MovingObject* freePerson(test::GameDriver& game, double seconds) {
    MovingObject* found = nullptr;
    const CGSize w = game.director()->winSize();
    const float m = 40 * game.scale();
    game.runUntil(
        [&] {
            for (MovingObject* p : game.persons())
                if (p->state() == 1 && p->position().x > m && p->position().x < w.width - m &&
                    p->position().y > m && p->position().y < w.height - m) {
                    found = p;
                    return true;
                }
            return false;
        },
        seconds);
    return found;
}

bool insideAny(const std::vector<game::ObstaclePolygon>& polygons, CGPoint p) {
    for (const game::ObstaclePolygon& polygon : polygons) {
        bool in = false;
        for (int i = 0, j = polygon.count - 1; i < polygon.count; j = i++) {
            const game::LevelPoint a = polygon.vertices[i], b = polygon.vertices[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        if (in) return true;
    }
    return false;
}

TEST_F(SeededRunTest, OnLevel5APathIntoAnObstacleEndsThereAndThePersonTurnsAway) {
    ASSERT_TRUE(game.launch());
    startRun(game, 5);
    const std::vector<game::ObstaclePolygon> obstacles = game::LevelGeometry::obstaclePolygonsInPixels(5, 1);
    ASSERT_FALSE(obstacles.empty());
    MovingObject* person = freePerson(game, 30);
    ASSERT_TRUE(person);
    platform::Ref<MovingObject> keep(person);

    // Towards the middle of the nearest obstacle and on past it, in finger steps of 4 points.
    const CGPoint from = person->position();
    CGPoint centre{}, target{};
    float nearest = 1e9f;
    for (const game::ObstaclePolygon& polygon : obstacles) {
        CGPoint c{};
        for (int i = 0; i < polygon.count; ++i)
            c = CGPoint{c.x + polygon.vertices[i].x / float(polygon.count),
                        c.y + polygon.vertices[i].y / float(polygon.count)};
        const float d = std::hypot(c.x - from.x, c.y - from.y);
        if (d < nearest) {
            nearest = d;
            centre = c;
        }
    }
    target = CGPoint{centre.x + (centre.x - from.x) * 0.3f, centre.y + (centre.y - from.y) * 0.3f};
    std::vector<platform::Point> way;
    float entered = -1; // distance along the way where the finger first is inside an obstacle
    const float length = std::hypot(target.x - from.x, target.y - from.y);
    for (float d = 0; d <= length; d += 4) {
        const CGPoint p{from.x + (target.x - from.x) * d / length, from.y + (target.y - from.y) * d / length};
        if (entered < 0 && d > 0 && insideAny(obstacles, p)) entered = d;
        way.push_back(game.screenPoint(p));
    }
    ASSERT_GT(entered, 0) << "the way runs into an obstacle";
    game.drag(way);

    platform::Ref<Path> path(person->path());
    ASSERT_TRUE(path);
    EXPECT_FALSE(path->isUserStillDrawingThisPath()) << "the path ended in the obstacle";
    const CGPoint direction{(target.x - from.x) / length, (target.y - from.y) / length};
    for (int i = 0; i < path->getNumPoints(); ++i) {
        const CGPoint p = path->getPathPointAtIndex(i).location;
        EXPECT_LE((p.x - from.x) * direction.x + (p.y - from.y) * direction.y, entered + 0.5f)
            << "no point after the finger came into the obstacle";
    }

    // The person walks the path up to the obstacle and turns away from it there.
    ASSERT_TRUE(game.runUntil([&] { return person->state() != 2; }, 20));
    EXPECT_EQ(person->state(), 1) << "it dropped the path and walks on freely";
    const CGPoint turned = person->position();
    EXPECT_NEAR(std::hypot(turned.x - from.x, turned.y - from.y), entered, 12) << "at the obstacle";
    game.run(1.0);
    EXPECT_GT(std::hypot(person->position().x - centre.x, person->position().y - centre.y),
              std::hypot(turned.x - centre.x, turned.y - centre.y))
        << "it walks away from the obstacle";
}

bool hasPauseOverlay() {
    GameScene* scene = GameScene::instance();
    if (!scene || !scene->ui() || !scene->ui()->children()) return false;
    for (unsigned i = 0; i < scene->ui()->children()->count(); ++i) {
        auto* child = static_cast<CCNode*>(scene->ui()->children()->objectAtIndex(i));
        if (child->children() && child->children()->count() > 0 &&
            dynamic_cast<PauseScene*>(child->children()->objectAtIndex(0)))
            return true;
    }
    return false;
}

// Frames to look at: every level mid-run (persons, a path being drawn, entry markers, the score) and both
// overlays, at 480 × 320 and at 960 × 640.
TEST(SeededRunFramesTest, EachLevelMidRunAndBothOverlaysAreDrawnAtBothSizes) {
    for (float scale : {1.0f, 2.0f}) {
        test::GameDriver game{{test::generatedBundle(), scale, kSeed}};
        const std::string size = scale == 1 ? "480x320" : "960x640";
        for (int level = 1; level <= 5; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + " at " + size);
            ASSERT_TRUE(game.launch());
            startRun(game, level);
            // A free person on the screen, preferably while an entry marker shows.
            auto markers = [&] {
                GameObjects* objects = GameScene::instance()->gameObjects();
                return objects && objects->marker() && objects->marker()->children() &&
                       objects->marker()->children()->count() > 0;
            };
            MovingObject* person = freePerson(game, 30);
            ASSERT_TRUE(person);
            for (int tries = 0; tries < 40 && !markers(); ++tries) {
                game.run(0.25);
                person = freePerson(game, 10);
            }
            ASSERT_TRUE(person);
            // A path half drawn towards the window centre.
            const CGPoint from = person->position();
            const CGPoint centre{game.director()->winSize().width / 2, game.director()->winSize().height / 2};
            game.down(game.screenPoint(from));
            for (int i = 1; i <= 6; ++i)
                game.move(game.screenPoint(CGPoint{from.x + (centre.x - from.x) * float(i) / 12,
                                                   from.y + (centre.y - from.y) * float(i) / 12}));
            EXPECT_TRUE(GameScene::instance()->paths()->drawingPath()) << "a path is being drawn";
            EXPECT_FALSE(game.persons().empty());
            game.savePNG("level" + std::to_string(level) + "-" + size);
            game.up(game.screenPoint(
                CGPoint{from.x + (centre.x - from.x) / 2, from.y + (centre.y - from.y) / 2}));

            if (level == 1) {
                ASSERT_TRUE(game.tapButton("2032_UI_pausebtn.png"));
                game.frames(2);
                EXPECT_TRUE(hasPauseOverlay());
                EXPECT_TRUE(game.director()->isPaused());
                game.savePNG("pause-overlay-" + size);
                ASSERT_TRUE(game.tapButton("2027_resumebtn.png"));
                game.frames(2);
                EXPECT_FALSE(hasPauseOverlay());
                EXPECT_FALSE(game.director()->isPaused());

                test::ScriptedPlayer player(game, 1);
                ASSERT_TRUE(player.playUntilGameOver(240));
                game.run(1.0); // the overlay's own entrance
                game.savePNG("gameover-overlay-" + size);
            }
        }
    }
}

} // namespace seeded_run_test
