// A row of the more-apps screen, laid out by the layout file "AppViewControllerTableTemplateItem": a header
// strip, the icon, the name, the description, the category, the release text and the store button. The
// cell draws its header and texts itself (hiding the views it stands in for), so a row paints in one pass.
// Main thread.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "uitoolkit/ui/TTImageView.h"

class AppViewControllerTableTemplateItem : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TemplateCell";
    // The description's text inset inside its view, in points.
    static constexpr float kDescriptionInset = 8;

    platform::ImageView* HeaderBackgroundView() const { return HeaderBackgroundView_.get(); }
    void setHeaderBackgroundView(platform::ImageView* view) { HeaderBackgroundView_.reset(view); }
    TTImageView* Icon() const { return Icon_.get(); }
    void setIcon(TTImageView* view) { Icon_.reset(view); }
    platform::Label* Title() const { return Title_.get(); }
    void setTitle(platform::Label* view) { Title_.reset(view); }
    platform::TextView* Description() const { return Description_.get(); }
    void setDescription(platform::TextView* view) { Description_.reset(view); }
    platform::Label* Category() const { return Category_.get(); }
    void setCategory(platform::Label* view) { Category_.reset(view); }
    platform::Label* Released() const { return Released_.get(); }
    void setReleased(platform::Label* view) { Released_.reset(view); }
    platform::Button* ITunesButton() const { return ITunesButton_.get(); }
    void setITunesButton(platform::Button* view) { ITunesButton_.reset(view); }

    void drawRect(platform::Rect rect) override;

private:
    platform::Ref<platform::ImageView> HeaderBackgroundView_;
    platform::Ref<TTImageView> Icon_;
    platform::Ref<platform::Label> Title_;
    platform::Ref<platform::TextView> Description_;
    platform::Ref<platform::Label> Category_, Released_;
    platform::Ref<platform::Button> ITunesButton_;
};
