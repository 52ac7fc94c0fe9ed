/*
 * Draws a button from the toolkit's styles. Each control state (normal, highlighted, selected,
 * disabled) has its own TTButtonContent holding a style, title and image URL; contents are made
 * lazily and stored by a key name. The current-state getters pick one state from the control's
 * flags and fall back to the normal state's content when that state has no content or its value is
 * empty. drawRect draws the style chain into a context whose content frame has been shrunk to
 * leave room for an "image" part, then draws that part in the space left over. Setters mark the
 * view for redisplay.
 */
#include "uitoolkit/ui/TTButton.h"

#include "platform/foundation/Exception.h"

#include "uitoolkit/style/TTBoxStyle.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTImageStyle.h"
#include "uitoolkit/style/TTPartStyle.h"
#include "uitoolkit/style/TTStyleContext.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/style/TTTextStyle.h"

using platform::Rect;
using platform::Ref;
using platform::Size;

namespace {

// The image part of a chain, with what its own chain says of margins and size.
struct ImagePart {
    // Null when the style has no "image" part or that part is not a TTPartStyle; the other fields
    // then stay zero.
    TTPartStyle* part = nullptr;
    platform::EdgeInsets margin{};
    Size size{};
    TTImageStyle* imageStyle = nullptr;
};

// The margin comes from the first box style in the part's own chain, and the size from that chain
// added to a zero size.
ImagePart imagePartOf(TTStyle* style, TTStyleContext* context) {
    ImagePart found;
    if (!style) return found;
    found.part = dynamic_cast<TTPartStyle*>(style->styleForPart("image"));
    if (!found.part || !found.part->style()) return found;
    TTStyle* chain = found.part->style();
    if (auto* box = chain->firstStyleOfClass<TTBoxStyle>()) found.margin = box->margin();
    found.imageStyle = chain->firstStyleOfClass<TTImageStyle>();
    found.size = chain->addToSize(Size{}, context);
    return found;
}

// When vertical, the image sits at the bounds' origin plus its margin and takes the full bounds'
// size. Otherwise it sits at the content frame's origin plus its margin and takes its measured
// size; for example, margin left 4 and top 2 with a content frame at (10, 6) gives an origin of
// (14, 8).
Rect imageFrame(const ImagePart& image, bool vertical, Rect bounds, Rect contentFrame) {
    if (vertical)
        return Rect{{bounds.origin.x + image.margin.left, bounds.origin.y + image.margin.top}, bounds.size};
    return Rect{{contentFrame.origin.x + image.margin.left, contentFrame.origin.y + image.margin.top},
                image.size};
}

} // namespace

TTButton::~TTButton() = default;

// Makes a button with a zero frame, styled for all four states from the global sheet.
Ref<TTButton> TTButton::buttonWithStyle(std::string_view selector) {
    Ref<TTButton> button = platform::makeView<TTButton>(Rect{});
    if (button) button->setStylesWithSelector(selector);
    return button;
}

// The title goes to the normal state before the styles are applied.
Ref<TTButton> TTButton::buttonWithStyle(std::string_view selector, std::string title) {
    Ref<TTButton> button = platform::makeView<TTButton>(Rect{});
    if (!button) return nullptr;
    button->setTitle(std::move(title), platform::ControlStateNormal);
    button->setStylesWithSelector(selector);
    return button;
}

// Uses a clear background and redraw content mode, so a change of size redraws through drawRect.
bool TTButton::initWithFrame(Rect frame) {
    if (!Control::initWithFrame(frame)) return false;
    setBackgroundColor(platform::Color::clearColor().get());
    setContentMode(platform::ViewContentMode::Redraw);
    return true;
}

// An explicit font comes first. Otherwise the default sheet's button font is looked up once and
// cached in defaultFont_; the result is null when the global sheet is not a TTDefaultStyleSheet.
platform::Font* TTButton::font() {
    if (font_) return font_.get();
    if (!defaultFont_)
        if (auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet()))
            defaultFont_ = sheet->buttonFont();
    return defaultFont_.get();
}

void TTButton::setFont(platform::Font* font) {
    // Setting the same pointer again does nothing and does not redraw.
    if (font == font_.get()) return;
    font_.reset(font);
    setNeedsDisplay();
}

