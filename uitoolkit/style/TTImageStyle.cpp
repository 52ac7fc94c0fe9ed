/*
 * Image style. The factories store an image or a URL; the URL factories build through
 * styleWithImage with a null image. image() fetches from the shared URL cache lazily, and
 * imageForContext falls back to the view's delegate. Both draw and addToSize go through
 * imageForContext, and both end in the base-class call even when no image is found.
 */
#include "uitoolkit/style/TTImageStyle.h"

#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/style/TTStyleContext.h"

using platform::Image;
using platform::Ref;
using platform::ViewContentMode;

Ref<TTImageStyle> TTImageStyle::styleWithImage(Image* image, TTStyle* next) {
    return styleWithImage(image, nullptr, ViewContentMode::ScaleToFill, platform::SizeZero, next);
}

Ref<TTImageStyle> TTImageStyle::styleWithImage(Image* image, Image* defaultImage, TTStyle* next) {
    return styleWithImage(image, defaultImage, ViewContentMode::ScaleToFill, platform::SizeZero, next);
}

Ref<TTImageStyle> TTImageStyle::styleWithImage(Image* image, Image* defaultImage, ViewContentMode contentMode,
                                               platform::Size size, TTStyle* next) {
    auto style = platform::make<TTImageStyle>();
    style->initWithNext(next);
    style->image_.reset(image);
    style->defaultImage_.reset(defaultImage);
    style->contentMode_ = contentMode;
    style->size_ = size;
    return style;
}

Ref<TTImageStyle> TTImageStyle::styleWithImageURL(std::string url, TTStyle* next) {
    return styleWithImageURL(std::move(url), nullptr, ViewContentMode::ScaleToFill, platform::SizeZero, next);
}

Ref<TTImageStyle> TTImageStyle::styleWithImageURL(std::string url, Image* defaultImage, TTStyle* next) {
    return styleWithImageURL(std::move(url), defaultImage, ViewContentMode::ScaleToFill, platform::SizeZero,
                             next);
}

Ref<TTImageStyle> TTImageStyle::styleWithImageURL(std::string url, Image* defaultImage,
                                                  ViewContentMode contentMode, platform::Size size,
                                                  TTStyle* next) {
    auto style = styleWithImage(nullptr, defaultImage, contentMode, size, next);
    style->imageURL_ = std::move(url);
    return style;
}

Image* TTImageStyle::image() {
    // Only a found image is held; a cache miss stays null, so each later call asks the cache
    // again. An empty URL skips the lookup.
    if (!image_ && !imageURL_.empty()) image_ = TTURLCache::sharedCache()->imageForURL(imageURL_);
    return image_.get();
}

Ref<Image> TTImageStyle::imageForContext(TTStyleContext* context) {
    if (Image* own = image()) return Ref<Image>(own);
    // The delegate is asked only when the style has no image of its own or in the cache.
    if (auto* source = context->delegateAnswering<TTStyleDelegate::ImageForLayer>())
        return source->imageForLayerWithStyle(this);
    return nullptr;
}

void TTImageStyle::draw(TTStyleContext* context) {
    Ref<Image> image = imageForContext(context);
    platform::GraphicsContext* gc = platform::GraphicsContext::current();
    if (image && gc) {
        gc->saveGState();
        platform::Rect content = context->contentFrame();
        // The clip path is the image's own drawn rect for the content mode, so the shape is laid
        // over the image rather than over the whole content frame.
        context->shape()->addToPath(image->convertRect(content, contentMode_));
        gc->clip();
        image->drawInRect(content, contentMode_);
        gc->restoreGState();
    }
    TTStyle::draw(context);
}

platform::Size TTImageStyle::addToSize(platform::Size size, TTStyleContext* context) {
    // A nonzero value on either axis counts as a fixed size, and the image is not asked: a size_
    // of 20x0 adds 20 to the width and 0 to the height.
    if (size_.width != 0 || size_.height != 0) {
        size.width += size_.width;
        size.height += size_.height;
    } else if (contentMode_ != ViewContentMode::ScaleToFill &&
               contentMode_ != ViewContentMode::ScaleAspectFit &&
               contentMode_ != ViewContentMode::ScaleAspectFill) {
        // Reached only in the non-scaling modes; when no image is found, nothing is added.
        if (Ref<Image> image = imageForContext(context)) {
            size.width += image->size().width;
            size.height += image->size().height;
        }
    }
    return TTStyle::addToSize(size, context);
}
