// Score and statistics: counting runs and loads, the level's statistics file in Documents, the score
// display's best label and its place on each level, the new-best event and the score report through the
// service seams. With PARKDASH_FRAME_DIR set, the score display of each level is written there as PNG files
// (hud-level<N>-<scale>x-<score>.png) to be looked at.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "engine/CCMenu.h"
#include "game/GameForeground.h"
#include "game/GameUI.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "engine/CCLayer.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/game/MenuTesting.h"
#include "tools/assetgen/images/Palette.h"

namespace game_hud_test {

// Keeps every logged event as a name and value pair in call order, with "(none)" when no value is
// passed, so a test can compare the whole sequence at once.
struct RecordingMetrics : game::QuibMetrics {
    std::vector<std::pair<std::string, std::string>> events;
    void logEvent(const std::string& name, const std::string* value) override {
        events.push_back({name, value ? *value : "(none)"});
    }
};

// Records each score report and lets a test switch availability and sign-in between saves; only
// setDelegate calls with a null delegate are counted.
struct RecordingGameCenter : game::QuibGameCenterManager {
    bool isAvailable = true, signedIn = true;
    std::vector<std::pair<int64_t, std::string>> reports;
    int delegateClears = 0;
    bool available() const override { return isAvailable; }
    bool localPlayerAuthenticated() const override { return signedIn; }
    void setDelegate(game::QuibGameCenterManagerDelegate* delegate) override {
        // The bool adds 0 or 1, so a non-null delegate leaves the count as it is.
        delegateClears += delegate == nullptr;
    }
    void reportScore(int64_t score, const std::string& category) override {
        reports.push_back({score, category});
    }
};

// One run of `loads` loads: the score goes back to 0 and then rises once per load. With 0 the
// score stays at 0, and the first test expects such a run to save nothing.
void playRun(int loads) {
    GameHUD::resetScore();
    for (int i = 0; i < loads; ++i)
        GameHUD::increaseScore();
}

// The four figures the HUD reports, as one value: a single EXPECT_EQ checks them all, and
// operator<< prints them when it fails.
struct Shown {
    uint32_t best, runs, average, loads;
    friend bool operator==(const Shown&, const Shown&) = default;
};
Shown shown() {
    return {GameHUD::bestScore(), GameHUD::runsPlayed(), GameHUD::avgLoads(), GameHUD::loadsCompleted()};
}
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.best << " " << s.runs << " " << s.average << " " << s.loads;
}

// Each test gets a temporary sandbox, with its own Documents folder, and a GameStateGuard.
// Declaration order builds the sandbox before the guard and destroys it after the guard.
class GameHUDTest : public ::testing::Test {
protected:
    // The info dictionary starts empty; the new-best test replaces it with one that holds a bundle
    // identifier.
    void SetUp() override { sandbox.setInfoDictionary(platform::Value::dictionary()); }
    fixtures::TempSandbox sandbox;
    GameStateGuard guard;
};

TEST_F(GameHUDTest, AFirstRunIsSavedAndReadBackAndAnEmptyRunSavesNothing) {
    ChooseLevelMenuu::setLevel(1);
    GameHUD::loadBestScore();
    // Level 1 has no scores file yet, so loading gives all zeros.
    EXPECT_EQ(shown(), (Shown{0, 0, 0, 0})) << "no file";

    playRun(0);
    GameHUD::saveBestScore();
    // playRun(0) leaves the score at 0, and saving that must not create the level's file.
    EXPECT_FALSE(platform::fileExists(GameHUD::getScoresFile())) << "a run without loads writes nothing";

    playRun(3);
    // One run of 3 loads: best 3, runs 1, average 3 / 1 = 3, loads 3.
    EXPECT_EQ(shown(), (Shown{3, 1, 3, 3}));
    GameHUD::saveBestScore();
    platform::KeyedUnarchiver file;
    auto bytes = platform::readFile(platform::Sandbox::documents() + "/scores1.dat");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(file.initForReadingWithData(*bytes));
    // Reads the archive's keys directly. avgLoads is stored as 0 here, yet the reload below still
    // shows an average of 3.
    EXPECT_EQ(file.decodeInt64("bestScore"), 3);
    EXPECT_EQ(file.decodeInt64("runsPlayed"), 1);
    EXPECT_EQ(file.decodeInt64("avgLoads"), 0);
    EXPECT_EQ(file.decodeInt64("loadsCompleted"), 3);

    // Clears the in-memory figures so that the next load has to read the file, as it would at a
    // new launch.
    GameHUD::resetStatistics(); // a new launch
    GameHUD::loadBestScore();
    EXPECT_EQ(shown(), (Shown{3, 1, 3, 3}));
    // A second load must leave the in-memory figures alone; otherwise the 4-load run that follows
    // would not add to 3 and 1.
    GameHUD::loadBestScore(); // loaded already: the file is not read again
    playRun(4);
    GameHUD::loadBestScore();
    // Best is max(3, 4) = 4, runs 1 + 1 = 2, loads 3 + 4 = 7, and the average is 7 / 2 with the
    // fraction dropped, 3.
    EXPECT_EQ(shown(), (Shown{4, 2, 3, 7})) << "7 loads over 2 runs average 3";
}