void TTButton::setStylesWithSelector(std::string_view selector) {
    static constexpr unsigned kStates[] = {platform::ControlStateNormal, platform::ControlStateHighlighted,
                                           platform::ControlStateSelected, platform::ControlStateDisabled};
    // The "thumbView:" selector goes through the spin-wheel path, which builds a spin-wheel
    // content only for a normal state that has no content yet.
    bool spinWheel = selector == "thumbView:";
    TTStyleSheet* sheet = TTStyleSheet::globalStyleSheet();
    for (unsigned state : kStates) {
        Ref<TTStyle> style = sheet->styleWithSelector(selector, state);
        if (spinWheel)
            setStyleWithSpinWheel(style.get(), state);
        else
            setStyle(style.get(), state);
    }
}

// Like the other per-state getters, this creates an empty content for a state that has none.
TTStyle* TTButton::styleForState(unsigned state) {
    return contentForState(state)->style();
}

void TTButton::setStyle(TTStyle* style, unsigned state) {
    contentForState(state)->setStyle(style);
    setNeedsDisplay();
}

void TTButton::setStyleWithSpinWheel(TTStyle* style, unsigned state) {
    contentForStateWithSpinWheel(state)->setStyle(style);
    setNeedsDisplay();
}

std::string TTButton::titleForState(unsigned state) {
    return contentForState(state)->title();
}

void TTButton::setTitle(std::string title, unsigned state) {
    contentForState(state)->setTitle(std::move(title));
    setNeedsDisplay();
}

std::string TTButton::imageForState(unsigned state) {
    return contentForState(state)->imageURL();
}

void TTButton::setImage(const std::string& url, unsigned state) {
    Ref<TTButton> keep(this);
    contentForState(state)->setImageURL(url);
    setNeedsDisplay();
}

// With combined flags, highlighted wins over selected, which wins over disabled, so
// Highlighted|Selected maps to "highlighted".
std::string TTButton::keyForState(unsigned state) {
    if (state & platform::ControlStateHighlighted) return "highlighted";
    if (state & platform::ControlStateSelected) return "selected";
    if (state & platform::ControlStateDisabled) return "disabled";
    return "normal";
}

TTButtonContent* TTButton::existingContent(unsigned state) const {
    auto it = contents_.find(keyForState(state));
    return it == contents_.end() ? nullptr : it->second.get();
}

// Asserts that the content was made, stores it under the state's key, and returns a pointer owned
// by contents_.
TTButtonContent* TTButton::makeContent(unsigned state, bool spinWheel) {
    Ref<TTButtonContent> content = platform::make<TTButtonContent>();
    bool made = spinWheel ? content->initWithButtonWithSpinWheel(this) : content->initWithButton(this);
    PLATFORM_ASSERT(made, "TTButton: a state's content could not be made");
    TTButtonContent* raw = content.get();
    contents_[keyForState(state)] = std::move(content);
    return raw;
}

TTButtonContent* TTButton::contentForState(unsigned state) {
    if (TTButtonContent* content = existingContent(state)) return content;
    return makeContent(state, false);
}

TTButtonContent* TTButton::contentForStateWithSpinWheel(unsigned state) {
    if (TTButtonContent* content = existingContent(state)) return content;
    return makeContent(state, state == platform::ControlStateNormal);
}

// Here selected wins over highlighted, which wins over disabled. Only existing content is looked
// up, so an unconfigured state falls back to normal's content and no empty content is created for
// it.
TTButtonContent* TTButton::contentForCurrentState() {
    unsigned state = platform::ControlStateNormal;
    if (isSelected())
        state = platform::ControlStateSelected;
    else if (isHighlighted())
        state = platform::ControlStateHighlighted;
    else if (!isEnabled())
        state = platform::ControlStateDisabled;
    if (TTButtonContent* content = existingContent(state)) return content;
    return contentForState(platform::ControlStateNormal);
}

TTStyle* TTButton::styleForCurrentState() {
    if (TTStyle* style = contentForCurrentState()->style()) return style;
    return contentForState(platform::ControlStateNormal)->style();
}

// An empty title in the current state falls back to the normal state's title.
std::string TTButton::titleForCurrentState() {
    const std::string& title = contentForCurrentState()->title();
    if (!title.empty()) return title;
    return contentForState(platform::ControlStateNormal)->title();
}

platform::Image* TTButton::imageForCurrentState() {
    if (platform::Image* image = contentForCurrentState()->image()) return image;
    return contentForState(platform::ControlStateNormal)->image();
}

