/*
 * Plays a level automatically by drawing paths with the finger. Each round leads persons in state
 * 5 to the nearest screen edge and persons in state 1 to a toilet of a fitting type, then lets
 * half a second of clock pass. A path is straight when it is clear of the level's obstacle
 * polygons, or else bends once through a grid point. It is rejected when it comes near other
 * persons or their drawn paths, and a way out is also rejected when it passes a toilet. An
 * afterFrame observer records the most persons seen, when the run ended and when the game-over
 * layer appeared.
 */
#include "tests/support/game/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/ChooseLevelMenuu.h"
#include "game/GameHUD.h"
#include "game/GameOverScene.h"
#include "game/GameScene.h"
#include "game/MovingObject.h"
#include "game/Path.h"
#include "game/TargetObjects.h"

namespace test {

namespace {

// The toilet types a person's path snaps to, in the order they are tried.
std::vector<int> toiletTypesFor(int personType) {
    // The candidates are sorted by distance afterwards, so this order only settles ties; types not
    // listed get no toilet and are never led to one.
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

// Even-odd ray casting. The crossing test only divides when the edge's ends lie on opposite sides
// of p.y, so a horizontal edge never divides by zero.
bool inside(const game::ObstaclePolygon& polygon, CGPoint p) {
    bool in = false;
    for (int i = 0, j = polygon.count - 1; i < polygon.count; j = i++) {
        const game::LevelPoint a = polygon.vertices[i], b = polygon.vertices[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

} // namespace

// Game over is recognised as a child of the play scene whose first child is a GameOverScene.
bool ScriptedPlayer::gameOverShown() {
    GameScene* scene = GameScene::instance();
    if (!scene || !scene->children()) return false;
    for (unsigned i = 0; i < scene->children()->count(); ++i) {
        auto* child = static_cast<CCNode*>(scene->children()->objectAtIndex(i));
        if (child->children() && child->children()->count() > 0 &&
            dynamic_cast<GameOverScene*>(child->children()->objectAtIndex(0)))
            return true;
    }
    return false;
}

void ScriptedPlayer::observe() {
    mostPersons_ = std::max(mostPersons_, game_.persons().size());
    const double now = game_.clock().now();
    // Each time is recorded once, at the first frame its condition holds. The run counts as ended
    // when a play scene exists and the application is neither playing nor paused.
    if (!runEndedAt_ && GameScene::instance() && !game_.app()->isPlaying() && !game_.app()->isPaused())
        runEndedAt_ = now;
    if (!gameOverAt_ && gameOverShown()) gameOverAt_ = now;
}

// The obstacles come from the level chosen when the player is built, in GL pixels at the
// director's scale, so the player must be built after the level is set.
ScriptedPlayer::ScriptedPlayer(GameDriver& game, unsigned loads) : game_(game), loads_(loads) {
    const float s = game_.director()->contentScaleFactor();
    obstacles_ = game::LevelGeometry::obstaclePolygonsInPixels(ChooseLevelMenuu::getLevel(), s);
}

bool ScriptedPlayer::blocked(CGPoint a, CGPoint b) const {
    // The finger must not come into an obstacle (with a margin for the person's width).
    const float margin = 10 * game_.director()->contentScaleFactor();
    // Samples every 4 pixels with both ends included: a 100-pixel segment gives 25 steps and 26
    // tested points.
    const int samples = std::max(1, int(distance(a, b) / 4));
    for (int i = 0; i <= samples; ++i) {
        const float t = float(i) / float(samples);
        const CGPoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        // Near its ends (a person standing by an obstacle, a toilet beside one) only the point itself counts.
        const bool nearEnd = std::min(distance(p, a), distance(p, b)) < 1.5f * margin;
        const float m = nearEnd ? 0 : margin;
        // Each sample is tested at its centre and at four points offset by the margin, a cross
        // rather than a full disc.
        for (const game::ObstaclePolygon& polygon : obstacles_)
            for (CGPoint q : {p, CGPoint{p.x + m, p.y}, CGPoint{p.x - m, p.y}, CGPoint{p.x, p.y + m},
                              CGPoint{p.x, p.y - m}})
                if (inside(polygon, q)) return true;
    }
    return false;
}

std::vector<CGPoint> ScriptedPlayer::route(CGPoint from, CGPoint to) const {
    if (!blocked(from, to)) return {from, to};
    // Round an obstacle through the one grid point whose two legs are clear and shortest together.
    const CGSize window = game_.director()->winSize();
    // At scale 1 in a 480 × 320 window the grid has 23 × 15 = 345 points, with the border left
    // out. They are tried in order of total length until both legs are clear; an empty route means
    // no point qualifies.
    const float step = 20 * game_.director()->contentScaleFactor();
    std::vector<std::pair<float, CGPoint>> corners;
    for (float x = step; x < window.width; x += step)
        for (float y = step; y < window.height; y += step)
            corners.push_back({distance(from, {x, y}) + distance(CGPoint{x, y}, to), CGPoint{x, y}});
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [length, via] : corners)
        if (!blocked(from, via) && !blocked(via, to)) return {from, via, to};
    return {};
}

void ScriptedPlayer::dragAlong(const std::vector<CGPoint>& corners) {
    // The finger moves in steps of at most 8 points.
    std::vector<platform::Point> way{game_.screenPoint(corners.front())};
    for (size_t c = 1; c < corners.size(); ++c) {
        const platform::Point a = game_.screenPoint(corners[c - 1]), b = game_.screenPoint(corners[c]);
        const int steps = std::max(2, int(std::hypot(b.x - a.x, b.y - a.y) / 8) + 1);
        for (int k = 1; k <= steps; ++k) {
            const float t = float(k) / float(steps);
            way.push_back(platform::Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    game_.drag(way);
}

bool ScriptedPlayer::passesAToilet(CGPoint a, CGPoint b) const {
    const float s = game_.director()->contentScaleFactor();
    // Sampling starts one step past a, so the start point is never tested while b is, and a way
    // that ends on a toilet counts as passing it.
    const int samples = std::max(1, int(distance(a, b) / 4));
    for (int i = 1; i <= samples; ++i) {
        const float t = float(i) / float(samples);
        const CGPoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        for (TargetObject* toilet : game_.toilets())
            if (distance(p, toilet->position()) < toilet->radius() + 4 * s) return true;
    }
    return false;
}

bool ScriptedPlayer::busy(const TargetObject* toilet, const MovingObject* leading) const {
    const float s = game_.director()->contentScaleFactor();
    for (MovingObject* other : game_.persons()) {
        // The leading person and persons in states 3 and 6 never make a toilet busy.
        if (other == leading || other->state() == 3 || other->state() == 6) continue;
        if (distance(other->position(), toilet->position()) < 50 * s) return true;
        Path* path = other->path();
        // A walker in state 2 whose path ends exactly at the toilet's position also claims it; the
        // points are compared for exact equality.
        if (other->state() == 2 && path && path->getNumPoints() > 0 &&
            path->getLastPointLocation() == toilet->position())
            return true;
    }
    return false;
}

bool ScriptedPlayer::crossesOthers(const std::vector<CGPoint>& way, const MovingObject* leading) const {
    const float clearance = 28 * game_.director()->contentScaleFactor();
    std::vector<CGPoint> taken;
    for (MovingObject* other : game_.persons()) {
        // Other persons' positions and path points are kept at a clearance of 28 pixels at scale
        // 1. Samples every 6 pixels start past each leg's start, so the leading person's own
        // position is skipped.
        if (other == leading || other->state() == 3 || other->state() == 6) continue;
        taken.push_back(other->position());
        if (Path* path = other->path(); path && other->state() == 2)
            for (int i = 0; i < path->getNumPoints(); ++i)
                taken.push_back(path->getPathPointAtIndex(i).location);
    }
    for (size_t c = 1; c < way.size(); ++c) {
        const int samples = std::max(1, int(distance(way[c - 1], way[c]) / 6));
        for (int i = 1; i <= samples; ++i) {
            const float t = float(i) / float(samples);
            const CGPoint p{way[c - 1].x + (way[c].x - way[c - 1].x) * t,
                            way[c - 1].y + (way[c].y - way[c - 1].y) * t};
            for (CGPoint q : taken)
                if (distance(p, q) < clearance) return true;
        }
    }
    return false;
}

std::vector<CGPoint> ScriptedPlayer::wayOut(MovingObject* person) const {
    const CGPoint from = person->position();
    const CGSize window = game_.director()->winSize();
    const float m = 4 * game_.director()->contentScaleFactor();
    std::vector<CGPoint> way;
    for (CGPoint edge : {CGPoint{from.x, m}, CGPoint{from.x, window.height - m}, CGPoint{m, from.y},
                         CGPoint{window.width - m, from.y}}) {
        // An edge no nearer than the best accepted way is skipped. The result is therefore the
        // nearest edge whose route is clear, snaps to no toilet and crosses no one; when distances
        // are equal, the earlier edge is kept.
        if (!way.empty() && distance(from, edge) >= distance(from, way.back())) continue;
        std::vector<CGPoint> candidate = route(from, edge);
        bool snaps = false;
        for (size_t c = 1; c < candidate.size(); ++c)
            snaps = snaps || passesAToilet(candidate[c - 1], candidate[c]);
        if (!candidate.empty() && !snaps && !crossesOthers(candidate, person)) way = candidate;
    }
    return way;
}

std::vector<CGPoint> ScriptedPlayer::wayToAToilet(MovingObject* person) const {
    const CGPoint from = person->position();
    std::vector<std::pair<float, TargetObject*>> kind;
    for (int type : toiletTypesFor(person->def().type))
        for (TargetObject* toilet : game_.toilets())
            if (toilet->tag() == type) kind.push_back({distance(from, toilet->position()), toilet});
    // Candidates of every allowed type are sorted together by straight-line distance; stable_sort
    // keeps the type order among equal distances.
    std::stable_sort(kind.begin(), kind.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [length, toilet] : kind) {
        // The first toilet that is free and can be reached without crossing others wins; an empty
        // way means no toilet qualifies for now.
        if (busy(toilet, person)) continue;
        std::vector<CGPoint> way = route(from, toilet->position());
        if (!way.empty() && !crossesOthers(way, person)) return way;
    }
    return {};
}

int ScriptedPlayer::leadFreePersons() {
    const CGSize window = game_.director()->winSize();
    const float margin = 8 * game_.director()->contentScaleFactor();
    int led = 0;
    // Those out of a toilet first (they stand by it), then the free walkers. Persons may go while a path is
    // drawn (a run that ends takes them out of play): the list is read again for each one.
    for (int state : {5, 1}) {
        // The count is taken once for each state; an index past the shrunken list ends the round
        // early.
        const size_t count = game_.persons().size();
        for (size_t i = 0; i < count; ++i) {
            std::vector<MovingObject*> persons = game_.persons();
            if (i >= persons.size() || GameHUD::getScore() >= loads_ || !game_.app()->isPlaying()) return led;
            MovingObject* person = persons[i];
            const CGPoint from = person->position();
            // Persons within 8 pixels (at scale 1) of the window's edge are left alone.
            if (person->state() != state || from.x < margin || from.x > window.width - margin ||
                from.y < margin || from.y > window.height - margin)
                continue;
            std::vector<CGPoint> way = state == 5 ? wayOut(person) : wayToAToilet(person);
            if (way.empty()) continue;
            // Each drag runs its own refreshes, so the clock and the persons move while the round
            // goes on.
            dragAlong(way);
            ++pathsDrawn_;
            ++led;
        }
    }
    return led;
}

bool ScriptedPlayer::playUntilGameOver(double seconds) {
    // The observer runs on every refresh, including those run inside drags, so a game over during
    // a drag is caught; it is removed before returning.
    game_.afterFrame = [this] { observe(); };
    const double end = game_.clock().now() + seconds;
    observe();
    while (!gameOverAt_ && game_.clock().now() < end) {
        // Drags move the clock too, so a round that drew long paths can already be past its half
        // second and run no extra frames.
        const double round = game_.clock().now() + 0.5;
        leadFreePersons();
        while (!gameOverAt_ && game_.clock().now() < round)
            game_.frames(1);
    }
    game_.afterFrame = nullptr;
    return gameOverAt_.has_value();
}

} // namespace test
