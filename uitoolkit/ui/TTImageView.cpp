/*
 * Loads, shows and sizes a URL's image. setUrlPath and reload take the image from the URL cache or
 * send a request with the view as its delegate. The callbacks track the running request in
 * request_, hand the image to setImage, and send both failure and cancel through failed. setImage
 * is where the image changes: it repoints the layer, resizes the view, then calls the subclass
 * hook and the delegate. updateLayer runs on every image or style change, since the layer either
 * shows the bitmap itself (no style) or lets drawRect run the style chain, whose content style
 * reaches drawLayer.
 */
#include "uitoolkit/ui/TTImageView.h"

#include <cmath>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/LayoutLoader.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLImageResponse.h"
#include "uitoolkit/style/TTContentStyle.h"
#include "uitoolkit/style/TTStyleContext.h"
#include "uitoolkit/ui/TTImageLayer.h"
#include "uitoolkit/ui/TTViewAdditions.h"

namespace {

// Layout files make image views as interface files do: no initWithFrame, every field empty.
const bool kRegistered = [] {
    // The registration runs during static initialisation, before any layout file is read.
    platform::registerLayoutClass(
        "TTImageView", [] { return platform::Ref<platform::View>(platform::make<TTImageView>()); });
    return true;
}();

} // namespace

TTImageView::~TTImageView() {
    // Clearing the delegate first means no delegate hears the cancel made during destruction.
    delegate_ = nullptr;
    // Cancelling tells the request's delegates; this view is already gone from them (weak).
    if (platform::Ref<TTURLRequest> request = std::move(request_)) request->cancel();
}

bool TTImageView::initWithFrame(platform::Rect frame) {
    if (!TTView::initWithFrame(frame)) return false;
    autoresizesToImage_ = false;
    return true;
}

platform::Ref<platform::Layer> TTImageView::makeLayer() {
    return platform::make<TTImageLayer>();
}

void TTImageView::setUrlPath(const std::string& path) {
    // The same path with no image yet goes on to load again.
    if (image_ && !urlPath_.empty() && path == urlPath_) return;
    platform::Ref<TTImageView> keep(this);
    stopLoading();
    urlPath_ = path;
    if (!urlPath_.empty()) {
        reload();
    } else {
        // An empty path shows the default image; when there is none, this clears the image.
        setImage(defaultImage_.get());
    }
}

void TTImageView::reload() {
    if (request_ || urlPath_.empty()) return;
    platform::Ref<TTImageView> keep(this);
    if (platform::Ref<platform::Image> cached = TTURLCache::sharedCache()->imageForURL(urlPath_)) {
        setImage(cached.get());
        return;
    }
    platform::Ref<TTURLRequest> request = TTURLRequest::requestWithURL(urlPath_, this);
    request->setResponse(platform::make<TTURLImageResponse>().get());
    // When send returns false, the default image is shown instead, unless it already is.
    if (request->send()) return;
    if (defaultImage_ && image_.get() != defaultImage_.get()) setImage(defaultImage_.get());
}

void TTImageView::stopLoading() {
    if (platform::Ref<TTURLRequest> request = request_) request->cancel();
}

void TTImageView::unsetImage() {
    platform::Ref<TTImageView> keep(this);
    stopLoading();
    setImage(nullptr);
}

void TTImageView::setImage(platform::Image* image) {
    // Setting the image already shown, including null when none is, does nothing, so each image is
    // reported once.
    if (image == image_.get()) return;
    platform::Ref<TTImageView> keep(this);
    image_.reset(image);
    updateLayer();
    // Cleared: no size to take, so the view keeps its own.
    if (image) {
        platform::Size own = frame().size, size = image->size();
        // A view that autoresizes, or has a zero size, takes the image's size. For a 200x50 image,
        // a frame of width 100 and height 0 gets height floor(100 * 0.25) = 25. A frame of width 0
        // and height 40 gets width 160. Two non-zero sides are kept.
        if (autoresizesToImage_ || (own.width == 0 && own.height == 0)) {
            setWidth(this, size.width);
            setHeight(this, size.height);
        } else if (own.width != 0 && own.height == 0 && size.width > 0) {
            setHeight(this, std::floor(own.width * (size.height / size.width)));
        } else if (own.width == 0 && own.height != 0 && size.height > 0) {
            setWidth(this, std::floor(own.height * (size.width / size.height)));
        }
    }
    // The default image is neither passed to the hook nor reported to the delegate.
    if (defaultImage_ && image == defaultImage_.get()) return;
    imageViewDidLoadImage(image);
    if (platform::Ref<TTImageViewDelegate> delegate = delegate_.lock()) delegate->imageView(this, image);
}

void TTImageView::setStyle(TTStyle* style) {
    if (style == this->style()) return;
    TTView::setStyle(style);
    updateLayer();
}

void TTImageView::updateLayer() {
    auto* layer = static_cast<TTImageLayer*>(this->layer());
    // The layer points at this view only when there is no style.
    layer->setOverride(style() ? nullptr : this);
    layer->setNeedsDisplay();
}

void TTImageView::requestDidStartLoad(TTURLRequest* request) {
    platform::Ref<TTImageView> keep(this);
    // The request is held from its start until one of the end callbacks clears it.
    request_.reset(request);
    imageViewDidStartLoad();
    if (platform::Ref<TTImageViewDelegate> delegate = delegate_.lock()) delegate->imageViewDidStartLoad(this);
}

void TTImageView::requestDidFinishLoad(TTURLRequest* request) {
    platform::Ref<TTImageView> keep(this);
    auto* response = dynamic_cast<TTURLImageResponse*>(request->response());
    // Still loading while the new image is reported.
    setImage(response ? response->image() : nullptr);
    // The identity check keeps an older request from clearing a newer one.
    if (request_.get() == request) request_ = nullptr;
}

void TTImageView::request(TTURLRequest* request, platform::Error* error) {
    failed(request, error);
}

void TTImageView::requestDidCancelLoad(TTURLRequest* request) {
    failed(request, nullptr);
}

void TTImageView::failed(TTURLRequest* request, platform::Error* error) {
    // This is reached on failure and on cancel, where the error is null. The image shown is left
    // unchanged.
    platform::Ref<TTImageView> keep(this);
    if (request_.get() == request) request_ = nullptr;
    imageViewDidFailLoadWithError(error);
    if (platform::Ref<TTImageViewDelegate> delegate = delegate_.lock()) delegate->imageView(this, error);
}

void TTImageView::drawContent(platform::Rect rect) {
    // This falls back to the default image, and draws nothing when there is neither.
    if (platform::Image* shown = image_ ? image_.get() : defaultImage_.get())
        shown->drawInRect(rect, contentMode());
}

void TTImageView::drawRect(platform::Rect rect) {
    // Without a style nothing is drawn, because the layer shows the bitmap.
    if (style()) TTView::drawRect(rect);
}

void TTImageView::drawLayer(TTStyleContext* context, TTStyle* style) {
    // Only the content style draws here; the chain's other styles draw themselves.
    if (!dynamic_cast<TTContentStyle*>(style)) return;
    platform::GraphicsContext* gc = platform::GraphicsContext::current();
    if (!gc) return;
    // Saving and restoring the state keeps the shape clip from reaching later drawing in the
    // chain.
    gc->saveGState();
    gc->beginPath();
    context->shape()->addToPath(context->frame());
    gc->clip();
    drawContent(context->frame());
    gc->restoreGState();
}
