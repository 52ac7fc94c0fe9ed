// The screen: its size in points and its pixels per point. Both are settings (the launcher's options,
// tests); by default a 480 × 320 landscape screen at scale 1. Main thread only.
#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

namespace platform {

class Screen final : public Object {
public:
    static Screen* mainScreen();
    // Back to the defaults (tests).
    static void resetMainScreen();

    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds) { bounds_ = bounds; }
    // The bounds less the status bar (20 points at the top) while it is shown.
    Rect applicationFrame() const;
    float scale() const { return scale_; }
    void setScale(float scale) { scale_ = scale; }

    static constexpr float kStatusBarHeight = 20;

private:
    Screen() = default;
    Rect bounds_{{0, 0}, {480, 320}};
    float scale_ = 1;
};

} // namespace platform
