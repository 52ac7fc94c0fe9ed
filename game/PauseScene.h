// The pause overlay: the pause picture with a menu button and a resume button. The play scene's controls
// add it (in a scene node of its own) while the run is paused; either button resumes the director and the
// run, the menu button after asking for the main menu. Main thread only.
#pragma once

#include "engine/CCLayer.h"
#include "engine/CCScene.h"

class PauseScene : public CCLayer {
public:
    // A new scene node holding one new overlay.
    static platform::Ref<CCScene> scene();
    bool init() override;

    void onResume(platform::Object* sender);
    // Saves the level's statistics when the run changed them, then the main menu at once (no fade);
    // "song1.mp3" is asked for again 0.1 s later.
    void onMenu(platform::Object* sender);

private:
    // Takes the overlay off its parent, with the scene node that holds it.
    void leave();
};