// Level 2's figures are saved first. Each case then puts a bad file in level 3's place, and
// switching levels must not carry level 2's numbers across.
TEST_F(GameHUDTest, AnotherLevelsEmptyOrBrokenFileShowsZerosNotTheLastLevelsFigures) {
    ChooseLevelMenuu::setLevel(2);
    GameHUD::loadBestScore();
    playRun(5);
    GameHUD::saveBestScore();
    struct Case {
        const char* name;
        std::string contents;
        bool logged;
    } cases[] = {
        {"empty", "", false},
        {"not an archive", "garbage", true},
    };
    for (const Case& c : cases) {
        // Level 2 is chosen again in each round, so its figures are in memory right before the
        // switch; changing the level is what makes the next load read a file.
        ChooseLevelMenuu::setLevel(2);
        GameHUD::loadBestScore();
        ASSERT_EQ(shown(), (Shown{5, 1, 5, 5})) << c.name;
        ASSERT_TRUE(
            platform::writeFileAtomically(platform::Sandbox::documents() + "/scores3.dat", c.contents));
        // Collects log lines for this round only. The empty file loads silently, while the text
        // that is not an archive must log a failure.
        platform::LogCapture log;
        ChooseLevelMenuu::setLevel(3);
        GameHUD::loadBestScore();
        EXPECT_EQ(shown(), (Shown{0, 0, 0, 0})) << c.name;
        EXPECT_EQ(log.contains("loadBestScore failed"), c.logged) << c.name;
    }
    // Saving level 3 now cannot carry level 2's figures into its file.
    playRun(1);
    // Level 3 now has one run of 1 load. After a reset and a reload it must show 1, 1, 1, 1, with
    // nothing of level 2's 5.
    GameHUD::saveBestScore();
    GameHUD::resetStatistics();
    ChooseLevelMenuu::setLevel(3);
    GameHUD::loadBestScore();
    EXPECT_EQ(shown(), (Shown{1, 1, 1, 1}));
}

