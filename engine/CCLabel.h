// A text label drawn as one sprite whose texture is the whole string rendered in a named font: the
// application's own TrueType font of that name when one is registered, else the system's. Every new
// string renders and uploads a new texture, so text that changes every frame belongs in the bitmap-font
// label instead.
//
// With zero dimensions the texture is one line as wide as the text; otherwise the text is wrapped in the
// dimensions and aligned. Units: dimensions in pixels, font size in points (one point is one pixel in a
// text texture). Main thread only.
#pragma once

#include <string>

#include "engine/CCProtocols.h"
#include "engine/CCSprite.h"
#include "platform/ui/Text.h"

class CCLabel : public CCSprite, public CCLabelProtocol {
public:
    static platform::Ref<CCLabel> labelWithString(const std::string& string, const std::string& fontName,
                                                  float fontSize);
    static platform::Ref<CCLabel> labelWithString(const std::string& string, CGSize dimensions,
                                                  platform::TextAlignment alignment,
                                                  const std::string& fontName, float fontSize);

    // Not supported: a label starts from its string and font (throws "LabelInit").
    bool init() override;
    bool initWithString(const std::string& string, const std::string& fontName, float fontSize);
    bool initWithString(const std::string& string, CGSize dimensions, platform::TextAlignment alignment,
                        const std::string& fontName, float fontSize);

    // Renders the string into a new texture that the sprite shows whole. Text that cannot be rendered
    // (an empty string) leaves the label without a texture and of zero size.
    void setString(const std::string& string) override;
    std::string string() const override { return string_; }

    CGSize dimensions() const { return dimensions_; }
    platform::TextAlignment alignment() const { return alignment_; }
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }

    std::string description() const override;

private:
    CGSize dimensions_{};
    platform::TextAlignment alignment_ = platform::TextAlignmentLeft;
    std::string fontName_;
    float fontSize_ = 0;
    std::string string_;
};
