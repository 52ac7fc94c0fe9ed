/*
 * Builds a launcher icon from its item and keeps two optional subviews on it. The badge label is
 * made the first time the item has a nonzero badge number, and the close button is made on demand
 * for deletable items. layoutSubviews pins both to corners of the image rectangle. Dragging forces
 * selection and highlight off. After TTButton handles a touch, it is passed on to the next
 * responder, and the touch-down event is exposed only while TTButton's touch-down handling runs.
 */
#include "uitoolkit/ui/TTLauncherButton.h"

#include <cmath>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Color.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using namespace platform;

TTLauncherButton::~TTLauncherButton() = default;

bool TTLauncherButton::initWithFrame(Rect frame) {
    if (!TTButton::initWithFrame(frame)) return false;
    setIsVertical(true);
    return true;
}

bool TTLauncherButton::initWithItem(TTLauncherItem* item) {
    if (!initWithFrame(Rect{})) return false;
    item_.reset(item);
    // The item's title is used as a key into the main bundle's localized strings.
    setTitle(Bundle::main()->localizedStringForKey(item->title(), {}, {}), ControlStateNormal);
    setImage(item->image(), ControlStateNormal);
    setStylesWithSelector(item->style().empty() ? "launcherButton:" : item->style());
    updateBadge();
    return true;
}

void TTLauncherButton::updateBadge() {
    int number = item_ ? item_->badgeNumber() : 0;
    // Made lazily, and only for a nonzero number. A negative number still creates the label but
    // leaves it hidden.
    if (!badge_ && number != 0) {
        badge_ = make<TTLabel>();
        badge_->initWithFrame(Rect{});
        if (TTStyleSheet* sheet = TTStyleSheet::globalStyleSheet())
            badge_->setStyle(sheet->styleWithSelector("largeBadge").get());
        badge_->setBackgroundColor(Color::clearColor().get());
        badge_->setUserInteractionEnabled(false);
        addSubview(badge_.get());
    }
    if (!badge_) return;
    // Text changes only for positive numbers: 150 shows "99+" and 7 shows "7". Zero or a negative
    // number keeps the old text and just hides the label.
    if (number > 0) badge_->setText(number > 99 ? std::to_string(99) + "+" : std::to_string(number));
    badge_->setHidden(number < 1);
    // Sized to its text so that layoutSubviews can place it from its own frame size.
    badge_->sizeToFit();
    setNeedsLayout();
}

TTButton* TTLauncherButton::closeButton() {
    // Null without an item or for an item that cannot be deleted. Once made, the button is cached
    // until setEditing(false) drops it.
    if (!closeButton_ && item_ && item_->canDelete()) {
        closeButton_ = TTButton::buttonWithStyle("launcherCloseButton:");
        closeButton_->setImage("bundle://Zodov20.bundle/images/closeButton.png", ControlStateNormal);
        setSize(closeButton_.get(), Size{26, 29});
        closeButton_->setIsVertical(true);
    }
    return closeButton_.get();
}

void TTLauncherButton::setEditing(bool editing) {
    if (editing_ == editing) return;
    editing_ = editing;
    if (editing) {
        if (TTButton* close = closeButton()) {
            addSubview(close);
            setNeedsLayout();
        }
    } else if (closeButton_) {
        closeButton_->removeFromSuperview();
        // The next editing session makes a fresh button, and the launcher adds its target again in
        // beginEditing.
        closeButton_ = nullptr;
    }
}

void TTLauncherButton::setDragging(bool dragging) {
    if (dragging_ == dragging) return;
    dragging_ = dragging;
    if (dragging) {
        // Calls the base versions directly so a lifted icon never shows as pressed.
        TTButton::setSelected(false);
        TTButton::setHighlighted(false);
        setTransform(affineTransformMakeScale(kDragScale, kDragScale));
        setAlpha(kDragAlpha);
    } else {
        setTransform(AffineTransformIdentity);
        setAlpha(1.0f);
    }
}

void TTLauncherButton::setSelected(bool selected) {
    // Passes false while dragging, whatever the caller asks.
    TTButton::setSelected(selected && !dragging_);
}

void TTLauncherButton::setHighlighted(bool highlighted) {
    TTButton::setHighlighted(highlighted && !dragging_);
}

void TTLauncherButton::touchesBegan(const TouchSet& touches, Event* event) {
    // Held so the button outlives this call even if an action triggered by the touch removes it
    // from its superview.
    Ref<TTLauncherButton> keep(this);
    // Only while the button reports the touch: the event holds its touches, which hold this button.
    touchEvent_.reset(event);
    TTButton::touchesBegan(touches, event);
    touchEvent_ = nullptr;
    // Passed on so the scroll view, or the launcher while the icon is being dragged, also sees the
    // touch. The launcher's touchesMoved is what moves a dragged icon.
    if (Responder* next = nextResponder()) next->touchesBegan(touches, event);
}

void TTLauncherButton::touchesMoved(const TouchSet& touches, Event* event) {
    Ref<TTLauncherButton> keep(this);
    TTButton::touchesMoved(touches, event);
    if (Responder* next = nextResponder()) next->touchesMoved(touches, event);
}

void TTLauncherButton::touchesEnded(const TouchSet& touches, Event* event) {
    Ref<TTLauncherButton> keep(this);
    TTButton::touchesEnded(touches, event);
    if (Responder* next = nextResponder()) next->touchesEnded(touches, event);
}

void TTLauncherButton::layoutSubviews() {
    TTButton::layoutSubviews();
    if (!badge_ && !closeButton_) return;
    Rect image = rectForImage();
    if (badge_) {
        Size size = badge_->frame().size;
        // The badge overlaps the image's top-right corner. With a 30×20 badge on an image at x 10
        // and width 60, x = 10 + 60 − 21 = 49, and y is the image's top minus 5.
        setOrigin(badge_.get(),
                  Point{static_cast<float>(image.origin.x + image.size.width - std::floor(size.width * 0.7)),
                        static_cast<float>(image.origin.y - std::floor(size.height * 0.25))});
    }
    if (closeButton_) {
        Size size = closeButton_->frame().size;
        // The close button sits over the image's top-left corner. At 26×29 it is placed
        // floor(10.4) = 10 points left of and floor(11.6) = 11 points above the image origin.
        setOrigin(closeButton_.get(),
                  Point{static_cast<float>(image.origin.x - std::floor(size.width * 0.4)),
                        static_cast<float>(image.origin.y - std::floor(size.height * 0.4))});
    }
}
