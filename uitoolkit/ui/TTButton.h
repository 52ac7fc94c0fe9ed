// A control drawn entirely by style chains: each control state has its own style, title and image URL (a
// TTButtonContent), and a state without a value shows the normal state's. A chain with a part named
// "image" draws the image beside the title, or above it when the button is vertical.
//
// Fonts, first found: the one set on the button, the first text style of the current chain's, the style
// sheet's `buttonFont`. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "uitoolkit/style/TTStyle.h"
#include "uitoolkit/style/TTStyleDelegate.h"
#include "uitoolkit/ui/TTButtonContent.h"

class TTButton : public platform::Control,
                 public TTStyleDelegate::ImageForLayer,
                 public TTStyleDelegate::TextForLayer {
public:
    ~TTButton() override;
    // A zero-frame button with the sheet's styles of `selector` for every state; the second form sets the
    // normal title first.
    static platform::Ref<TTButton> buttonWithStyle(std::string_view selector);
    static platform::Ref<TTButton> buttonWithStyle(std::string_view selector, std::string title);
    // Clear background, redrawn on resize.
    bool initWithFrame(platform::Rect frame) override;

    // The font set on the button, else the style sheet's `buttonFont` (kept once read).
    platform::Font* font();
    void setFont(platform::Font* font);
    bool isVertical() const { return isVertical_; }
    void setIsVertical(bool vertical) { isVertical_ = vertical; }

    // The sheet's styles of `selector` for normal, highlighted, selected and disabled ("thumbView:" with a
    // spin wheel).
    void setStylesWithSelector(std::string_view selector);

    // Per state (ControlState bits). Setters redisplay.
    TTStyle* styleForState(unsigned state);
    void setStyle(TTStyle* style, unsigned state);
    void setStyleWithSpinWheel(TTStyle* style, unsigned state);
    std::string titleForState(unsigned state);
    void setTitle(std::string title, unsigned state);
    // The image URL.
    std::string imageForState(unsigned state);
    void setImage(const std::string& url, unsigned state);

    // The state's content, made on first use and kept.
    TTButtonContent* contentForState(unsigned state);
    // The same; a normal-state content it makes has a spin wheel.
    TTButtonContent* contentForStateWithSpinWheel(unsigned state);
    // "highlighted", else "selected", else "disabled", else "normal", by the bits set.
    static std::string keyForState(unsigned state);

    // Selected, else highlighted, else normal when enabled, else disabled; the normal content when that
    // state has none.
    TTButtonContent* contentForCurrentState();
    // The current content's value, else the normal content's.
    TTStyle* styleForCurrentState();
    std::string titleForCurrentState();
    platform::Image* imageForCurrentState();
    platform::Font* fontForCurrentState();

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    // True stops the current state's image load; false loads it again unless it has its image.
    void suspendLoadingImages(bool suspended);

    // What the current style adds to a zero size; `size` itself without a style.
    platform::Size sizeThatFits(platform::Size size) const override;
    // Where the image part draws the current image, in bounds coordinates; zero without an image part.
    platform::Rect rectForImage();

    void drawRect(platform::Rect rect) override;
    bool drawsContent() const override { return true; }

    platform::Ref<platform::Image> imageForLayerWithStyle(TTStyle* style) override;
    std::string textForLayerWithStyle(TTStyle* style) override;

    // An element labelled with the current title, with the button trait.
    bool isAccessibilityElement() const override { return true; }
    std::string accessibilityLabel() const override;
    unsigned long long accessibilityTraits() const override;

private:
    TTButtonContent* existingContent(unsigned state) const;
    TTButtonContent* makeContent(unsigned state, bool spinWheel);

    std::map<std::string, platform::Ref<TTButtonContent>, std::less<>> contents_;
    platform::Ref<platform::Font> font_;
    // The sheet's font once `font` was read without one set; not a font set on the button.
    platform::Ref<platform::Font> defaultFont_;
    bool isVertical_ = false;
};
