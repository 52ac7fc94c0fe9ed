/*
 * Draws a label's text once in its text colour and, while a main-run-loop timer runs, again in the
 * spotlight colour clipped through a radial alpha mask. The mask's centre moves a fraction of the
 * text width on each tick. startAnimating schedules the timer and sizes one pixel buffer from the
 * frame, every drawRect refills that buffer around the current spot, and stopAnimating or the
 * destructor cancels the timer and frees the buffer.
 */
#include "uitoolkit/ui/TTSearchlightLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"

using platform::Point;
using platform::Rect;
using platform::Ref;
using platform::Size;

TTSearchlightLabel::~TTSearchlightLabel() {
    stopAnimating();
}

bool TTSearchlightLabel::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    // Without a default style sheet font_ stays null and drawRect draws nothing.
    if (auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet()))
        font_ = sheet->font();
    textColor_ = platform::Color::colorWithWhite(0.25f, 1);
    spotlightColor_ = platform::Color::whiteColor();
    setBackgroundColor(platform::Color::clearColor().get());
    setContentMode(platform::ViewContentMode::Center);
    return true;
}

void TTSearchlightLabel::startAnimating() {
    if (timer_) return;
    // Not kept by the timer, so that a label let go while sweeping goes (and stops it).
    platform::Weak<TTSearchlightLabel> weak(this);
    timer_ = platform::RunLoop::main().scheduleTimer(kSpotlightInterval, true, [weak](platform::Timer*) {
        if (Ref<TTSearchlightLabel> label = weak.lock()) label->updateSpotlight();
    });
    spotlightPoint_ = -0.5f;
    // The mask takes the frame's size now; a later resize does not change it until the next start.
    newMask();
}

void TTSearchlightLabel::stopAnimating() {
    if (timer_) {
        timer_->invalidate();
        timer_ = nullptr;
        releaseMask();
    }
    // Redraws even when not running, so the text shows without a spot.
    setNeedsDisplay();
}

void TTSearchlightLabel::updateSpotlight() {
    spotlightPoint_ += kSpotlightStep;
    // From -0.5 at 0.040625 per tick, step 50 reaches 1.53125 and the redraws stop; step 62
    // reaches 2.01875 and wraps. Each cycle is 62 ticks, about 1.94 s, with the last 12 frozen.
    if (spotlightPoint_ > 2.0f) {
        spotlightPoint_ = -0.5f;
        setNeedsDisplay();
    } else if (spotlightPoint_ <= 1.5f) {
        setNeedsDisplay();
    }
}

void TTSearchlightLabel::newMask() {
    Size size = frame().size;
    // Negative sizes count as 0 and fractions are dropped; an empty frame leaves the mask unset.
    int width = size.width > 0 ? int(size.width) : 0;
    int height = size.height > 0 ? int(size.height) : 0;
    if (width == 0 || height == 0) return;
    maskWidth_ = width;
    maskHeight_ = height;
    // Four bytes per pixel: a 100 by 20 frame gives 400 bytes a row and 8000 in all.
    maskBytesPerRow_ = size_t(width) * 4;
    maskData_.assign(maskBytesPerRow_ * size_t(height), 0);
}

void TTSearchlightLabel::releaseMask() {
    maskData_ = {};
    maskWidth_ = maskHeight_ = 0;
    maskBytesPerRow_ = 0;
}

Ref<platform::Image> TTSearchlightLabel::newSpotlightMask(Rect rect, Point centre, float radius) {
    // No buffer (not animating, or an empty frame) or no radius yields no mask, and drawRect then
    // skips the spot.
    if (maskData_.empty() || radius <= 0) return nullptr;
    std::fill(maskData_.begin(), maskData_.end(), 0);
    // Alpha falls linearly from 1 at the centre to 0 at the radius; white, premultiplied.
    int x0 = std::max(0, int(std::floor(centre.x - rect.origin.x - radius)));
    int x1 = std::min(maskWidth_, int(std::ceil(centre.x - rect.origin.x + radius)) + 1);
    int y0 = std::max(0, int(std::floor(centre.y - rect.origin.y - radius)));
    int y1 = std::min(maskHeight_, int(std::ceil(centre.y - rect.origin.y + radius)) + 1);
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = maskData_.data() + size_t(y) * maskBytesPerRow_;
        for (int x = x0; x < x1; ++x) {
            float dx = rect.origin.x + x + 0.5f - centre.x, dy = rect.origin.y + y + 0.5f - centre.y;
            float alpha = 1 - std::sqrt(dx * dx + dy * dy) / radius;
            if (alpha <= 0) continue;
            // Distances are from pixel centres: with radius 20, a pixel 10 away has alpha 0.5 and
            // gets 128 in all four bytes, which is premultiplied white.
            auto value = uint8_t(std::lround(alpha * 255));
            std::fill_n(row + size_t(x) * 4, 4, value);
        }
    }
    return platform::Image::imageWithPixels(maskData_.data(), maskWidth_, maskHeight_, maskBytesPerRow_,
                                            platform::ImagePixelFormat::RGBA8Premultiplied);
}

Size TTSearchlightLabel::sizeThatFits(Size) const {
    return platform::sizeWithFont(text_, font_.get());
}

void TTSearchlightLabel::drawRect(Rect rect) {
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context || !font_) return;
    float frameWidth = frame().size.width;
    float textWidth = sizeThatFits(Size{}).width;
    float x = 0;
    // Example: a frame 200 wide with text 120 wide, centred, gives ceil(100 - 60) = 40.
    if (textAlignment_ == platform::TextAlignmentRight)
        x = frameWidth - textWidth;
    else if (textAlignment_ == platform::TextAlignmentCenter)
        x = std::ceil(frameWidth / 2 - textWidth / 2);

    float capHeight = font_->capHeight();
    float baseline = capHeight;
    if (contentMode() == platform::ViewContentMode::Center)
        baseline = std::ceil(rect.size.height / 2 + capHeight / 2);
    else if (contentMode() == platform::ViewContentMode::Bottom)
        baseline = rect.size.height + font_->descender();
    // The text module places a line by the top of its box, the ascender above the baseline.
    Point origin{x, baseline - font_->ascender()};

    context->setFillColor(textColor_.get());
    platform::drawAtPoint(text_, origin, font_.get());

    if (!timer_) return;
    // The spot rides at mid cap height, spotlightPoint_ text widths from the text's left edge; its
    // radius is twice the cap height.
    Point centre{x + textWidth * spotlightPoint_, baseline - std::ceil(capHeight / 2)};
    Ref<platform::Image> mask = newSpotlightMask(rect, centre, capHeight * 2);
    if (!mask) return;
    context->saveGState();
    // The clip covers the mask's own size from rect's origin, so the bright copy appears only
    // where the mask is lit.
    context->clipToMask(Rect{rect.origin, Size{float(maskWidth_), float(maskHeight_)}}, mask.get());
    context->setFillColor(spotlightColor_.get());
    platform::drawAtPoint(text_, origin, font_.get());
    context->restoreGState();
}
