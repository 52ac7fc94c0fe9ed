/*
 * Loads and holds one button state's image. setImageURL and reload take the image from the URL
 * cache at once, or else send a request with this content as its delegate. The callbacks record
 * the running request in request_ on start and clear it on finish, failure or cancel; reload's
 * guard and isLoading rely on this. Starting shows and spins every activity indicator among the
 * button's subviews, and finishing stores the image, redraws the button and hides them. The button
 * is held weakly, so each use goes through button() and allows for it being gone.
 */
#include "uitoolkit/ui/TTButtonContent.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLImageResponse.h"
#include "uitoolkit/ui/TTButton.h"

namespace {

template <class F> void forEachIndicator(TTButton* button, F f) {
    if (!button) return;
    // A copy: starting or stopping an indicator must not disturb the walk.
    std::vector<platform::Ref<platform::View>> subviews = button->subviews();
    for (const platform::Ref<platform::View>& view : subviews)
        if (auto* indicator = dynamic_cast<platform::ActivityIndicatorView*>(view.get())) f(indicator);
}

} // namespace

TTButtonContent::~TTButtonContent() {
    // Cancelling tells the request's delegates; this content is already gone from them (weak).
    if (platform::Ref<TTURLRequest> request = std::move(request_)) request->cancel();
}

bool TTButtonContent::initWithButton(TTButton* button) {
    button_ = button;
    return true;
}

bool TTButtonContent::initWithButtonWithSpinWheel(TTButton* button) {
    if (!initWithButton(button)) return false;
    auto spinner = platform::make<platform::ActivityIndicatorView>();
    // If the indicator fails to initialise, the button is already recorded, but false is returned.
    if (!spinner->initWithActivityIndicatorStyle(platform::ActivityIndicatorViewStyle::White)) return false;
    button->addSubview(spinner.get());
    spinner->setHidesWhenStopped(true);
    spinner->setHidden(true);
    return true;
}

void TTButtonContent::setImageURL(const std::string& url) {
    // The same URL with no image yet, for example after a failed load, goes on to load again.
    if (image_ && !imageURL_.empty() && url == imageURL_) return;
    // Holds a reference for the call, since cancelling and loading call back into this content.
    platform::Ref<TTButtonContent> keep(this);
    stopLoading();
    imageURL_ = url;
    if (!imageURL_.empty()) {
        reload();
    } else {
        image_ = nullptr;
        redisplayButton();
    }
}

void TTButtonContent::reload() {
    if (request_ || imageURL_.empty()) return;
    platform::Ref<TTButtonContent> keep(this);
    // A cache hit never makes a request, so no callback runs and no spinner turns.
    if (platform::Ref<platform::Image> cached = TTURLCache::sharedCache()->imageForURL(imageURL_)) {
        image_ = cached;
        redisplayButton();
        return;
    }
    // request_ is not set here; it is set only when the queue reports the start, and until then
    // isLoading is false.
    platform::Ref<TTURLRequest> request = TTURLRequest::requestWithURL(imageURL_, this);
    request->setResponse(platform::make<TTURLImageResponse>().get());
    request->send();
}

void TTButtonContent::stopLoading() {
    if (platform::Ref<TTURLRequest> request = request_) request->cancel();
}

void TTButtonContent::requestDidStartLoad(TTURLRequest* request) {
    request_.reset(request);
    forEachIndicator(button(), [](platform::ActivityIndicatorView* indicator) {
        platform::Rect frame = indicator->frame();
        // Only the origin moves; the indicator keeps its size.
        frame.origin = platform::Point{25, 10};
        indicator->setFrame(frame);
        indicator->startAnimating();
        indicator->setHidden(false);
    });
}

void TTButtonContent::requestDidFinishLoad(TTURLRequest* request) {
    platform::Ref<TTButtonContent> keep(this);
    auto* response = dynamic_cast<TTURLImageResponse*>(request->response());
    // A response that is not an image response clears the image.
    image_.reset(response ? response->image() : nullptr);
    redisplayButton();
    forEachIndicator(button(), [](platform::ActivityIndicatorView* indicator) {
        indicator->stopAnimating();
        indicator->setHidden(true);
    });
    // The identity check keeps a late-finishing old request from clearing a newer one.
    if (request_.get() == request) request_ = nullptr;
}

// A failure only forgets the request; the image stays as it was.
void TTButtonContent::request(TTURLRequest* request, platform::Error*) {
    if (request_.get() == request) request_ = nullptr;
}

void TTButtonContent::requestDidCancelLoad(TTURLRequest* request) {
    if (request_.get() == request) request_ = nullptr;
}

void TTButtonContent::redisplayButton() {
    // Nothing happens once the weakly held button is gone.
    if (TTButton* button = this->button()) button->setNeedsDisplay();
}
