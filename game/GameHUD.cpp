#include "game/GameHUD.h"

#include <cinttypes>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/ChooseLevelMenuu.h"
#include "game/Leaderboards.h"
#include "game/ServiceSeams.h"
#include "game/MenuSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

namespace {
struct Statistics {
    uint32_t score = 0, bestScore = 0, runsPlayed = 0, loadsCompleted = 0, storedAvgLoads = 0;
    bool dirty = false, newBestScore = false;
};
Statistics gStats;

const char* const kBestScore = "bestScore";
const char* const kRunsPlayed = "runsPlayed";
const char* const kAvgLoads = "avgLoads";
const char* const kLoadsCompleted = "loadsCompleted";
constexpr float kBestScoreScale = 0.6f;

// The layout, in points of the 480 x 320 screen (times the content scale factor), x from the right edge and
// y from the top. The band fills the top-right corner above every level's toilets; the pause button stands
// on its right end. The score starts after the band's roll and grows to the right: 9999 still ends before
// the button. Its foot stays on the band's lower edge, above level 2's wheelchair toilet.
constexpr float kScoreLeft = 97;
constexpr float kScoreFoot = 28;
// The star stands left of the best score, its centre this far from the figure's left edge and above its foot.
constexpr float kStarBefore = 9;
constexpr float kStarRise = 9;

struct BestScorePlace {
    float x, foot, anchorX;
};
// The best score stands under the band's left end, between level 1's two upper toilets. On level 2 the
// wheelchair toilet stands there: the best score ends just before the band, in the score's row.
BestScorePlace bestScorePlace(int level) {
    if (level == 2) return {129, 22, 1};
    return {104, 48, 0};
}
} // namespace

Ref<GameHUD> GameHUD::hud() {
    auto hud = platform::make<GameHUD>();
    return hud->init() ? hud : nullptr;
}

bool GameHUD::init() {
    if (!CCNode::init()) return false;
    gStats.newBestScore = false;
    lastScore_ = 0;
    oldBestScore_ = gStats.bestScore;

    CCDirector* director = CCDirector::sharedDirector();
    const CGSize win = director->winSize();
    const float s = director->contentScaleFactor();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        CCFileUtils::deviceSpecificFileName("buttons.plist"));
    if (Ref<CCSprite> area = game::frameSprite("2032_UI_scorearea.png")) {
        const CGSize size = area->contentSize();
        area->setPosition(CGPointMake(win.width - size.width / 2, win.height - size.height / 2));
        addChild(area.get());
    }
    scoreLabel_ = CCBitmapFontAtlas::bitmapFontAtlasWithString("10", "playscreen.fnt");
    bestScoreLabel_ = CCBitmapFontAtlas::bitmapFontAtlasWithString("10", "playscreen.fnt");
    if (!scoreLabel_ || !bestScoreLabel_) return false;
    scoreLabel_->setAnchorPoint(CGPointMake(0, 0));
    scoreLabel_->setPosition(CGPointMake(win.width - kScoreLeft * s, win.height - kScoreFoot * s));
    const BestScorePlace best = bestScorePlace(ChooseLevelMenuu::getLevel());
    bestScoreLabel_->setAnchorPoint(CGPointMake(best.anchorX, 0));
    bestScoreLabel_->setPosition(CGPointMake(win.width - best.x * s, win.height - best.foot * s));
    // The best score, the lesser figure, is drawn smaller (from its foot).
    bestScoreLabel_->setScale(kBestScoreScale);
    addChild(scoreLabel_.get());
    addChild(bestScoreLabel_.get());
    // A picture like the band: without it the figures still show.
    bestScoreStar_ = game::frameSprite("2032_UI_beststar.png");
    if (bestScoreStar_) addChild(bestScoreStar_.get());
    updateScoreLabel();
    updateBestScoreLabel();
    schedule(SEL(GameHUD, updateScores), 0.1f);
    return true;
}

void GameHUD::updateScores(ccTime) {
    if (gStats.score == lastScore_) return;
    updateScoreLabel();
    lastScore_ = gStats.score;
    if (gStats.bestScore > oldBestScore_) {
        updateBestScoreLabel();
        oldBestScore_ = gStats.bestScore;
        gStats.newBestScore = true;
    }
}

void GameHUD::updateScoreLabel() {
    scoreLabel_->setString(platform::format("%u", gStats.score));
}

void GameHUD::updateBestScoreLabel() {
    bestScoreLabel_->setString(platform::format("%u", gStats.bestScore));
    if (!bestScoreStar_) return;
    // The star keeps beside the figure, which may grow to the left.
    const float s = CCDirector::sharedDirector()->contentScaleFactor();
    const CGPoint at = bestScoreLabel_->position();
    const float left = at.x - bestScoreLabel_->anchorPoint().x * bestScoreLabel_->contentSize().width *
                                  bestScoreLabel_->scaleX();
    bestScoreStar_->setPosition(CGPointMake(left - kStarBefore * s, at.y + kStarRise * s));
}