// Makes a folder refuse new files, also for root (immutable flag); false when the system cannot.
bool makeUnwritable(const std::string& folder, bool unwritable) {
    // Without root, clearing the write bits is enough (0555 to lock, 0755 to unlock). Root is not
    // stopped by mode bits, so the immutable attribute is set through ioctl instead.
    if (geteuid() != 0) return ::chmod(folder.c_str(), unwritable ? 0555 : 0755) == 0;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // Reads the current attribute flags first, so that only the immutable bit changes.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = unwritable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // The && skips the set call when the get call failed, and the descriptor is closed in both
    // cases.
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

TEST_F(GameHUDTest, AFailedSaveKeepsTheOldFileAndStaysToBeSaved) {
    ChooseLevelMenuu::setLevel(1);
    GameHUD::loadBestScore();
    playRun(2);
    GameHUD::saveBestScore();
    const std::string path = GameHUD::getScoresFile();
    const auto before = platform::readFile(path);
    ASSERT_TRUE(before);

    const std::string documents = platform::Sandbox::documents();
    // If the folder cannot be locked, the test is skipped rather than failed.
    if (!makeUnwritable(documents, true)) GTEST_SKIP() << "this file system cannot make a folder read-only";
    // Checks the lock with a real write. If that write still succeeds, the folder is unlocked
    // again before skipping.
    if (platform::writeFileAtomically(documents + "/probe", std::string_view("x"))) {
        makeUnwritable(documents, false);
        GTEST_SKIP() << "the folder stays writable here";
    }
    // A second run of 6 loads after the first run of 2, so the figures waiting to be saved are
    // best 6, runs 2, loads 8.
    playRun(6);
    platform::LogCapture log;
    GameHUD::saveBestScore();
    // Unlocks the folder right after the failing save, so the save below can write.
    makeUnwritable(documents, false);
    EXPECT_TRUE(log.contains("saveBestScore failed:"));
    // The atomic write fails without touching the file already saved, so its bytes equal those
    // read before.
    EXPECT_TRUE(platform::readFile(path) == before) << "the old file is still there, unchanged";

    // The failed save left the figures pending, and this call writes them.
    GameHUD::saveBestScore(); // writable again: the unsaved statistics go out now
    GameHUD::resetStatistics();
    GameHUD::loadBestScore();
    // Best 6, runs 2, loads 2 + 6 = 8, average 8 / 2 = 4.
    EXPECT_EQ(shown(), (Shown{6, 2, 4, 8}));
}

TEST_F(GameHUDTest, ANewBestIsLoggedAndTheRunsScoreReportedWithGameCenter) {
    platform::Value info = platform::Value::dictionary();
    // The expected report category below is built from this identifier, with its hyphens turned
    // into dots, followed by level 1's suffix.
    info.set("CFBundleIdentifier", "com.example-games.park-dash");
    sandbox.setInfoDictionary(info);
    auto metrics = platform::make<RecordingMetrics>();
    auto gameCenter = platform::make<RecordingGameCenter>();
    // Installs the recorders as the metrics and score services, so the HUD's calls land in them.
    game::QuibMetrics::install(metrics);
    game::QuibGameCenterManager::install(gameCenter);

    ChooseLevelMenuu::setLevel(1);
    GameHUD::loadBestScore();
    playRun(3);
    GameHUD::saveBestScore();
    // The save alone logs no event; the display test below shows the highscore event once the HUD
    // has shown the beaten best.
    EXPECT_TRUE(metrics->events.empty()) << "the HUD has not shown the new best yet";
    ASSERT_EQ(gameCenter->reports.size(), 1u);
    EXPECT_EQ(gameCenter->reports[0],
              (std::pair<int64_t, std::string>{3, "com.example.games.park.dash.amberFallsPark"}));
    // This one report came with a single call that set a null delegate.
    EXPECT_EQ(gameCenter->delegateClears, 1);

    gameCenter->signedIn = false;
    playRun(1);
    GameHUD::saveBestScore();
    // With the player signed out, the second save still runs but adds no report.
    EXPECT_EQ(gameCenter->reports.size(), 1u) << "nothing is reported while signed out";
}

TEST_F(GameHUDTest, WithTheDefaultServicesNothingIsReported) {
    // With nothing installed, the default score service reports itself unavailable.
    EXPECT_FALSE(game::QuibGameCenterManager::isGameCenterAvailable());
    ChooseLevelMenuu::setLevel(5);
    GameHUD::loadBestScore();
    playRun(2);
    // Saving with the defaults must still write the level's file.
    GameHUD::saveBestScore(); // the defaults take the calls and send nothing
    EXPECT_TRUE(platform::fileExists(GameHUD::getScoresFile()));
    // With the empty info dictionary from SetUp, reading this plist yields an empty Value.
    EXPECT_EQ(game::QuibConfiguration::sharedInstance()->readPlist("AboutUs.plist", nullptr),
              platform::Value());
}

// The score display needs the bundle's frames and font.
class GameHUDDisplayTest : public test::GeneratedBundleFixture {
protected:
    // The last frame as a PNG file at `path`.
    void saveFrame(const std::string& path) const {
        platform::PixelBuffer frame = pixels();
        // Copies each pixel with alpha forced to 255, so the PNG is opaque whatever alpha the
        // frame buffer holds.
        auto png = fixtures::makePNG(frame.width, frame.height, [&](int x, int y, int, int) {
            platform::PixelBuffer::RGBA c = frame.at(x, y);
            return fixtures::Rgba8{c.r, c.g, c.b, 255};
        });
        EXPECT_TRUE(platform::writeFileAtomically(path, png)) << path;
    }
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        // Game state is reset after the bundle fixture is set up and again before it is torn down,
        // so no test sees another test's score, level or caches.
        GameTesting::resetGameState();
    }
    void TearDown() override {
        GameTesting::resetGameState();
        GeneratedBundleFixture::TearDown();
    }
};

