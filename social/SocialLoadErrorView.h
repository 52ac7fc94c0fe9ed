// What a social screen shows in place of a page that could not load: a headline naming the service, the
// reason the network gave and a "Try Again" button, centred in its bounds on white. The owner makes it the
// size of its page area, fills it with `showError` and hears the button through its target and action.
// Lengths are points. Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Selector.h"
#include "platform/net/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class SocialLoadErrorView : public platform::View {
public:
    static constexpr const char* kTryAgainTitle = "Try Again";

    bool initWithFrame(platform::Rect frame) override;
    // `service` names what could not be reached ("Facebook"); the reason is the error's description.
    void showError(const std::string& service, platform::Error* error);
    void setTryAgainTarget(platform::Object* target, platform::Selector<platform::Object*> action);

    std::string headline() const;
    std::string reason() const;
    platform::Button* tryAgainButton() const { return tryAgain_.get(); }
    void layoutSubviews() override;

    // The reason a player reads for a load error: the network's description, or a plain line without one.
    static std::string reasonFor(platform::Error* error);

private:
    platform::Ref<platform::Label> headline_, reason_;
    platform::Ref<platform::Button> tryAgain_;
};