void GameHUD::resetScore() {
    gStats.score = 0;
}

uint32_t GameHUD::getScore() {
    return gStats.score;
}

uint32_t GameHUD::bestScore() {
    return gStats.bestScore;
}

uint32_t GameHUD::runsPlayed() {
    return gStats.runsPlayed;
}

uint32_t GameHUD::loadsCompleted() {
    return gStats.loadsCompleted;
}

uint32_t GameHUD::avgLoads() {
    return gStats.runsPlayed == 0 ? 0 : gStats.loadsCompleted / gStats.runsPlayed;
}

bool GameHUD::newBestScore() {
    return gStats.newBestScore;
}

void GameHUD::forceScoresReload() {
    gStats.runsPlayed = 0;
}

void GameHUD::increaseScore() {
    if (gStats.score == 0) ++gStats.runsPlayed; // a run counts from its first load
    ++gStats.loadsCompleted;
    ++gStats.score;
    if (gStats.score > gStats.bestScore) gStats.bestScore = gStats.score;
    gStats.dirty = true;
}

std::string GameHUD::getScoresFile() {
    return platform::stringByAppendingPathComponent(
        platform::Sandbox::documents(), platform::format("scores%d.dat", ChooseLevelMenuu::getLevel()));
}

void GameHUD::saveBestScore() {
    if (!gStats.dirty) return;
    platform::KeyedArchiver archiver;
    archiver.encodeInt(gStats.bestScore, kBestScore);
    archiver.encodeInt(gStats.runsPlayed, kRunsPlayed);
    archiver.encodeInt(gStats.storedAvgLoads, kAvgLoads);
    archiver.encodeInt(gStats.loadsCompleted, kLoadsCompleted);
    const platform::Bytes data = archiver.finishEncoding();
    const std::string path = getScoresFile();
    // Replaced in one step: a failed write leaves the old file, and the statistics stay to be saved.
    if (!platform::createDirectory(platform::stringByDeletingLastPathComponent(path)) ||
        !platform::writeFileAtomically(path, data)) {
        platform::log("saveBestScore failed: cannot write %s", path.c_str());
        return;
    }
    if (gStats.newBestScore) {
        const std::string value = platform::format("%u", gStats.bestScore);
        game::QuibMetrics::defaultMetrics()->logEvent("highscore", &value);
    }
    reportScore();
    gStats.dirty = false;
}

void GameHUD::loadBestScore() {
    if (gStats.runsPlayed != 0) return;
    // Nothing of the previous level survives a missing or bad file.
    gStats.bestScore = gStats.runsPlayed = gStats.storedAvgLoads = gStats.loadsCompleted = 0;
    const std::string path = getScoresFile();
    if (!platform::fileExists(path)) return;
    std::optional<platform::Bytes> data = platform::readFile(path);
    if (!data) {
        platform::log("loadBestScore failed: cannot read %s", path.c_str());
        return;
    }
    if (data->empty()) return;
    platform::KeyedUnarchiver unarchiver;
    if (!unarchiver.initForReadingWithData(*data)) {
        platform::log("loadBestScore failed: %s is not a statistics archive", path.c_str());
        return;
    }
    int64_t values[4];
    const char* keys[4] = {kBestScore, kRunsPlayed, kAvgLoads, kLoadsCompleted};
    for (int i = 0; i < 4; ++i) {
        values[i] = unarchiver.decodeInt64(keys[i]);
        if (values[i] < 0 || values[i] > int64_t(UINT32_MAX)) {
            platform::log("loadBestScore failed: %s holds %s = %" PRId64, path.c_str(), keys[i], values[i]);
            return;
        }
    }
    gStats.bestScore = uint32_t(values[0]);
    gStats.runsPlayed = uint32_t(values[1]);
    gStats.storedAvgLoads = uint32_t(values[2]);
    gStats.loadsCompleted = uint32_t(values[3]);
}

void GameHUD::reportScore() {
    if (!game::QuibGameCenterManager::isGameCenterAvailable() ||
        !game::QuibGameCenterManager::isAuthenticated())
        return;
    const std::string category = game::leaderboardCategory(ChooseLevelMenuu::getLevel());
    if (category.empty()) return;
    game::QuibGameCenterManager* manager = game::QuibGameCenterManager::sharedManager();
    manager->setDelegate(nullptr);
    manager->reportScore(int64_t(gStats.score), category);
}

void GameHUD::resetStatistics() {
    gStats = Statistics{};
}
