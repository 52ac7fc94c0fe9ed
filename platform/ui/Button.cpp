/*
 * Implements a push button that keeps, for each control state, a title, title colour, shadow
 * colour, image and background image in maps, and shows them through an image view and a label
 * made in initWithFrame. Every setter, including the enabled, selected and highlighted overrides,
 * ends in updateContent, which resolves the current state's values through current() and pushes
 * them into the subviews, then asks for redraw and relayout. layoutSubviews centres image and
 * title as one group, and drawRect paints the type's body with the background image over it.
 * buttonWithType must store the type before initWithFrame runs, since init picks default title
 * colours from it.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform {

Button::Button() = default;
Button::~Button() = default;

namespace {
constexpr float kRoundedRadius = 9;
constexpr float kPadding = 10; // around the content of a rounded button
// Side of the contact-add button: buttonWithType gives it this frame and sizeThatFits always
// returns it.
constexpr float kContactAddSide = 22;

// Whether a map entry counts for current(): an empty title or a null colour or image is skipped,
// so storing one for a state makes that state fall through to the next key.
bool isSet(const std::string& s) {
    return !s.empty();
}
template <class T> bool isSet(const Ref<T>& r) {
    return r.get() != nullptr;
}
} // namespace

Ref<Button> Button::buttonWithType(ButtonType type) {
    Ref<Button> button = make<Button>();
    button->type_ = type;
    // type_ is stored before init so initWithFrame can choose title colours by type; a failed init
    // yields null.
    if (!button->initWithFrame(RectZero)) return nullptr;
    if (type == ButtonType::ContactAdd) button->setFrame(Rect{{0, 0}, {kContactAddSide, kContactAddSide}});
    return button;
}

bool Button::initWithFrame(Rect frame) {
    if (!Control::initWithFrame(frame)) return false;
    imageView_ = makeView<ImageView>(RectZero);
    imageView_->setContentMode(ViewContentMode::Center);
    titleLabel_ = makeView<Label>(RectZero);
    titleLabel_->setFont(Font::boldSystemFontOfSize(15).get());
    titleLabel_->setTextAlignment(TextAlignmentCenter);
    titleLabel_->setLineBreakMode(LineBreakModeMiddleTruncation);
    titleLabel_->setShadowOffset(Size{0, 0});
    titleLabel_->setBackgroundColor(nullptr);
    // The label is added after the image view, so it sits above it in subview order.
    addSubview(imageView_.get());
    addSubview(titleLabel_.get());
    // Only the rounded type gets a highlighted colour here, so its dark blue title turns white
    // while pressed; other types start with a white normal title only.
    if (type_ == ButtonType::RoundedRect) {
        titleColors_[ControlStateNormal] = Color::colorWithRed(0.196f, 0.310f, 0.522f, 1);
        titleColors_[ControlStateHighlighted] = Color::whiteColor();
    } else {
        titleColors_[ControlStateNormal] = Color::whiteColor();
    }
    updateContent();
    return true;
}

template <class M> auto Button::current(const M& map) const -> typename M::mapped_type {
    // Highlighted and selected together fall back to highlighted, then selected, then normal.
    unsigned s = state();
    // Keys are tried in order: with highlighted and selected both on, they are that pair,
    // highlighted alone, selected alone, then normal. Other bits such as disabled stay in the
    // first three keys, so a disabled button with only a normal title reaches the normal entry
    // last. Nothing set gives an empty string or null.
    for (unsigned key : {s, s & ~unsigned(ControlStateSelected), s & ~unsigned(ControlStateHighlighted),
                         unsigned(ControlStateNormal)}) {
        auto it = map.find(key);
        if (it != map.end() && isSet(it->second)) return it->second;
    }
    return {};
}

void Button::setTitle(const std::string& title, unsigned state) {
    titles_[state] = title;
    updateContent();
}

void Button::setTitleColor(Color* color, unsigned state) {
    // Passing null stores a null entry, which current() skips just as it skips a missing one.
    titleColors_[state].reset(color);
    updateContent();
}

void Button::setTitleShadowColor(Color* color, unsigned state) {
    shadowColors_[state].reset(color);
    updateContent();
}

void Button::setImage(Image* image, unsigned state) {
    images_[state].reset(image);
    updateContent();
}

void Button::setBackgroundImage(Image* image, unsigned state) {
    backgrounds_[state].reset(image);
    updateContent();
}

std::string Button::titleForState(unsigned state) const {
    auto it = titles_.find(state);
    return it == titles_.end() ? std::string() : it->second;
}

Color* Button::titleColorForState(unsigned state) const {
    auto it = titleColors_.find(state);
    return it == titleColors_.end() ? nullptr : it->second.get();
}

Image* Button::imageForState(unsigned state) const {
    auto it = images_.find(state);
    return it == images_.end() ? nullptr : it->second.get();
}

Image* Button::backgroundImageForState(unsigned state) const {
    auto it = backgrounds_.find(state);
    return it == backgrounds_.end() ? nullptr : it->second.get();
}

std::string Button::currentTitle() const {
    return current(titles_);
}

Color* Button::currentTitleColor() const {
    return current(titleColors_).get();
}

Image* Button::currentImage() const {
    return current(images_).get();
}

Image* Button::currentBackgroundImage() const {
    return current(backgrounds_).get();
}

void Button::setEnabled(bool enabled) {
    // Each state setter refreshes the content after the control's state changes, so current()
    // reads the new bits.
    Control::setEnabled(enabled);
    updateContent();
}

void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    updateContent();
}

void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    updateContent();
}

void Button::updateContent() {
    // Does nothing until initWithFrame has made the label and image view; values set before then
    // are only stored.
    if (!titleLabel_) return;
    titleLabel_->setText(currentTitle());
    // With no colour under any fall-back key, the title is white.
    titleLabel_->setTextColor(
        (currentTitleColor() ? Ref<Color>(currentTitleColor()) : Color::whiteColor()).get());
    titleLabel_->setShadowColor(current(shadowColors_).get());
    // The label stays enabled while disabled unless adjustsImageWhenDisabled_ is on; the image's
    // alpha is halved under the same condition.
    titleLabel_->setEnabled(isEnabled() || !adjustsImageWhenDisabled_);
    imageView_->setImage(currentImage());
    imageView_->setAlpha(!isEnabled() && adjustsImageWhenDisabled_ ? 0.5f : 1);
    // Title and image may change size, so both redraw and relayout are requested.
    setNeedsDisplay();
    setNeedsLayout();
}

Size Button::sizeThatFits(Size) const {
    // The proposed size is ignored. Title and image sit side by side, so widths add and the taller
    // height wins. For example, a title of 60x18 and an image of 20x20 give 80x20, which the
    // rounded type pads by 10 a side to 100x40. A background image can only enlarge this.
    Size title = titleLabel_ ? titleLabel_->sizeThatFits(SizeZero) : SizeZero;
    Image* image = currentImage();
    Size imageSize = image ? image->size() : SizeZero;
    Size content{title.width + imageSize.width, std::max(title.height, imageSize.height)};
    if (Image* background = currentBackgroundImage()) {
        content.width = std::max(content.width, background->size().width);
        content.height = std::max(content.height, background->size().height);
    }
    // The contact-add button ignores its content and is always 22 by 22.
    if (type_ == ButtonType::ContactAdd) return Size{kContactAddSide, kContactAddSide};
    if (type_ == ButtonType::RoundedRect) {
        content.width += 2 * kPadding;
        content.height += 2 * kPadding;
    }
    return content;
}

void Button::layoutSubviews() {
    Rect b = bounds();
    Image* image = currentImage();
    Size imageSize = image ? image->size() : SizeZero;
    // An empty title takes no space, so an image alone is centred.
    Size title = titleLabel_->text().empty() ? SizeZero : titleLabel_->sizeThatFits(SizeZero);
    float inset = type_ == ButtonType::RoundedRect ? 6 : 0;
    // The title is narrowed to what the bounds leave beside the image and the rounded type's
    // 6-point insets, never below zero; the label's middle truncation then shortens the text.
    title.width = std::min(title.width, std::max(0.0f, b.size.width - imageSize.width - 2 * inset));
    title.height = std::min(title.height, b.size.height);
    // Image and title are centred horizontally as one group: bounds width 100, image 20 and title
    // 50 give left 15, with the image at 15 and the title at 35. Each is centred vertically on its
    // own.
    float left = b.origin.x + std::round((b.size.width - imageSize.width - title.width) / 2);
    imageView_->setFrame(
        Rect{{left, b.origin.y + std::round((b.size.height - imageSize.height) / 2)}, imageSize});
    titleLabel_->setFrame(
        Rect{{left + imageSize.width, b.origin.y + std::round((b.size.height - title.height) / 2)}, title});
}

void Button::drawRect(Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    // Without a current graphics context, nothing is drawn.
    if (!gc) return;
    Rect b = bounds();
    if (type_ == ButtonType::RoundedRect) {
        // Inset by half a point so the 1-point outline stays within the bounds.
        Rect r = rectInset(b, 0.5f, 0.5f);
        // The clip for the highlighted gradient is confined between save and restore, so it does
        // not cut the outline stroked afterwards.
        gc->saveGState();
        gc->beginPath();
        gc->addRoundedRect(r, kRoundedRadius);
        if (isHighlighted()) {
            gc->clip();
            gc->drawLinearGradient(
                {Color::colorWithRed(0.35f, 0.58f, 0.96f, 1), Color::colorWithRed(0.05f, 0.33f, 0.85f, 1)},
                {}, Point{0, b.origin.y}, Point{0, rectMaxY(b)});
        } else {
            gc->setFillColor(Color::whiteColor().get());
            gc->fillPath();
        }
        gc->restoreGState();
        // The path is built again for the outline, whose alpha halves while disabled.
        gc->beginPath();
        gc->addRoundedRect(r, kRoundedRadius);
        gc->setLineWidth(1);
        gc->setStrokeColor(0.45f, 0.5f, 0.6f, isEnabled() ? 1 : 0.5f);
        gc->strokePath();
    }
    if (type_ == ButtonType::ContactAdd) {
        float alpha = isEnabled() ? 1 : 0.5f;
        // The disc is inset by 1 point and is darker blue while highlighted; the plus's arms are
        // 0.27 of the disc width. A 22-point button has a 20-point disc centred at (11, 11) with
        // arms of 5.4.
        Rect disc = rectInset(b, 1, 1);
        gc->saveGState();
        gc->setFillColor(isHighlighted() ? 0.05f : 0.2f, isHighlighted() ? 0.3f : 0.45f, 0.9f, alpha);
        gc->fillEllipseInRect(disc);
        gc->setLineWidth(2.5f);
        gc->setStrokeColor(1, 1, 1, alpha);
        float cx = disc.origin.x + disc.size.width / 2, cy = disc.origin.y + disc.size.height / 2;
        float arm = disc.size.width * 0.27f;
        gc->beginPath();
        gc->moveToPoint(cx - arm, cy);
        gc->addLineToPoint(cx + arm, cy);
        gc->moveToPoint(cx, cy - arm);
        gc->addLineToPoint(cx, cy + arm);
        gc->strokePath();
        gc->restoreGState();
    }
    // The background image is stretched to the bounds and drawn last, over the type's body, at
    // half alpha when disabled and adjusting.
    if (Image* background = currentBackgroundImage())
        gc->drawImage(background, b, !isEnabled() && adjustsImageWhenDisabled_ ? 0.5f : 1);
}

} // namespace platform
