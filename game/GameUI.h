// The play scene's controls: the pause button at the top right and the fast-forward button with its
// backdrop (bottom left on level 1, where the top left holds scenery, top left elsewhere). The pause
// overlay is shown as one of its children. Its children are found by tag: the fast-forward menu has
// tag 10 and its button tag 100. Main thread only.
#pragma once

#include "engine/CCNode.h"
#include "platform/ui/AlertView.h"

class GameUI : public CCNode, public platform::AlertViewDelegate {
public:
    static constexpr int kSpeedMenuTag = 10;
    static constexpr int kSpeedButtonTag = 100;
    // Where the alert's second button leads.
    static constexpr const char* kLink = "https://parkdash.example.com/";

    static platform::Ref<GameUI> ui();
    bool init() override;

    // Pauses the run and shows the overlay, only while the run is playing.
    void onPauseButton(platform::Object* sender);
    // Toggles fast-forward (speed boost 1 and 2) and puts every running action under the new factor.
    void onSpeedButton(platform::Object* sender);
    void showPauseGameDialog();

    // Resumes the run; any button but the first also opens kLink.
    void alertView(platform::AlertView* alertView, int buttonIndex) override;
};
