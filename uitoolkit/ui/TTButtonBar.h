// A row of styled buttons centred in the bar, each at most 120 points wide and 30 high. Touches on the
// bar's free space stop at the bar. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "uitoolkit/ui/TTButton.h"
#include "uitoolkit/ui/TTView.h"

class TTButtonBar : public TTView {
public:
    ~TTButtonBar() override;

    const std::vector<platform::Ref<TTButton>>& buttons() const { return buttons_; }
    // Replaces the list only; the buttons' superviews stay as they are.
    void setButtons(std::vector<platform::Ref<TTButton>> buttons) { buttons_ = std::move(buttons); }
    // The style selector new buttons get; "toolbarButton:" by default.
    const std::string& buttonStyle() const { return buttonStyle_; }
    void setButtonStyle(std::string style) { buttonStyle_ = std::move(style); }

    // A new button of buttonStyle with the title, sending `action` to `target` (not kept) on touch up
    // inside, added to the bar and the list.
    void addButton(std::string title, platform::Object* target, platform::Control::Action action);
    // Takes every listed button out of the bar and empties the list.
    void removeButtons();

    void layoutSubviews() override;
    void touchesBegan(const platform::TouchSet& touches, platform::Event* event) override;

private:
    std::vector<platform::Ref<TTButton>> buttons_;
    std::string buttonStyle_ = "toolbarButton:";
};
