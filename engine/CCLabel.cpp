/*
 * Builds text labels whose sprite texture is the string rendered once per setString. The factories
 * allocate a label and run one of the two initWithString forms, and the short form passes zero
 * dimensions and left alignment to the long one. The long form stores the font settings before
 * calling setString, because setString reads them to build the texture. The no-argument init
 * throws, so no label can exist without its text.
 */
#include "engine/CCLabel.h"

#include <cinttypes>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

Ref<CCLabel> CCLabel::labelWithString(const std::string& string, const std::string& fontName,
                                      float fontSize) {
    auto label = platform::make<CCLabel>();
    // Null when initialisation fails, so callers must check the result instead of receiving a
    // half-built label.
    return label->initWithString(string, fontName, fontSize) ? label : nullptr;
}

Ref<CCLabel> CCLabel::labelWithString(const std::string& string, CGSize dimensions,
                                      platform::TextAlignment alignment, const std::string& fontName,
                                      float fontSize) {
    auto label = platform::make<CCLabel>();
    return label->initWithString(string, dimensions, alignment, fontName, fontSize) ? label : nullptr;
}

bool CCLabel::init() {
    throw platform::Exception("LabelInit", "Use initWithString:dimensions:aligment:fontName:font instead");
}

bool CCLabel::initWithString(const std::string& string, const std::string& fontName, float fontSize) {
    return initWithString(string, CGSizeZero, platform::TextAlignmentLeft, fontName, fontSize);
}

bool CCLabel::initWithString(const std::string& string, CGSize dimensions, platform::TextAlignment alignment,
                             const std::string& fontName, float fontSize) {
    if (!CCSprite::init()) return false;
    // These fields are filled before setString below, which renders with them.
    dimensions_ = dimensions;
    alignment_ = alignment;
    fontName_ = fontName;
    fontSize_ = fontSize;
    setString(string);
    return true;
}

void CCLabel::setString(const std::string& string) {
    string_ = string;
    auto texture = platform::make<CCTexture2D>();
    // Only a 0 x 0 size selects single-line rendering. Any other size, even one with a single
    // nonzero side, wraps and aligns the text inside the box.
    bool made = (dimensions_.width == 0 && dimensions_.height == 0)
                    ? texture->initWithString(string, fontName_, fontSize_)
                    : texture->initWithString(string, dimensions_, alignment_, fontName_, fontSize_);
    if (!made) texture = nullptr;
    setTexture(texture.get());
    // With no texture the rect collapses to 0 x 0, so the label shows nothing until a string
    // renders.
    CGSize size = texture ? texture->contentSize() : CGSizeZero;
    setTextureRect(CGRectMake(0, 0, size.width, size.height));
}

std::string CCLabel::description() const {
    return platform::format("<%s = %08" PRIXPTR " | FontName = %s, FontSize = %.1f>",
                            std::string(className()).c_str(), reinterpret_cast<uintptr_t>(this),
                            fontName_.c_str(), double(fontSize_));
}
