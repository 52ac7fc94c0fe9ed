// Drawing a style chain into a small image, and a last style that records the context it was handed.
#pragma once

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "uitoolkit/style/TTStyle.h"
#include "uitoolkit/style/TTStyleContext.h"

namespace fixtures {

// Remembers the frames it sees and how often it is drawn.
class RecordingStyle : public TTStyle {
public:
    void draw(TTStyleContext* context) override {
        ++draws;
        frame = context->frame();
        contentFrame = context->contentFrame();
        TTStyle::draw(context);
    }
    int draws = 0;
    platform::Rect frame{}, contentFrame{};
};

// `style` drawn with frame and content frame `frame` into a transparent image of `canvas` points.
// `before` draws first, on the same context (a background, a colour already set).
template <class Before>
platform::Ref<platform::Image> drawStyle(TTStyle* style, platform::Rect frame, platform::Size canvas,
                                         Before before) {
    platform::beginImageContext(canvas);
    before(*platform::GraphicsContext::current());
    platform::Ref<TTStyleContext> context = platform::make<TTStyleContext>();
    context->setFrame(frame);
    context->setContentFrame(frame);
    style->draw(context.get());
    platform::Ref<platform::Image> image = platform::imageFromCurrentImageContext();
    platform::endImageContext();
    return image;
}

inline platform::Ref<platform::Image> drawStyle(TTStyle* style, platform::Rect frame, platform::Size canvas) {
    return drawStyle(style, frame, canvas, [](platform::GraphicsContext&) {});
}

} // namespace fixtures
