// A player for the end-to-end runs: every 0.5 s of game time it drags, from each free person on the
// screen, a straight path to the nearest toilet of the person's kind (men: men's, unisex, wheelchair;
// women: women's, unisex, wheelchair; wheelchair users: wheelchair toilets only), until the run has the set
// number of loads; then it stops leading and the run ends by itself (a crash or a panic). The player uses
// only what a player sees and touches: the game gains no rule or shortcut for it.
#pragma once

#include <optional>

#include "tests/support/game/GameDriver.h"

namespace test {

class ScriptedPlayer {
public:
    ScriptedPlayer(GameDriver& game, unsigned loads) : game_(game), loads_(loads) {}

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
    void frames(int n);

    GameDriver& game_;
    unsigned loads_;
    std::optional<double> runEndedAt_, gameOverAt_;
    size_t mostPersons_ = 0;
    int pathsDrawn_ = 0;
};

} // namespace test
