// What the post and comment input screens share: a text entry over a white box that slides in from the
// top (0.5 s; the keyboard comes up once it is in place), sends its text on the return key (or drops the
// input when the text is empty) through a stream client of its own, and slides 480 points down and away
// without waiting for the answer. The views come from the owner's interface file (or its `loadView`).
//
// The screen must outlive its request for its delegate to hear the answer: its stream client cancels the
// request when it goes. Failures are not reported (the stream client prompts for them). Ownership: the
// views and the stream client are kept. Main thread only.
#pragma once

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "social/FacebookStream.h"

class FacebookInputScreen : public platform::ViewController,
                            public platform::TextViewDelegate,
                            public platform::AnimationDelegate,
                            public FacebookStreamDelegate {
public:
    static constexpr const char* kBoxImage = "Facebook.bundle/images/BoxWhite.png";
    static constexpr double kSlideDuration = 0.5; // seconds, in and out
    static constexpr float kCloseDistance = 480;  // points the view moves down as it closes

    ~FacebookInputScreen() override;

    platform::TextView* message() const { return message_.get(); }
    void setMessage(platform::TextView* message);
    platform::ImageView* messageBackground() const { return messageBackground_.get(); }
    void setMessageBackground(platform::ImageView* view) { messageBackground_.reset(view); }
    FacebookStream* fbStream() const { return fbStream_.get(); }
    void setFbStream(FacebookStream* stream) { fbStream_.reset(stream); }

    void viewDidLoad() override;
    void viewDidUnload() override {}
    void animationDidStop(platform::Animation* animation, bool finished) override;
    bool textViewShouldChangeTextInRange(platform::TextView* textView, platform::Range range,
                                         const std::string& text) override;
    void sendButtonOnPressed(platform::Object* sender);
    void cancelButtonOnPressed(platform::Object* sender);
    // The arguments do not change what it does.
    void animationClose(bool animated, const std::string& targetId, const std::string& message);
    void transitionToParentAnimationCompleted();

protected:
    // Sends `text` through the screen's stream client.
    virtual void send(FacebookStream* stream, const std::string& text) = 0;

private:
    void slideOutStopped(std::string animationID, bool finished, void* context);

    platform::Ref<platform::TextView> message_;
    platform::Ref<platform::ImageView> messageBackground_;
    platform::Ref<FacebookStream> fbStream_;
};