// The font comes from an explicit font, else the first text style with a font in the current
// style, else font().
platform::Font* TTButton::fontForCurrentState() {
    if (font_) return font_.get();
    if (TTStyle* style = styleForCurrentState())
        if (auto* text = style->firstStyleOfClass<TTTextStyle>())
            if (text->font()) return text->font();
    return font();
}

void TTButton::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    setNeedsDisplay();
}

void TTButton::setSelected(bool selected) {
    Control::setSelected(selected);
    setNeedsDisplay();
}

void TTButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    setNeedsDisplay();
}

// Suspending stops the current state's image load; resuming reloads only when no image has arrived
// yet.
void TTButton::suspendLoadingImages(bool suspended) {
    Ref<TTButton> keep(this);
    TTButtonContent* content = contentForCurrentState();
    if (suspended)
        content->stopLoading();
    else if (!content->image())
        content->reload();
}

// The const_cast is needed because the getters may create content. With no style the given size is
// returned; otherwise the chain's size from zero, measured with the current font.
Size TTButton::sizeThatFits(Size size) const {
    auto* self = const_cast<TTButton*>(this);
    TTStyle* style = self->styleForCurrentState();
    if (!style) return size;
    Ref<TTStyleContext> context = platform::make<TTStyleContext>();
    context->setDelegate(self);
    context->setFont(self->fontForCurrentState());
    return style->addToSize(Size{}, context.get());
}

// Gives a zero rect when there is no image part. When both an image and an image style exist, the
// frame is converted by the image style's content mode.
Rect TTButton::rectForImage() {
    Ref<TTStyleContext> context = platform::make<TTStyleContext>();
    context->setDelegate(this);
    ImagePart image = imagePartOf(styleForCurrentState(), context.get());
    if (!image.part) return Rect{};
    Rect rect = imageFrame(image, isVertical_, bounds(), context->contentFrame());
    platform::Image* current = imageForCurrentState();
    if (current && image.imageStyle) rect = current->convertRect(rect, image.imageStyle->contentMode());
    return rect;
}

void TTButton::drawRect(Rect) {
    // The chain may drop the state's style (a style sheet reloading, say) while it draws.
    Ref<TTStyle> style(styleForCurrentState());
    if (!style) return;
    Rect bounds = this->bounds();
    Rect textFrame = bounds;
    Ref<TTStyleContext> context = platform::make<TTStyleContext>();
    context->setDelegate(this);
    ImagePart image = imagePartOf(style.get(), context.get());
    if (image.part) {
        // Shrinks the text frame. For a horizontal image 20 wide with a right margin of 5 on
        // 100-wide bounds, the text starts at x 25 and is 75 wide.
        if (isVertical_) {
            float room = image.size.height + image.margin.top + image.margin.bottom;
            textFrame.origin.y += room;
            textFrame.size.height -= room;
        } else {
            float room = image.size.width + image.margin.right;
            textFrame.origin.x += room;
            textFrame.size.width -= room;
        }
    }
    context->setFrame(bounds);
    context->setContentFrame(textFrame);
    context->setFont(fontForCurrentState());
    // The style draws first. The image frame below is read from the context's content frame after
    // drawing, so the image goes where the style left room for it.
    style->draw(context.get());
    if (!image.part) return;
    Rect frame = imageFrame(image, isVertical_, bounds, context->contentFrame());
    context->setFrame(frame);
    context->setContentFrame(frame);
    // Clears the shape so the chain's shape is not left in the context when the part draws.
    context->setShape(nullptr);
    image.part->drawPart(context.get());
}

// The style argument is ignored; the current state's image is returned.
Ref<platform::Image> TTButton::imageForLayerWithStyle(TTStyle*) {
    return Ref<platform::Image>(imageForCurrentState());
}

std::string TTButton::textForLayerWithStyle(TTStyle*) {
    return titleForCurrentState();
}

// Uses the current title, with its fallback to normal, as the spoken label.
std::string TTButton::accessibilityLabel() const {
    return const_cast<TTButton*>(this)->titleForCurrentState();
}

// Adds the button trait to whatever traits the control already reports.
unsigned long long TTButton::accessibilityTraits() const {
    return Control::accessibilityTraits() | platform::AccessibilityTraitButton;
}
