// The run's score and the current level's statistics, the score display of the play screen, the level's
// statistics file and the score report. The counters are class-level values, one set for the whole
// application, holding the statistics of the level chosen last.
//
// The statistics file of level N is "scores<N>.dat" in Documents: a keyed archive of four integers
// ("bestScore", "runsPlayed", "avgLoads", "loadsCompleted"). It is replaced atomically; an empty or
// unreadable file counts as no file. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCNode.h"
#include "engine/CCSprite.h"

class GameHUD : public CCNode {
public:
    static platform::Ref<GameHUD> hud();
    bool init() override;

    static void resetScore();
    static uint32_t getScore();
    static uint32_t bestScore();
    static uint32_t runsPlayed();
    static uint32_t loadsCompleted();
    // loadsCompleted / runsPlayed in integer division; 0 without runs.
    static uint32_t avgLoads();
    // The best score shown on the HUD was beaten during this run.
    static bool newBestScore();
    // The next loadBestScore reads the file again.
    static void forceScoresReload();
    // One load delivered.
    static void increaseScore();
    // Full path of the current level's statistics file.
    static std::string getScoresFile();
    // Writes the statistics when they changed, logs a new best score to the metrics and reports the score.
    static void saveBestScore();
    // Reads the current level's statistics unless they are loaded.
    static void loadBestScore();
    // The run's score to the level's leaderboard, when Game Center is there and signed in.
    static void reportScore();
    // Every class-level value back to launch (tests).
    static void resetStatistics();

    // Timer, every 0.1 s: shows a changed score, and a beaten best score.
    void updateScores(ccTime dt);
    void updateScoreLabel();
    void updateBestScoreLabel();

    CCBitmapFontAtlas* scoreLabel() const { return scoreLabel_.get(); }
    CCBitmapFontAtlas* bestScoreLabel() const { return bestScoreLabel_.get(); }
    CCSprite* bestScoreStar() const { return bestScoreStar_.get(); }

private:
    platform::Ref<CCBitmapFontAtlas> scoreLabel_, bestScoreLabel_;
    platform::Ref<CCSprite> bestScoreStar_;
    uint32_t lastScore_ = 0;
    uint32_t oldBestScore_ = 0;
};
