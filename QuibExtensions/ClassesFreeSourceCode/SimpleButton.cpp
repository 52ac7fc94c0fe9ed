/*
 * Builds a button from a base picture name and a target operation. The two class-wide suffixes
 * live in function-local statics that initWithPosition reads each time, so changing one affects
 * only buttons made after the change. initWithPosition takes sprites from the sprite sheets or
 * from files and wraps them in a CCMenuItemSprite. That item goes in a one-item CCMenu, the node's
 * child. The enable, colour and opacity setters all act through that menu.
 */
#include "QuibExtensions/ClassesFreeSourceCode/SimpleButton.h"

#include "QuibExtensions/ClassesFreeSourceCode/TextureAtlasManager.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrameCache.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

namespace {

std::string& deviceSuffixValue() {
    // A function-local static is constructed on its first call, so setDeviceSuffix works whatever
    // order other statics are initialised in.
    static std::string suffix;
    return suffix;
}

std::string& selectedSuffixValue() {
    static std::string suffix = "-selected";
    return suffix;
}

} // namespace

const std::string& SimpleButton::deviceSuffix() {
    return deviceSuffixValue();
}

void SimpleButton::setDeviceSuffix(const std::string& suffix) {
    deviceSuffixValue() = suffix;
}

const std::string& SimpleButton::selectedImageSuffix() {
    return selectedSuffixValue();
}

void SimpleButton::setSelectedImageSuffix(const std::string& suffix) {
    selectedSuffixValue() = suffix;
}

Ref<SimpleButton> SimpleButton::simpleButtonAtPosition(CGPoint position, const std::string& image,
                                                       platform::Object* target,
                                                       CCMenuItemSelector selector) {
    auto button = platform::make<SimpleButton>();
    return button->initWithPosition(position, image, target, selector) ? button : nullptr;
}

bool SimpleButton::initWithPosition(CGPoint position, const std::string& image, platform::Object* target,
                                    CCMenuItemSelector selector) {
    PLATFORM_ASSERT(target, "SimpleButton - target is nil!");
    if (!CCNode::init()) return false;

    // Example: image "play" with device suffix "-hd" gives "play-hd.png" and
    // "play-selected-hd.png"; with the initial empty device suffix it gives "play.png" and
    // "play-selected.png".
    const std::string normalName = platform::format("%s%s.png", image.c_str(), deviceSuffix().c_str());
    const std::string selectedName =
        platform::format("%s%s%s.png", image.c_str(), selectedImageSuffix().c_str(), deviceSuffix().c_str());
    Ref<CCSprite> normal, selected;
    // Only the normal name decides the source; the selected picture comes from the same source or
    // not at all.
    if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(normalName)) {
        TextureAtlasManager* atlas = TextureAtlasManager::singleton();
        normal = atlas->getSpriteByName(normalName);
        selected = atlas->getSpriteByName(selectedName);
    } else {
        normal = CCSprite::spriteWithFile(normalName);
        selected = CCSprite::spriteWithFile(selectedName);
    }
    // A missing selected sprite is passed on as null; only the normal one is required.
    if (!normal) return false;

    Ref<CCMenuItemSprite> item =
        CCMenuItemSprite::itemFromNormalSprite(normal.get(), selected.get(), target, selector);
    if (!item) return false;
    menu_ = CCMenu::menuWithItems({item.get()});
    if (!menu_) return false;
    menu_->setPosition(position);
    addChild(menu_.get());
    return true;
}

void SimpleButton::setIsEnabled(bool enabled) {
    menu_->setIsTouchEnabled(enabled);
    // Only children that are menu items are switched; any other child of the menu is skipped.
    if (CCArray* items = menu_->children())
        for (CCNode* child : items->as<CCNode>())
            if (auto* item = dynamic_cast<CCMenuItem*>(child)) item->setIsEnabled(enabled);
}

void SimpleButton::setIsEnabledForAllButtons(CCArray* nodes, bool enabled) {
    if (!nodes) return;
    nodes->forEach([enabled](platform::Object* object) {
        // A SimpleButton is handled by setIsEnabled, so its own children are not walked any
        // further.
        if (auto* button = dynamic_cast<SimpleButton*>(object))
            button->setIsEnabled(enabled);
        else if (auto* node = dynamic_cast<CCNode*>(object))
            setIsEnabledForAllButtons(node->children(), enabled);
    });
}

void SimpleButton::setColor(ccColor3B color) {
    color_ = color;
    menu_->setColor(color);
}

void SimpleButton::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    menu_->setOpacity(opacity);
}
