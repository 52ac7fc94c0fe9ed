// A styled view that shows the image of a URL: from the URL cache when it is there, else loaded through
// the request queue, with a default image shown meanwhile. It can take the image's size and tells an
// optional delegate, after the same hook on itself (for subclasses), when a load starts, an image is shown
// and a load fails or is cancelled.
//
// Without a style the view's layer shows the image bitmap directly; with one, the image is drawn inside
// the chain by its content style, clipped to the chain's shape. Layout files may name the class
// "TTImageView": the view is then made without initWithFrame, its fields empty and its content mode the
// file's. Main thread only; every callback comes from the request queue on the main run loop.
#pragma once

#include <string>

#include "platform/ui/Image.h"
#include "uitoolkit/network/TTURLRequest.h"
#include "uitoolkit/network/TTURLRequestDelegate.h"
#include "uitoolkit/style/TTStyleDelegate.h"
#include "uitoolkit/ui/TTImageViewDelegate.h"
#include "uitoolkit/ui/TTView.h"

class TTImageView : public TTView, public TTURLRequestDelegate, public TTStyleDelegate::DrawLayer {
public:
    ~TTImageView() override;
    bool initWithFrame(platform::Rect frame) override;

    const std::string& urlPath() const { return urlPath_; }
    // A new path stops the running load and shows its image (reload); an empty one shows the default
    // image. The path of the image already shown does nothing.
    void setUrlPath(const std::string& path);
    // Kept; setting it shows nothing by itself.
    platform::Image* defaultImage() const { return defaultImage_.get(); }
    void setDefaultImage(platform::Image* image) { defaultImage_.reset(image); }
    // The image shown, which may be the default image; null when none is.
    platform::Image* image() const { return image_.get(); }
    bool autoresizesToImage() const { return autoresizesToImage_; }
    void setAutoresizesToImage(bool autoresizes) { autoresizesToImage_ = autoresizes; }
    TTImageViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTImageViewDelegate* delegate) { delegate_ = delegate; }

    // While a request for the image is held.
    bool isLoading() const { return request_ != nullptr; }
    // An image is shown and it is not the default image.
    bool isLoaded() const { return image_ && image_.get() != defaultImage_.get(); }

    // Shows the image of urlPath: from the cache at once, else by sending a request. Nothing while loading
    // or without a path.
    void reload();
    // Cancels the running request (the view then hears its cancel).
    void stopLoading();
    // Stops loading and shows no image.
    void unsetImage();

    // Shows `image`, resizing the view as autoresizesToImage and the current size say, and reports it
    // unless it is the default image.
    virtual void setImage(platform::Image* image);
    void setStyle(TTStyle* style) override;
    // Points the layer at this view when there is no style, so the bitmap is shown without drawing.
    void updateLayer();

    // Hooks for subclasses, each called before the delegate hears the same. Empty here.
    virtual void imageViewDidStartLoad() {}
    virtual void imageViewDidLoadImage(platform::Image* image) { (void)image; }
    virtual void imageViewDidFailLoadWithError(platform::Error* error) { (void)error; }

    void requestDidStartLoad(TTURLRequest* request) override;
    void requestDidFinishLoad(TTURLRequest* request) override;
    void request(TTURLRequest* request, platform::Error* error) override;
    void requestDidCancelLoad(TTURLRequest* request) override;

    // Draws image, or else defaultImage, into `rect` by the content mode.
    void drawContent(platform::Rect rect) override;
    // Only with a style: the chain draws (without one the layer shows the bitmap).
    void drawRect(platform::Rect rect) override;
    bool drawsContent() const override { return style() != nullptr; }
    // For a content style: the content, clipped to the context's shape over its frame.
    void drawLayer(TTStyleContext* context, TTStyle* style) override;

protected:
    // The layer class: a TTImageLayer.
    platform::Ref<platform::Layer> makeLayer() override;

private:
    void failed(TTURLRequest* request, platform::Error* error);

    std::string urlPath_;
    platform::Ref<platform::Image> defaultImage_;
    platform::Ref<platform::Image> image_;
    bool autoresizesToImage_ = false;
    platform::Weak<TTImageViewDelegate> delegate_;
    platform::Ref<TTURLRequest> request_;
};
