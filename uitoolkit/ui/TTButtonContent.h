// What a TTButton shows in one control state: a title, a style and an image loaded from a URL through the
// URL cache and the request queue. While a load runs, the button's activity indicators (the spin wheel)
// turn at (25, 10). Main thread only; the request callbacks come from the queue on the main run loop.
#pragma once

#include <string>

#include "platform/ui/Image.h"
#include "uitoolkit/network/TTURLRequest.h"
#include "uitoolkit/network/TTURLRequestDelegate.h"
#include "uitoolkit/style/TTStyle.h"

class TTButton;

class TTButtonContent : public platform::Object, public TTURLRequestDelegate {
public:
    // Cancels the running load.
    ~TTButtonContent() override;
    // `button` is not kept: it owns its contents.
    bool initWithButton(TTButton* button);
    // Also adds a white activity indicator, hidden until a load starts, in front of the button's subviews.
    bool initWithButtonWithSpinWheel(TTButton* button);

    TTButton* button() const { return button_.get(); }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    platform::Image* image() const { return image_.get(); }
    void setImage(platform::Image* image) { image_.reset(image); }
    TTStyle* style() const { return style_.get(); }
    void setStyle(TTStyle* style) { style_.reset(style); }

    const std::string& imageURL() const { return imageURL_; }
    // The URL of the image already loaded does nothing; another stops the running load and loads the new
    // one; an empty one clears the image.
    void setImageURL(const std::string& url);
    // Loads the image of imageURL: from the memory cache at once, else by a request. Nothing while
    // loading or without a URL.
    void reload();
    // Cancels the running request.
    void stopLoading();
    bool isLoading() const { return request_ != nullptr; }

    void requestDidStartLoad(TTURLRequest* request) override;
    void requestDidFinishLoad(TTURLRequest* request) override;
    void request(TTURLRequest* request, platform::Error* error) override;
    void requestDidCancelLoad(TTURLRequest* request) override;

private:
    void redisplayButton();

    platform::Weak<TTButton> button_;
    std::string title_, imageURL_;
    platform::Ref<platform::Image> image_;
    platform::Ref<TTStyle> style_;
    platform::Ref<TTURLRequest> request_;
};