TEST_F(GameHUDDisplayTest, TheBestLabelAndTheHighscoreEventFollowABeatenBestWithinATenthOfASecond) {
    auto metrics = platform::make<RecordingMetrics>();
    game::QuibMetrics::install(metrics);
    ChooseLevelMenuu::setLevel(1);
    GameHUD::loadBestScore();
    // Best is 2 after this run and its save.
    playRun(2); // best 2
    GameHUD::saveBestScore();

    GameHUD::resetScore();
    auto hud = GameHUD::hud();
    ASSERT_TRUE(hud);
    // The HUD is placed in a game scene, and that scene is put under a holder scene that the
    // director runs.
    auto scene = GameTesting::sceneWith({hud.get(), nullptr});
    ASSERT_TRUE(scene);
    auto holder = CCScene::node();
    holder->addChild(scene.get());
    director->runWithScene(holder.get());
    // Two frames draw the labels with a score of 0 and the loaded best of 2.
    refreshes(2);
    EXPECT_EQ(hud->scoreLabel()->string(), "0");
    EXPECT_EQ(hud->bestScoreLabel()->string(), "2");

    GameHUD::increaseScore();
    GameHUD::increaseScore(); // equals the best: not beaten
    // Reaching 2 only ties the best of 2, so the best label keeps 2 and newBestScore stays false.
    refreshes(7);
    EXPECT_EQ(hud->scoreLabel()->string(), "2");
    EXPECT_EQ(hud->bestScoreLabel()->string(), "2");
    EXPECT_FALSE(GameHUD::newBestScore());

    GameHUD::increaseScore();
    refreshes(7); // a little more than 0.1 s
    EXPECT_EQ(hud->bestScoreLabel()->string(), "3");
    // The third load beats the best, and within the frames given both the label and the flag
    // follow it.
    EXPECT_TRUE(GameHUD::newBestScore());
    GameHUD::saveBestScore();
    // The event is named "highscore" and carries the new best, 3, as its value.
    EXPECT_EQ(metrics->events, (std::vector<std::pair<std::string, std::string>>{{"highscore", "3"}}));
}

// A node's box in GL pixels, with its children's: a label's glyphs overhang its box by their outline.
CGRect worldBox(CCNode* node) {
    // Maps the content rectangle through the world transform. Children are joined in recursively,
    // so glyph sprites that stick out of a label's own box are counted.
    CGRect box =
        CGRectApplyAffineTransform(CGRect{CGPointZero, node->contentSize()}, node->nodeToWorldTransform());
    // A node without children has a null children array, and the loop is skipped for it.
    if (node->children())
        for (CCNode* child : node->children()->as<CCNode>())
            box = CGRectUnion(box, worldBox(child));
    return box;
}

std::string describe(const CGRect& r) {
    // Prints the two corners with one decimal, for failure messages.
    return platform::format("(%.1f, %.1f) to (%.1f, %.1f)", r.origin.x, r.origin.y, r.origin.x + r.size.width,
                            r.origin.y + r.size.height);
}

// Sets the class-level figures to a best of `best` and a run of `score` loads.
void showFigures(GameHUD* hud, uint32_t best, uint32_t score) {
    // The best comes from a first run of `best` loads and the score from a second run of `score`
    // loads. Because score ≤ best in every case used, the best stays `best`; for example {7, 9999}
    // shows 7 under a best of 9999.
    GameHUD::resetStatistics();
    playRun(int(best));
    playRun(int(score));
    // Refreshes both labels at once instead of waiting for a scheduled update.
    hud->updateScoreLabel();
    hud->updateBestScoreLabel();
}

