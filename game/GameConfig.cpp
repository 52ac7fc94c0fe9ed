/*
 * Holds the shared difficulty rules, driven by the current score and the persons on the play
 * layer: when to force a spawn, how fast spawns speed up, and the odds of panic and handicaps.
 */
#include "game/GameConfig.h"

#include "game/GameHUD.h"
#include "game/GameObjects.h"
#include "game/GameRandom.h"
#include "game/GameScene.h"
#include "game/MovingObject.h"
#include "platform/foundation/SharedInstance.h"

namespace {
platform::SharedInstance<GameConfig> gShared;

// The persons of the current run; none without a play scene or persons layer.
template <class F> void forEachPerson(F&& f) {
    GameScene* scene = GameScene::instance();
    GameObjects* objects = scene ? scene->gameObjects() : nullptr;
    if (!objects || !objects->children()) return;
    for (CCNode* child : objects->children()->as<CCNode>())
        if (!f(child)) return;
}
} // namespace

GameConfig* GameConfig::sharedInstance() {
    return gShared.get();
}

void GameConfig::reset() {
    gShared.purge();
}

bool GameConfig::shouldForceSpawn(int n) const {
    const int64_t score = GameHUD::getScore();
    if (n <= 1 && score > 1) return true;
    if (n <= 2 && score > 5) return true;
    if (n <= 3 && score > 25) return true;
    // Above 50 the limit grows with the score; at 100, any n below 7 forces a spawn.
    return score > 50 && n < score / 25 + 3;
}

int GameConfig::increaseSpawnInterval(int interval) const {
    const uint32_t score = GameHUD::getScore();
    // Scores such as 30, 31, 32 or 45 keep the interval; otherwise it drops by 1, or by 2 under a
    // 2.0 speed boost, and never goes below 0.
    if (score >= 16 && score % 15 <= 2) return interval;
    int next = interval - 1;
    GameScene* scene = GameScene::instance();
    if (scene && scene->speedBoost() == 2.0f) --next;
    return next < 0 ? 0 : next;
}

float GameConfig::createPanic() const {
    int units = 0;
    forEachPerson([&](CCNode* child) {
        auto* person = dynamic_cast<MovingObject*>(child);
        // Type 5 counts double, and two units already panicking block new panic; at score 30, p =
        // 0.4.
        if (person && person->panic() >= 0) units += person->def().type == 5 ? 2 : 1;
        return units < 2;
    });
    if (units >= 2) return 0;
    const uint32_t score = GameHUD::getScore();
    if (score <= 4) return 0;
    const float p = float(score / 100.0 + 0.1);
    return p > 0.7f ? 0.7f : p;
}

float GameConfig::createHandicap() {
    const uint32_t score = GameHUD::getScore();
    if (score <= 3) return 0;
    int sum = 0;
    forEachPerson([&](CCNode* child) {
        auto* figure = dynamic_cast<defobject*>(child);
        if (!figure) return true;
        const int type = figure->def().type;
        auto* person = dynamic_cast<MovingObject*>(child);
        // A type 2 figure counts unless it is unloaded, and type 5 always counts 2; a sum above 2
        // stops the walk and gives 0.
        if (type == 2 && !(person && person->unloaded())) sum += 1;
        if (type == 5) sum += 2;
        return sum <= 2;
    });
    if (sum > 2) return 0;
    if (score > 19) {
        const float p = float(score / 100.0);
        return p > 0.8f ? 0.8f : p;
    }
    if (handiOccured_ || score <= 5) return 0.2f;
    const float r = GameRandom::unit();
    // (score - 5) / 45 is integer division and is 0 for scores 6–19, so the threshold is 0.7. The
    // first success sets handiOccured_, after which 0.2 is returned.
    if (double(r) < (score - 5) / 45 + 0.7) {
        handiOccured_ = true;
        return 1.0f;
    }
    return 0;
}
