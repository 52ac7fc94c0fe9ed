// A control laid over content that opens a URL action through the navigator when tapped, showing the
// style sheet's "linkHighlighted" while pressed. Without an action it takes no touches; a finger that
// leaves it ends the press and opens nothing. Main thread only.
#pragma once

#include <string>

#include "platform/ui/Control.h"
#include "uitoolkit/ui/TTURLAction.h"
#include "uitoolkit/ui/TTView.h"

class TTLink : public platform::Control {
public:
    ~TTLink() override;
    // Takes no touches until an action is set.
    bool initWithFrame(platform::Rect frame) override;

    TTURLAction* URLAction() const { return URLAction_.get(); }
    // Kept; user interaction is on exactly while an action is set.
    void setURLAction(TTURLAction* action);
    // The action's URL path; empty without an action.
    std::string URL() const;
    // An animated action for the path.
    void setURL(const std::string& path);

    void setHighlighted(bool highlighted) override;
    bool continueTrackingWithTouch(platform::Touch* touch, platform::Event* event) override;
    // Opens the action through the global navigator (the link's touch-up-inside action).
    void linkTouched(platform::Object* sender = nullptr);

    // The highlight, made on the first press; null before.
    TTView* highlightView() const { return highlightView_.get(); }

private:
    platform::Ref<TTURLAction> URLAction_;
    platform::Ref<TTView> highlightView_;
};
