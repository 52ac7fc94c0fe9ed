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
    for (CCBitmapFontAtlas* label : {scoreLabel_.get(), bestScoreLabel_.get()})
        label->setAnchorPoint(CGPointMake(0.5f, 0));
    const float t = scoreLabel_->contentSize().height;
    scoreLabel_->setPosition(CGPointMake(win.width - 52 * s, win.height - t - 2 * s));
    bestScoreLabel_->setPosition(CGPointMake(win.width - 52 * s, win.height - t - 15 * s));
    // The rows stand 13 points apart and the score's digits are taller than that: the best score, the lesser
    // figure, is drawn smaller (from its foot) so that the two never touch.
    bestScoreLabel_->setScale(kBestScoreScale);
    addChild(scoreLabel_.get());
    addChild(bestScoreLabel_.get());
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