TEST_F(GameHUDDisplayTest, TheScoreAndTheBestScoreStayClearOfThePauseButtonAndOfEveryLevelsToilets) {
    const char* frameDir = std::getenv("PARKDASH_FRAME_DIR");
    const struct {
        uint32_t score, best;
    } figures[] = {{7, 7}, {7, 9999}, {188, 188}, {188, 9999}, {9999, 9999}};
    // Every level is checked at both 1x and 2x, and each pass builds a fresh game scene.
    for (float s : {1.0f, 2.0f}) {
        for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level) {
            SCOPED_TRACE(platform::format("level %d at %gx", level, s));
            useScale(s);
            GameTesting::resetGameState(); // what the game keeps of the emptied caches
            // Effects go to a log, so building the scene plays no real sound.
            GameSounds::setPlayer(platform::make<test::SoundLog>());
            ChooseLevelMenuu::setLevel(level);
            platform::Ref<CCScene> holder = GameScene::scene();
            ASSERT_TRUE(holder);
            GameScene* scene = GameScene::instance();
            GameHUD* hud = scene->hud();
            ASSERT_TRUE(hud && hud->bestScoreStar() && scene->ui() && scene->foreground() &&
                        scene->targetObjects());
            director->runWithScene(holder.get());

            // What the score display must leave in sight: the controls, and each toilet with its dial and
            // the circle where paths end.
            std::vector<std::pair<std::string, CGRect>> controls, toilets;
            // Each item of every menu in the UI layer counts as a control; items under
            // kSpeedMenuTag are named fast-forward and all others pause.
            for (CCNode* control : scene->ui()->children()->as<CCNode>())
                if (auto* menu = dynamic_cast<CCMenu*>(control))
                    for (CCNode* item : menu->children()->as<CCNode>())
                        controls.push_back({menu->tag() == GameUI::kSpeedMenuTag ? "fast-forward" : "pause",
                                            worldBox(item)});
            ASSERT_GE(controls.size(), 2u) << "pause and fast-forward";
            // Every foreground child is treated as part of a toilet, and so must stay uncovered.
            for (CCNode* piece : scene->foreground()->children()->as<CCNode>())
                toilets.push_back({platform::format("toilet piece %d", piece->tag()), worldBox(piece)});
            // A target's circle is checked through its bounding square, 2r wide and centred on its
            // position.
            for (TargetObject* target : scene->targetObjects()->children()->as<TargetObject>()) {
                const CGPoint p = target->position();
                const float r = target->radius();
                toilets.push_back({platform::format("target %d", target->tag()),
                                   CGRect{{p.x - r, p.y - r}, {2 * r, 2 * r}}});
            }
            ASSERT_GE(toilets.size(), 6u);

            for (const auto& f : figures) {
                SCOPED_TRACE(platform::format("score %u, best %u", f.score, f.best));
                showFigures(hud, f.best, f.score);
                ASSERT_EQ(hud->scoreLabel()->string(), std::to_string(f.score));
                ASSERT_EQ(hud->bestScoreLabel()->string(), std::to_string(f.best));
                const CGRect score = worldBox(hud->scoreLabel()), best = worldBox(hud->bestScoreLabel());
                // The score and the best must not overlap, at any width of either number.
                EXPECT_FALSE(CGRectIntersectsRect(score, best))
                    << describe(score) << " and " << describe(best);
                // Both figures must lie between x = 0 and the window's width.
                for (const CGRect& figure : {score, best}) {
                    EXPECT_GE(figure.origin.x, 0) << describe(figure);
                    EXPECT_LE(figure.origin.x + figure.size.width, director->winSize().width)
                        << describe(figure);
                }
                // Every HUD child, the band included, must keep off each toilet piece and target.
                for (CCNode* piece : hud->children()->as<CCNode>()) {
                    const CGRect box = worldBox(piece);
                    for (const auto& [name, other] : toilets)
                        EXPECT_FALSE(CGRectIntersectsRect(box, other))
                            << describe(box) << " covers " << name << " " << describe(other);
                }
                // The band lies under the pause button; what stands on it keeps off the button.
                for (CCNode* piece : std::initializer_list<CCNode*>{hud->scoreLabel(), hud->bestScoreLabel(),
                                                                    hud->bestScoreStar()}) {
                    const CGRect box = worldBox(piece);
                    for (const auto& [name, other] : controls)
                        EXPECT_FALSE(CGRectIntersectsRect(box, other))
                            << describe(box) << " runs under " << name << " " << describe(other);
                }
                // Frames are written only when the variable is set and not empty. One refresh
                // first draws the figures just set.
                if (frameDir && *frameDir) {
                    refreshes(1);
                    saveFrame(platform::format("%s/hud-level%d-%dx-%u-best%u.png", frameDir, level, int(s),
                                               f.score, f.best));
                }
            }
            director->end(); // the run's timers go with its scene
        }
    }
}

