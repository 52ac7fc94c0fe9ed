// What a screen of the framework shows in place of content that could not load: a headline saying what is
// missing, the reason the network gave and a "Try Again" button, centred in its bounds. It has the look of
// the social screens' load-error page, so that a player meets one kind of page for one kind of failure. The
// owner sizes it to the content's area, fills it with `showError` and hears the button through its target
// and action. Lengths are points. Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Selector.h"
#include "platform/net/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class QuibLoadErrorView : public platform::View {
public:
    static constexpr const char* kTryAgainTitle = "Try Again";

    bool initWithFrame(platform::Rect frame) override;
    // `headline` says what could not be loaded; the reason is the error's description.
    void showError(const std::string& headline, platform::Error* error);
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
