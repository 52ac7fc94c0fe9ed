/*
 * Builds a draggable copy of a source node on a touch-enabled layer. Each factory runs CCLayer
 * init, records the weak parent, turns touches on and hands a source sprite to
 * initSpriteWithSourceSprite. That method creates the copy and the position label and attaches the
 * layer to the parent. Touches then move the whole layer, and the label reads the layer's own
 * position, not the copy's.
 */
#include "QuibExtensions/ClassesFreeSourceCode/LayoutHelper.h"

#include "engine/CCDirector.h"
#include "engine/CCMenuItem.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

namespace {
// Draws the helper above any sibling with a lower z order.
constexpr int kHelperZOrder = 9999;
// The copy's opacity while a finger is down; blink leaves it alone then.
constexpr uint8_t kDraggingOpacity = 80;
} // namespace

Ref<LayoutHelper> LayoutHelper::helperWithSprite(CCSprite* sprite, CCNode* parent) {
    auto helper = platform::make<LayoutHelper>();
    return helper->initWithSprite(sprite, parent) ? helper : nullptr;
}

Ref<LayoutHelper> LayoutHelper::helperWithLabel(CCLabel* label, CCNode* parent) {
    auto helper = platform::make<LayoutHelper>();
    return helper->initWithLabel(label, parent) ? helper : nullptr;
}

Ref<LayoutHelper> LayoutHelper::helperWithSimpleButton(SimpleButton* button) {
    auto helper = platform::make<LayoutHelper>();
    return helper->initWithSimpleButton(button) ? helper : nullptr;
}

bool LayoutHelper::initWithSprite(CCSprite* sprite, CCNode* parent) {
    if (!CCLayer::init()) return false;
    parentNode_ = parent;
    setIsTouchEnabled(true);
    initSpriteWithSourceSprite(sprite);
    return true;
}

bool LayoutHelper::initWithLabel(CCLabel* label, CCNode* parent) {
    if (!CCLayer::init()) return false;
    parentNode_ = parent;
    setIsTouchEnabled(true);
    // A label without text has no texture to show.
    if (!label->texture()) return false;
    Ref<CCSprite> source = CCSprite::spriteWithTexture(label->texture());
    if (!source) return false;
    source->setPosition(label->position());
    source->setAnchorPoint(CGPointZero);
    initSpriteWithSourceSprite(source.get());
    return true;
}

bool LayoutHelper::initWithSimpleButton(SimpleButton* button) {
    if (!CCLayer::init()) return false;
    // The button itself is the parent, so the helper is added to the button and placed at its
    // menu.
    parentNode_ = button;
    setIsTouchEnabled(true);
    CCMenu* menu = button->menu();
    setPosition(menu->position());
    CCSprite* source = nullptr;
    if (CCArray* items = menu->children()) {
        for (CCNode* child : items->as<CCNode>()) {
            if (auto* item = dynamic_cast<CCMenuItemSprite*>(child)) {
                // The original item is hidden so only the copy shows; the loop stops at the first
                // image item.
                item->setVisible(false);
                source = dynamic_cast<CCSprite*>(item->normalImage());
                break;
            }
        }
    }
    PLATFORM_ASSERT(source, "source sprite not found!");
    initSpriteWithSourceSprite(source);
    // Disabled so the real button does not fire while the copy is dragged over it.
    button->setIsEnabled(false);
    return true;
}

void LayoutHelper::initSpriteWithSourceSprite(CCSprite* source) {
    PLATFORM_ASSERT(source, "source sprite not found!");
    // A new sprite sharing the source's texture, so dragging the helper leaves the source where it
    // is.
    sprite_ = CCSprite::spriteWithTexture(source->texture());
    sprite_->setAnchorPoint(source->anchorPoint());
    sprite_->setPosition(source->position());
    addChild(sprite_.get(), 0);

    positionLabel_ = CCLabel::labelWithString("", "Verdana", 20);
    positionLabel_->setColor(ccColor3B{255, 0, 255});
    updateLabelText();
    addChild(positionLabel_.get(), 1);

    // Attached only if the parent still exists; otherwise the helper stays detached, and init
    // still reports success.
    if (Ref<CCNode> parent = parentNode_.lock()) parent->addChild(this, kHelperZOrder);
}

void LayoutHelper::updateLabelText() {
    // Rounded to whole numbers, e.g. a position of (12.6, 40.2) reads "13, 40".
    positionLabel_->setString(platform::format("%.0f, %.0f", position_.x, position_.y));
}

void LayoutHelper::blink(ccTime) {
    if (isDragging_) return;
    // 255 becomes 1 and any other value becomes 255, so the copy blinks between full and near-zero
    // opacity.
    sprite_->setOpacity(sprite_->opacity() == 255 ? 1 : 255);
}

void LayoutHelper::ccTouchesBegan(const platform::TouchSet&, platform::Event*) {
    // Any touch start begins a drag, wherever it lands.
    sprite_->setOpacity(kDraggingOpacity);
    isDragging_ = true;
}

void LayoutHelper::ccTouchesMoved(const platform::TouchSet& touches, platform::Event*) {
    platform::Touch* touch = touches.anyObject();
    if (!touch) return;
    // The touch's view coordinates become GL coordinates and then the layer's position, so the
    // copy keeps its offset within the layer.
    setPosition(CCDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view())));
    updateLabelText();
}

void LayoutHelper::ccTouchesEnded(const platform::TouchSet&, platform::Event*) {
    sprite_->setOpacity(255);
    updateLabelText();
    isDragging_ = false;
}
