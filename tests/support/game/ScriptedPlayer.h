// A player for the end-to-end runs: every 0.5 s of game time it drags, from each free person on the
// screen, a path to the nearest toilet of the person's kind (men: men's, unisex, wheelchair; women:
// women's, unisex, wheelchair; wheelchair users: wheelchair toilets only), and from each person out of a
// toilet a path out over the nearest edge; a way that would run into an obstacle of the picture goes
// round it through one corner, and a way that would come near another person or the path another person
// follows, or end at a toilet someone else is at or heading for, waits for a later round. Once the run has
// the set number of loads it stops leading and the run ends by itself (a crash or a panic). The player uses
// only what a player sees and touches: the game gains no rule or shortcut for it.
#pragma once

#include <optional>
#include <vector>

#include "game/LevelGeometry.h"
#include "tests/support/game/GameDriver.h"

class MovingObject;
class TargetObject;

namespace test {

class ScriptedPlayer {
public:
    // The level is the current one (its obstacles are read here).
    ScriptedPlayer(GameDriver& game, unsigned loads);

    // Plays the running play scene until the game-over overlay shows or `seconds` of game time pass.
    // Answers whether the overlay showed.
    bool playUntilGameOver(double seconds);

    // One round: a path from each free person on the screen to its nearest toilet; answers how many.
    int leadFreePersons();

    // Game time (the clock's seconds) when the run stopped playing and when the overlay showed.
    std::optional<double> runEndedAt() const { return runEndedAt_; }
    std::optional<double> gameOverAt() const { return gameOverAt_; }
    // The most persons seen on the layer at once, and the paths drawn.
    size_t mostPersons() const { return mostPersons_; }
    int pathsDrawn() const { return pathsDrawn_; }

    // The game-over overlay is on the play scene.
    static bool gameOverShown();

private:
    void observe();
    // Whether a finger going straight from a to b would come into an obstacle (GL pixels).
    bool blocked(CGPoint a, CGPoint b) const;
    // The corners of a way from one point to another around the obstacles; empty when there is none.
    std::vector<CGPoint> route(CGPoint from, CGPoint to) const;
    void dragAlong(const std::vector<CGPoint>& corners);
    // Whether a path along a to b would come within reach of a toilet (and end there).
    bool passesAToilet(CGPoint a, CGPoint b) const;
    // Someone else stands by the toilet or has a path ending there.
    bool busy(const TargetObject* toilet, const MovingObject* leading) const;
    // To the nearest edge without passing a toilet; to the nearest free toilet of the person's kind.
    std::vector<CGPoint> wayOut(MovingObject* person) const;
    // Whether a way comes near another person or the path another person follows.
    bool crossesOthers(const std::vector<CGPoint>& way, const MovingObject* leading) const;
    std::vector<CGPoint> wayToAToilet(MovingObject* person) const;
    void frames(int n);

    GameDriver& game_;
    std::vector<game::ObstaclePolygon> obstacles_;
    unsigned loads_;
    std::optional<double> runEndedAt_, gameOverAt_;
    size_t mostPersons_ = 0;
    int pathsDrawn_ = 0;
};

} // namespace test
