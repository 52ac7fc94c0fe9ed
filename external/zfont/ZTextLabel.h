// A label that draws its text in a ZFont (a TrueType font of the registry), or draws an attributed string
// with per-run colours. Without either it is a plain label. Main thread.
#pragma once

#include <string_view>

#include "external/zfont/ZAttributedString.h"
#include "external/zfont/ZFont.h"
#include "platform/ui/Label.h"

class ZTextLabel : public platform::Label {
public:
    // No ZFont: draws as the plain label until one is set.
    bool initWithFrame(platform::Rect frame) override;
    // The shared registry's font of that name; none when the bundle has no such font.
    bool initWithFrame(platform::Rect frame, std::string_view fontName, float pointSize);
    bool initWithFrame(platform::Rect frame, platform::FontFace* font, float pointSize);
    bool initWithFrame(platform::Rect frame, ZFont* zFont);

    ZFont* zFont() const { return zFont_.get(); }
    void setZFont(ZFont* zFont);
    // Kept as a copy (an immutable string is its own copy).
    ZAttributedString* zAttributedText() const { return zAttributedText_.get(); }
    void setZAttributedText(ZAttributedString* text);

    // Read from the ZFont (null and 0 without one). Setting either replaces the ZFont by one with the other
    // value kept; without a ZFont, setCGFont takes the label font's size and setPointSize does nothing.
    platform::FontFace* cgFont() const;
    void setCGFont(platform::FontFace* font);
    float pointSize() const;
    void setPointSize(float pointSize);

    platform::Rect textRectForBounds(platform::Rect bounds, int numberOfLines) const override;
    void drawTextInRect(platform::Rect rect) override;

private:
    // The font attributed text is measured and drawn in.
    platform::Ref<ZFont> attributedFont() const;

    platform::Ref<ZFont> zFont_;
    platform::Ref<ZAttributedString> zAttributedText_;
};