TEST_F(GameHUDDisplayTest, TheScoreReadsAtAGlanceAtOneX) {
    // A best of 96 from the first run, then a run of 47, so the score shows 47 and the best 96.
    playRun(96);
    playRun(47);
    auto hud = GameHUD::hud();
    ASSERT_TRUE(hud);
    hud->updateScoreLabel();
    // Over light lawn, where a see-through band would lose its contrast.
    auto scene = CCScene::node();
    scene->addChild(CCColorLayer::layerWithColor(ccColor4B{170, 215, 120, 255}).get());
    scene->addChild(hud.get());
    director->runWithScene(scene.get());
    refreshes(2);
    ASSERT_EQ(hud->scoreLabel()->string(), "47");
    ASSERT_EQ(hud->bestScoreLabel()->string(), "96");

    // The rows of cream digit ink in the score's columns (the best score stands under its left part), from
    // the top of the 480 x 320 frame.
    platform::PixelBuffer frame = pixels();
    // At 1x the frame is 480 pixels wide, which the band sample below relies on.
    ASSERT_EQ(frame.width, 480);
    const CGRect score = hud->scoreLabel()->boundingBox(), best = hud->bestScoreLabel()->boundingBox();
    const int left = int(score.origin.x), right = int(score.origin.x + score.size.width);
    // The best's right edge must reach more than 4 pixels past the score's left edge, so part of
    // the best lies inside the columns scanned below.
    ASSERT_LT(left + 4, int(best.origin.x + best.size.width)) << "the best score stands under the score";
    // A pixel counts as cream digit ink only if its red, green and blue are each above these
    // levels.
    auto cream = [](platform::PixelBuffer::RGBA c) { return c.r > 215 && c.g > 205 && c.b > 180; };
    // inked[y] is true when any pixel in the score's columns on row y (counted from the top) is
    // cream; only the top 60 rows are scanned.
    std::vector<bool> inked(60);
    for (int y = 0; y < 60; ++y)
        for (int x = left; x < right; ++x)
            inked[y] = inked[y] || cream(frame.at(x, y));
    // Gives the first row at or after y whose flag equals `value`, or 60 if there is none.
    auto firstFrom = [&](int y, bool value) {
        while (y < 60 && inked[y] != value)
            ++y;
        return y;
    };
    // The first inked band is the score and the next one is the best. For example, rows 8 to 25
    // and 30 to 40 inked give scoreTop 8, scoreEnd 26, bestTop 30, bestEnd 41.
    const int scoreTop = firstFrom(0, true), scoreEnd = firstFrom(scoreTop, false);
    const int bestTop = firstFrom(scoreEnd, true), bestEnd = firstFrom(bestTop, false);
    EXPECT_GE(scoreEnd - scoreTop, 14) << "the score's digits, in points";
    EXPECT_LT(scoreEnd, bestTop) << "the score and the best score touch";
    EXPECT_GE(bestEnd - bestTop, 7) << "the best score's digits";
    EXPECT_LT(bestEnd, 50) << "the best score stays in the corner";

    // The band under the score is solid and dark: right of its digits.
    platform::PixelBuffer::RGBA band = frame.at(480 - 50, 10);
    const assetgen::Colour under{band.r / 255.0, band.g / 255.0, band.b / 255.0};
    // The band colour, scaled to 0 to 1, must contrast with cream by a ratio of at least 7.
    EXPECT_GE(assetgen::contrastRatio(under, assetgen::kCream), 7.0);
}

} // namespace game_hud_test
