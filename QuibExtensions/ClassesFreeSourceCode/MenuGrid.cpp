/*
 * Builds a grid menu on a touch-enabled layer. Init adds each array entry as a child, places them
 * with layoutWithStyle and sets up the touch tracking. Touches arrive through the targeted
 * dispatcher. Each handler checks the tracking state and passes the item under the finger, found
 * by itemForTouch, to the CCMenuTracking object that holds the selection. Colour and opacity are
 * stored on the grid and pushed to every child that supports them.
 */
#include "QuibExtensions/ClassesFreeSourceCode/MenuGrid.h"

#include "engine/CCDirector.h"
#include "engine/CCMenu.h"
#include "engine/CCTouchDispatcher.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

Ref<MenuGrid> MenuGrid::menuWithArray(CCArray* items, int fillStyle, int itemLimit, CGPoint padding) {
    auto grid = platform::make<MenuGrid>();
    return grid->initWithArray(items, fillStyle, itemLimit, padding) ? grid : nullptr;
}

bool MenuGrid::initWithArray(CCArray* items, int fillStyle, int itemLimit, CGPoint padding) {
    if (!CCLayer::init()) return false;
    setIsTouchEnabled(true);
    padding_ = padding;
    if (items) {
        int z = 0;
        for (platform::Object* object : *items) {
            PLATFORM_ASSERT(dynamic_cast<CCMenuItem*>(object),
                            "MenuGrid only supports MenuItem objects as children");
            // The running index doubles as z order and tag, so item i can be found by tag i.
            addChild(static_cast<CCMenuItem*>(object), z, z);
            ++z;
        }
    }
    layoutWithStyle(fillStyle, itemLimit);
    tracking_ = CCMenuTracking();
    return true;
}

void MenuGrid::layoutWithStyle(int style, int itemLimit) {
    if (!children_) return;
    const CGPoint origin = position_;
    int column = 0, row = 0, count = 0;
    for (CCNode* child : children_->as<CCNode>()) {
        ++count;
        // Example: fill rows, itemLimit 3, padding (50, 40), origin (0, 0). Items go to (0,0),
        // (50,0), (100,0), then (0,-40), (50,-40).
        child->setPosition(
            CGPoint{origin.x + float(column) * padding_.x, origin.y - float(row) * padding_.y});
        if (style == kMenuGridFillRows) {
            // Count starts at 1 and only grows, so an itemLimit of 0 or less never matches and
            // every item lands in one row.
            if (count == itemLimit) {
                ++row;
                column = 0;
                count = 0;
            } else {
                ++column;
            }
        } else {
            if (count == itemLimit) {
                ++column;
                row = 0;
                count = 0;
            } else {
                ++row;
            }
        }
    }
}

CCNode* MenuGrid::addChild(CCNode* child, int z, int tag) {
    // A null child passes the check and goes on to the base class.
    PLATFORM_ASSERT(!child || dynamic_cast<CCMenuItem*>(child),
                    "MenuGrid only supports MenuItem objects as children");
    return CCLayer::addChild(child, z, tag);
}

CCMenuItem* MenuGrid::itemForTouch(platform::Touch* touch) const {
    if (!children_) return nullptr;
    // The touch is converted to GL space once, then into each item's own space, so the test is
    // against the item's box from its own origin.
    CGPoint location = CCDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view()));
    for (CCNode* child : children_->as<CCNode>()) {
        auto* item = static_cast<CCMenuItem*>(child);
        CGPoint local = item->convertToNodeSpace(location);
        CGSize size = item->rect().size;
        // Items are tested in child order and the first hit wins, even where items overlap.
        if (CGRectContainsPoint(CGRectMake(0, 0, size.width, size.height), local)) return item;
    }
    return nullptr;
}

void MenuGrid::registerWithTouchDispatcher() {
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kCCMenuTouchPriority, true);
}

void MenuGrid::onExit() {
    tracking_.reset();
    CCLayer::onExit();
}

bool MenuGrid::ccTouchBegan(platform::Touch* touch, platform::Event*) {
    // A touch that begins while another is followed is refused, so only one finger drives the
    // selection.
    if (tracking_.state() != kCCMenuStateWaiting) return false;
    // Whether the touch is claimed is left to the tracking object, which gets the item under the
    // finger or null.
    return tracking_.begin(itemForTouch(touch));
}

void MenuGrid::ccTouchMoved(platform::Touch* touch, platform::Event*) {
    PLATFORM_ASSERT(tracking_.state() == kCCMenuStateTrackingTouch, "[Menu ccTouchMoved] -- invalid state");
    // Null when the finger is over no item, passed on as it is.
    tracking_.move(itemForTouch(touch));
}

void MenuGrid::ccTouchEnded(platform::Touch*, platform::Event*) {
    PLATFORM_ASSERT(tracking_.state() == kCCMenuStateTrackingTouch, "[Menu ccTouchEnded] -- invalid state");
    tracking_.end();
}

void MenuGrid::ccTouchCancelled(platform::Touch*, platform::Event*) {
    PLATFORM_ASSERT(tracking_.state() == kCCMenuStateTrackingTouch,
                    "[Menu ccTouchCancelled] -- invalid state");
    tracking_.cancel();
}

void MenuGrid::setColor(ccColor3B color) {
    color_ = color;
    if (children_)
        for (CCNode* child : children_->as<CCNode>())
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->setColor(color);
}

void MenuGrid::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    if (children_)
        for (CCNode* child : children_->as<CCNode>())
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->setOpacity(opacity);
}
