/*
 * Runs the input screen's life. The view slides in with a tagged push transition, and the end of
 * that transition brings up the keyboard. The return key sends or cancels; both paths resign the
 * keyboard and animate the view downward, and the end of that animation removes the view from its
 * superview.
 */
#include "social/FacebookInputScreen.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"
#include "social/FBDialog.h"

using platform::Ref;

namespace {
// Both the key the opening transition is added under and the tag that lets animationDidStop tell
// it apart from other animations.
const char* const kOpenTransitionKey = "openTransition";
} // namespace

FacebookInputScreen::~FacebookInputScreen() {
    // The text view may outlive the screen, so it is detached, but only while this screen is still
    // its delegate.
    if (message_ && message_->delegate() == this) message_->setDelegate(nullptr);
}

void FacebookInputScreen::setMessage(platform::TextView* message) {
    message_.reset(message);
}

void FacebookInputScreen::viewDidLoad() {
    ViewController::viewDidLoad();
    if (messageBackground_) messageBackground_->setImage(FBDialog::bundleImage(kBoxImage).get());
    Ref<platform::Transition> transition = platform::Transition::animation();
    transition->setType(platform::kTransitionPush);
    transition->setSubtype(platform::kTransitionFromTop);
    transition->setDuration(kSlideDuration);
    transition->setTimingFunction(platform::kMediaTimingFunctionEaseInEaseOut);
    transition->setDelegate(this);
    transition->setValue(kOpenTransitionKey, "done");
    // Added to the view's layer, the transition plays as the view appears; the "done" value marks
    // it for animationDidStop.
    view()->layer()->addAnimation(transition.get(), kOpenTransitionKey);
}

void FacebookInputScreen::animationDidStop(platform::Animation* animation, bool) {
    const platform::Value& opened = animation->valueForKey(kOpenTransitionKey);
    // The keyboard comes up once the screen is in place.
    if (opened.isString() && opened.asString() == "done" && message_) message_->becomeFirstResponder();
}

bool FacebookInputScreen::textViewShouldChangeTextInRange(platform::TextView*, platform::Range,
                                                          const std::string& text) {
    // Every edit except a lone newline goes through unchanged; a pasted text that contains a
    // newline does not count as the return key.
    if (text != "\n") return true;
    // The return key sends; on an empty text it drops the input rather than post nothing.
    if (message_ && !message_->text().empty()) {
        sendButtonOnPressed(nullptr);
    } else {
        cancelButtonOnPressed(nullptr);
    }
    // Returning false keeps the newline out of the text.
    return false;
}

void FacebookInputScreen::sendButtonOnPressed(platform::Object*) {
    // Holds this screen for the whole method, since the send and the closing animation run on it.
    Ref<FacebookInputScreen> self(this);
    if (message_) message_->resignFirstResponder();
    if (!fbStream_) {
        // The stream client is made on the first send and reused afterward, with this screen as
        // its delegate.
        fbStream_ = platform::make<FacebookStream>();
        fbStream_->init();
        fbStream_->setDelegate(this);
    }
    const std::string text = message_ ? message_->text() : std::string();
    send(fbStream_.get(), text);
    platform::log("sending %s", text.c_str());
    // Closes at once, without waiting for the stream's answer.
    animationClose(true, "", text);
}

void FacebookInputScreen::cancelButtonOnPressed(platform::Object*) {
    if (message_) message_->resignFirstResponder();
    animationClose(true, "", "");
}

void FacebookInputScreen::animationClose(bool, const std::string&, const std::string&) {
    platform::View* view = this->view();
    platform::View::beginAnimations();
    platform::View::setAnimationDuration(kSlideDuration);
    platform::View::setAnimationDelegate(this);
    platform::View::setAnimationDidStopSelector(SEL(FacebookInputScreen, slideOutStopped));
    platform::Point center = view->center();
    // Moves the view down by kCloseDistance: a center at y 240 ends at y 720.
    center.y += kCloseDistance;
    view->setCenter(center);
    platform::View::commitAnimations();
}

void FacebookInputScreen::slideOutStopped(std::string, bool, void*) {
    transitionToParentAnimationCompleted();
}

void FacebookInputScreen::transitionToParentAnimationCompleted() {
    // There is nothing to remove when the view is not loaded.
    if (isViewLoaded()) view()->removeFromSuperview();
}
