#include "tests/support/game/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/GameHUD.h"
#include "game/GameScene.h"
#include "game/MovingObject.h"
#include "game/TargetObjects.h"

namespace test {

namespace {

// The toilet types a person's path snaps to, in the order they are tried.
std::vector<int> toiletTypesFor(int personType) {
    switch (personType) {
    case 0:
    case 3:
        return {3, 6, 5};
    case 1:
    case 4:
        return {4, 6, 5};
    case 2:
    case 5:
        return {5};
    default:
        return {};
    }
}

float distance(CGPoint a, CGPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

bool ScriptedPlayer::gameOverShown() {
    GameScene* scene = GameScene::instance();
    if (!scene || !scene->children()) return false;
    for (unsigned i = 0; i < scene->children()->count(); ++i)
        if (static_cast<CCNode*>(scene->children()->objectAtIndex(i))->zOrder() == 51) return true;
    return false;
}

void ScriptedPlayer::observe() {
    mostPersons_ = std::max(mostPersons_, game_.persons().size());
    const double now = game_.clock().now();
    if (!runEndedAt_ && GameScene::instance() && !game_.app()->isPlaying() && !game_.app()->isPaused())
        runEndedAt_ = now;
    if (!gameOverAt_ && gameOverShown()) gameOverAt_ = now;
}

int ScriptedPlayer::leadFreePersons() {
    if (GameHUD::getScore() >= loads_ || !game_.app()->isPlaying()) return 0;
    const CGSize window = game_.director()->winSize();
    const float margin = 8 * game_.director()->contentScaleFactor();
    int led = 0;
    // Persons may go while a path is drawn (a run that ends takes them out of play): look each one up again.
    const size_t count = game_.persons().size();
    for (size_t i = 0; i < count; ++i) {
        std::vector<MovingObject*> persons = game_.persons();
        if (i >= persons.size() || GameHUD::getScore() >= loads_ || !game_.app()->isPlaying()) break;
        MovingObject* person = persons[i];
        const CGPoint from = person->position();
        if (person->state() != 1 || from.x < margin || from.x > window.width - margin || from.y < margin ||
            from.y > window.height - margin)
            continue;
        const TargetObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (int type : toiletTypesFor(person->def().type))
            for (TargetObject* toilet : game_.toilets())
                if (toilet->tag() == type && distance(from, toilet->position()) < best) {
                    best = distance(from, toilet->position());
                    nearest = toilet;
                }
        if (!nearest) continue;
        // A finger's way in steps of 8 points, ending on the toilet.
        const platform::Point a = game_.screenPoint(from), b = game_.screenPoint(nearest->position());
        const int steps = std::max(2, int(std::hypot(b.x - a.x, b.y - a.y) / 8));
        std::vector<platform::Point> way;
        for (int k = 0; k <= steps; ++k) {
            const float t = float(k) / float(steps);
            way.push_back(platform::Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        game_.drag(way);
        ++pathsDrawn_;
        ++led;
    }
    return led;
}

bool ScriptedPlayer::playUntilGameOver(double seconds) {
    game_.afterFrame = [this] { observe(); };
    const double end = game_.clock().now() + seconds;
    observe();
    while (!gameOverAt_ && game_.clock().now() < end) {
        const double round = game_.clock().now() + 0.5;
        leadFreePersons();
        while (!gameOverAt_ && game_.clock().now() < round)
            game_.frames(1);
    }
    game_.afterFrame = nullptr;
    return gameOverAt_.has_value();
}

} // namespace test
