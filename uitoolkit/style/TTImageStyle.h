// Draws an image in the content frame, fitted by a view content mode and clipped to the context's shape:
// the style's own image, the one the shared URL cache already holds for its URL (never downloaded here),
// or the one the view supplies (TTStyleDelegate::ImageForLayer).
#pragma once

#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "uitoolkit/style/TTStyle.h"

class TTImageStyle : public TTStyle {
public:
    static platform::Ref<TTImageStyle> styleWithImage(platform::Image* image, TTStyle* next);
    static platform::Ref<TTImageStyle> styleWithImage(platform::Image* image, platform::Image* defaultImage,
                                                      TTStyle* next);
    static platform::Ref<TTImageStyle> styleWithImage(platform::Image* image, platform::Image* defaultImage,
                                                      platform::ViewContentMode contentMode,
                                                      platform::Size size, TTStyle* next);
    static platform::Ref<TTImageStyle> styleWithImageURL(std::string url, TTStyle* next);
    static platform::Ref<TTImageStyle> styleWithImageURL(std::string url, platform::Image* defaultImage,
                                                         TTStyle* next);
    static platform::Ref<TTImageStyle> styleWithImageURL(std::string url, platform::Image* defaultImage,
                                                         platform::ViewContentMode contentMode,
                                                         platform::Size size, TTStyle* next);

    const std::string& imageURL() const { return imageURL_; }
    void setImageURL(std::string url) { imageURL_ = std::move(url); }
    // The held image; without one, what the shared URL cache has for `imageURL` (then held). Null when
    // neither has it.
    platform::Image* image();
    void setImage(platform::Image* image) { image_.reset(image); }
    // Shown by others (styled-text image frames, buttons) while the URL's image is missing; not drawn here.
    platform::Image* defaultImage() const { return defaultImage_.get(); }
    void setDefaultImage(platform::Image* image) { defaultImage_.reset(image); }
    platform::ViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(platform::ViewContentMode mode) { contentMode_ = mode; }
    // A fixed size to measure with; zero for none.
    platform::Size size() const { return size_; }
    void setSize(platform::Size size) { size_ = size; }

    // `image`, else the view's.
    platform::Ref<platform::Image> imageForContext(TTStyleContext* context);

    void draw(TTStyleContext* context) override;
    // The fixed size when set; else, in a mode that does not scale (not fill, fit or aspect fill), the
    // image's size.
    platform::Size addToSize(platform::Size size, TTStyleContext* context) override;

private:
    std::string imageURL_;
    platform::Ref<platform::Image> image_, defaultImage_;
    platform::ViewContentMode contentMode_ = platform::ViewContentMode::ScaleToFill;
    platform::Size size_;
};
