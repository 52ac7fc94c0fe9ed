// An image ("img"). `width` and `height` are points; 0 means the image's own size. `defaultImage` is
// drawn while `image` is none.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Image.h"
#include "uitoolkit/style/TTStyledElement.h"

class TTStyledImageNode : public TTStyledElement {
public:
    bool init() { return initWithURL({}); }
    bool initWithURL(std::string_view url);

    const std::string& URL() const { return URL_; }
    // A new URL takes the shared URL cache's image for it at once, or none.
    void setURL(std::string_view url);
    platform::Image* image() const { return image_.get(); }
    void setImage(platform::Image* image) { image_.reset(image); }
    platform::Image* defaultImage() const { return defaultImage_.get(); }
    void setDefaultImage(platform::Image* image) { defaultImage_.reset(image); }
    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }
    float height() const { return height_; }
    void setHeight(float height) { height_ = height; }

    std::string description() const override { return "(" + URL_ + ")"; }

    // Archived: the element's part, "URL", "width" and "height" (when not 0). The images are not: a
    // restored node takes the URL cache's image as a new URL does.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    void appendHTML(std::string& out) const override;

private:
    std::string URL_;
    platform::Ref<platform::Image> image_;
    platform::Ref<platform::Image> defaultImage_;
    float width_ = 0, height_ = 0;
};
