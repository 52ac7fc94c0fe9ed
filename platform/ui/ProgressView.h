// A bar that shows how far a task has come: `progress` 0...1 fills it from the left. The default style is
// a light rounded track with a blue fill; the bar style is darker, for toolbars. Subclasses draw it their
// own way in drawRect. See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include "platform/ui/View.h"

namespace platform {

enum class ProgressViewStyle { Default = 0, Bar = 1 };

class ProgressView : public View {
public:
    static constexpr float kDefaultHeight = 9;

    // A view of the style's height and 150 points wide, at the origin.
    bool initWithProgressViewStyle(ProgressViewStyle style);
    bool initWithFrame(Rect frame) override;

    ProgressViewStyle progressViewStyle() const { return style_; }
    void setProgressViewStyle(ProgressViewStyle style);
    // Clamped to 0...1 (NaN is 0).
    float progress() const { return progress_; }
    virtual void setProgress(float progress);

    Size sizeThatFits(Size size) const override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    ProgressViewStyle style_ = ProgressViewStyle::Default;
    float progress_ = 0;
};

} // namespace platform
