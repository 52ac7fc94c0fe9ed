// A push button: a title, an image and a background image for each control state (a state without its own
// falls back to the normal state's), drawn as a rounded white button for the rounded type and as nothing but
// its images and title for the custom type. The title sits right of the image, both centred. See
// Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <map>
#include <string>

#include "platform/ui/Control.h"

namespace platform {

class Color;
class Font;
class Image;
class ImageView;
class Label;

// ContactAdd: a 22-point round blue button with a white plus, for adding a contact to a field.
enum class ButtonType { Custom = 0, RoundedRect = 1, ContactAdd = 5 };

class Button : public Control {
public:
    // A new button of that type with a zero frame.
    static Ref<Button> buttonWithType(ButtonType type);

    // Out of line: the members' classes are only declared here.
    Button();
    ~Button() override;
    bool initWithFrame(Rect frame) override;
    ButtonType buttonType() const { return type_; }

    void setTitle(const std::string& title, unsigned state);
    void setTitleColor(Color* color, unsigned state);
    void setTitleShadowColor(Color* color, unsigned state);
    void setImage(Image* image, unsigned state);
    void setBackgroundImage(Image* image, unsigned state);
    // What was set for exactly that state (empty or null when nothing was).
    std::string titleForState(unsigned state) const;
    Color* titleColorForState(unsigned state) const;
    Image* imageForState(unsigned state) const;
    Image* backgroundImageForState(unsigned state) const;
    // What the current state shows, with the fall-back to the normal state.
    std::string currentTitle() const;
    Color* currentTitleColor() const;
    Image* currentImage() const;
    Image* currentBackgroundImage() const;

    // The title's label (font, shadow offset, line-break mode are set on it) and the image's view; owned
    // by the button.
    Label* titleLabel() const { return titleLabel_.get(); }
    ImageView* imageView() const { return imageView_.get(); }
    // Whether the title and image dim while disabled (true) and brighten while highlighted (false).
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts) { adjustsImageWhenDisabled_ = adjusts; }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    // The content's size plus the type's padding.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    // A state's value, else the normal state's.
    template <class M> auto current(const M& map) const -> typename M::mapped_type;
    void updateContent();

    ButtonType type_ = ButtonType::Custom;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Ref<Color>> titleColors_, shadowColors_;
    std::map<unsigned, Ref<Image>> images_, backgrounds_;
    Ref<Label> titleLabel_;
    Ref<ImageView> imageView_;
    bool adjustsImageWhenDisabled_ = true;
};

} // namespace platform
