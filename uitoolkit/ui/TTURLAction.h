// One request to open a URL: the URL, the controller to show first, extra arguments for the mapped
// initialiser, saved state to restore, and how to present it. The builders set one field and answer the
// same action, so a request reads as one expression:
//   navigator->openURLAction(TTURLAction::actionWithURLPath("tt://photos/1")->applyAnimated(true));
// Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

class TTURLAction : public platform::Object {
public:
    static platform::Ref<TTURLAction> actionWithURLPath(std::string urlPath);
    // No path.
    bool init();
    // Not animated, no delay, transition None (use the pattern's).
    bool initWithURLPath(std::string urlPath);

    TTURLAction* applyParentURLPath(std::string parentURLPath);
    // `query`: a dictionary of extra arguments (null for none).
    TTURLAction* applyQuery(platform::Value query);
    // `state`: a dictionary of saved state (null for none).
    TTURLAction* applyState(platform::Value state);
    TTURLAction* applyAnimated(bool animated);
    TTURLAction* applyWithDelay(bool withDelay);
    TTURLAction* applyTransition(platform::View::AnimationTransition transition);

    const std::string& urlPath() const { return urlPath_; }
    void setUrlPath(std::string urlPath) { urlPath_ = std::move(urlPath); }
    // Empty: the pattern's parent.
    const std::string& parentURLPath() const { return parentURLPath_; }
    void setParentURLPath(std::string parentURLPath) { parentURLPath_ = std::move(parentURLPath); }
    const platform::Value& query() const { return query_; }
    void setQuery(platform::Value query) { query_ = std::move(query); }
    const platform::Value& state() const { return state_; }
    void setState(platform::Value state) { state_ = std::move(state); }
    bool animated() const { return animated_; }
    void setAnimated(bool animated) { animated_ = animated; }
    bool withDelay() const { return withDelay_; }
    void setWithDelay(bool withDelay) { withDelay_ = withDelay; }
    // None: the matched pattern's transition.
    platform::View::AnimationTransition transition() const { return transition_; }
    void setTransition(platform::View::AnimationTransition transition) { transition_ = transition; }

private:
    std::string urlPath_, parentURLPath_;
    platform::Value query_, state_;
    bool animated_ = false, withDelay_ = false;
    platform::View::AnimationTransition transition_ = platform::View::AnimationTransition::None;
};
