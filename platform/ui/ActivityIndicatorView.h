// A spinning wheel that shows work going on: twelve spokes whose brightness turns around once a second
// while animating. The styles are the platform's: large white (37 points), white and grey (20 points).
// Hidden while stopped unless told otherwise. See Responder.h for the UI layer's error model; main thread
// only (it turns on a timer of the main run loop).
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace platform {

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

class ActivityIndicatorView : public View {
public:
    ~ActivityIndicatorView() override;
    // The style's size at the origin.
    bool initWithActivityIndicatorStyle(ActivityIndicatorViewStyle style);
    bool initWithFrame(Rect frame) override;

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    // Resizes to the style's size, keeping the center.
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
    static Size sizeForStyle(ActivityIndicatorViewStyle style);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    // Which spoke is brightest (0 at 12 o'clock, counting clockwise); moves once per twelfth of a second.
    int phase() const { return phase_; }

    Size sizeThatFits(Size size) const override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    void step();

    ActivityIndicatorViewStyle style_ = ActivityIndicatorViewStyle::White;
    bool animating_ = false, hidesWhenStopped_ = true;
    int phase_ = 0;
    Ref<Timer> timer_;
};

} // namespace platform
