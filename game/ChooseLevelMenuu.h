// The level-choice screen's class, which owns the current level: one process-wide value that the
// scenery, toilets, spawn points, sounds, score file and leaderboard names read. 0 until the player first
// chooses a level, and then read as 1. Main thread only.
#pragma once

#include "engine/CCLayer.h"

class ChooseLevelMenuu : public CCLayer {
public:
    // The current level; 1 while none was chosen.
    static int getLevel();
    // A different value first makes the statistics reload (the next load reads the new level's file).
    static void setLevel(int level);
    // Back to "no level chosen" (tests).
    static void resetLevel();
};
