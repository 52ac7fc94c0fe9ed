// A determinate progress indicator drawn as a pie: a faint white disc with a white ring, filled in solid
// white clockwise from 12 o'clock as `progress` goes from 0 to 1. Main thread only.
#pragma once

#include "platform/ui/ProgressView.h"

class ZQRoundProgressView : public platform::ProgressView {
public:
    static constexpr float kDefaultSize = 37;

    // 37 x 37 points at the origin.
    bool initWithDefaultSize();
    void drawRect(platform::Rect rect) override;
    bool drawsContent() const override { return true; }
};
