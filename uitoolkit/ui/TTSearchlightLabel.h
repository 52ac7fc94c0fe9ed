// A one-line text view that, while animating, sweeps a soft bright spot across its text from left to
// right, over and over: the text is drawn in the text colour, then again in the spotlight colour through a
// radial mask around the spot. Text is UTF-8, drawn through the platform's text module.
//
// Main thread only: the sweep runs on a timer of the main run loop, stopped when the label goes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

namespace platform {
class Timer;
}

class TTSearchlightLabel : public platform::View {
public:
    // Seconds between two steps of the sweep, and how far (in text widths) one step moves the spot.
    static constexpr double kSpotlightInterval = 0.03125;
    static constexpr float kSpotlightStep = 0.040625f;

    ~TTSearchlightLabel() override;
    // Clear background, centred content; empty text in the style sheet's `font`, dark grey, with a white
    // spotlight.
    bool initWithFrame(platform::Rect frame) override;

    // None of the accessors redraws by itself.
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    platform::Font* font() const { return font_.get(); }
    void setFont(platform::Font* font) { font_.reset(font); }
    platform::Color* textColor() const { return textColor_.get(); }
    void setTextColor(platform::Color* color) { textColor_.reset(color); }
    platform::Color* spotlightColor() const { return spotlightColor_.get(); }
    void setSpotlightColor(platform::Color* color) { spotlightColor_.reset(color); }
    platform::TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(platform::TextAlignment alignment) { textAlignment_ = alignment; }

    // Starts the sweep half a text width left of the text and makes the mask at the frame's present size
    // (none for an empty frame, and then no spot shows). Nothing while running.
    void startAnimating();
    // Stops the sweep and frees the mask when running; always redraws.
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }

    // The spot's place as a fraction of the text width.
    float spotlightPoint() const { return spotlightPoint_; }
    // One step: the spot moves on and the view redraws, except between 1.5 and 2 text widths (a pause);
    // past 2 it starts again at -0.5.
    void updateSpotlight();

    // The text's size in one line.
    platform::Size sizeThatFits(platform::Size size) const override;
    void drawRect(platform::Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    void newMask();
    void releaseMask();
    // The mask cleared and a radial gradient drawn in it, opaque white at `centre` to transparent at
    // `radius`; `rect`'s origin is the mask's first pixel.
    platform::Ref<platform::Image> newSpotlightMask(platform::Rect rect, platform::Point centre,
                                                    float radius);

    std::string text_;
    platform::Ref<platform::Font> font_;
    platform::Ref<platform::Color> textColor_, spotlightColor_;
    platform::TextAlignment textAlignment_ = platform::TextAlignmentLeft;
    platform::Ref<platform::Timer> timer_;
    float spotlightPoint_ = 0;
    // Premultiplied RGBA pixels, made once per start and reused by every frame.
    std::vector<uint8_t> maskData_;
    int maskWidth_ = 0, maskHeight_ = 0;
    size_t maskBytesPerRow_ = 0;
};
