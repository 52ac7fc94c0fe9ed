/*
 * Builds and lays out the bar's buttons. addButton makes a styled button, wires its touch-up
 * action, and adds it both as a subview and to the list; removeButtons undoes both. layoutSubviews
 * places only the buttons in the list, so a subview added another way is left where it is.
 */
#include "uitoolkit/ui/TTButtonBar.h"

#include <algorithm>
#include <cmath>

#include "uitoolkit/ui/TTViewAdditions.h"

TTButtonBar::~TTButtonBar() = default;

void TTButtonBar::addButton(std::string title, platform::Object* target, platform::Control::Action action) {
    platform::Ref<TTButton> button = TTButton::buttonWithStyle(buttonStyle_, std::move(title));
    button->addTarget(target, action, platform::ControlEventTouchUpInside);
    addSubview(button.get());
    buttons_.push_back(std::move(button));
}

void TTButtonBar::removeButtons() {
    for (const platform::Ref<TTButton>& button : buttons_)
        button->removeFromSuperview();
    buttons_.clear();
}

void TTButtonBar::layoutSubviews() {
    TTView::layoutSubviews();
    // No buttons: nothing to share the width between.
    if (buttons_.empty()) return;
    float n = float(buttons_.size());
    float w = width(this), h = height(this);
    // Each button gets an equal share of the width less 10, then 10 less, capped at 120. For
    // example, w = 320 and two buttons give floor(310 / 2) - 10 = 145, capped to 120.
    float buttonWidth = std::min(std::floor((w - 10) / n) - 10, 120.0f);
    float y = std::floor(h * 0.5f - 15);
    // The left edge centres the run of buttons and gaps. With the numbers above, floor(160 - 130)
    // + 10 = 40, so the buttons sit at x = 40 and x = 170.
    float x = std::floor(w * 0.5f - (buttonWidth + 10) * n * 0.5f) + 10;
    for (const platform::Ref<TTButton>& button : buttons_) {
        button->setFrame(platform::Rect{{x, y}, {buttonWidth, 30}});
        // Advances by the width the button actually took from its frame, plus the 10-point gap.
        x += width(button.get()) + 10;
    }
}

// This is empty and does not call TTView, so touches on the bar's free space end here.
void TTButtonBar::touchesBegan(const platform::TouchSet&, platform::Event*) {}
