// Shows one platform view controller over the engine's GL view: its view is added over the GL view, the
// director pauses, and the GL view flips (from the left to show, from the right to hide; 1 s, as the UI
// layer's animations do: the final state at once). One controller at a time: showing a second, or hiding
// when none is shown, is a programming error (assertion) and changes nothing. Main thread only.
#pragma once

#include "platform/ui/ViewController.h"

class CocoaHelper {
public:
    CocoaHelper() = delete;

    static constexpr double kFlipDuration = 1; // seconds

    static void showUIViewController(platform::ViewController* controller);
    static void hideUIViewController();
    // The controller shown, or null.
    static platform::ViewController* viewController();
    // Forgets the controller without touching the views or the director (tests).
    static void reset();
};
