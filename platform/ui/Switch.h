// An on/off switch: a tap inside toggles it and sends ValueChanged. It has the platform's fixed size (94 x 27
// points) whatever frame it is given. See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include "platform/ui/Control.h"

namespace platform {

class Switch : public Control {
public:
    static constexpr Size kSize{94, 27};

    // Keeps the frame's origin and takes the fixed size.
    bool initWithFrame(Rect frame) override;

    bool isOn() const { return on_; }
    // Sends no event: only a touch does.
    void setOn(bool on, bool animated = false);

    Size sizeThatFits(Size size) const override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    bool on_ = false;
};

} // namespace platform
