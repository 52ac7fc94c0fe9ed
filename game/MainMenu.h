// The main menu: the title picture and a row of five buttons (play, high scores, how-to, options, the
// brand). Without Game Center the second slot is a silent blank so the row keeps its width. Entering it
// applies the stored volumes and starts "song1.mp3". It is the Game Center manager's delegate while the
// leaderboard is asked for, and shows it over the game on the application delegate's root controller.
// Main thread only.
#pragma once

#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "game/ServiceSeams.h"

class MainMenu : public CCLayer, public game::QuibGameCenterManagerDelegate {
public:
    static platform::Ref<CCScene> scene();
    // Reads "kMusicVolume" (0.75 when absent) and "kEffectsVolume" (1.0) and gives them to the audio.
    static void configureAudioVolume();

    ~MainMenu() override;
    bool init() override;

    void onPlay(platform::Object* sender);
    void onHowTo(platform::Object* sender);
    void onOptions(platform::Object* sender);
    void onHighScores(platform::Object* sender);
    void onSpace(platform::Object* sender);
    void onOrvo(platform::Object* sender);

    // `controller` must be a platform view controller; anything else is ignored.
    void pushLeaderboard(platform::Object* controller) override;
    void popLeaderboard(platform::Object* controller) override;
};
