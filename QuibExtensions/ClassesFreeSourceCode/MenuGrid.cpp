#include "QuibExtensions/ClassesFreeSourceCode/MenuGrid.h"

#include "engine/CCDirector.h"
#include "engine/CCMenu.h"
#include "engine/CCTouchDispatcher.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

namespace {
constexpr int kStateWaiting = 0;
constexpr int kStateTrackingTouch = 1;
} // namespace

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
            addChild(static_cast<CCMenuItem*>(object), z, z);
            ++z;
        }
    }
    layoutWithStyle(fillStyle, itemLimit);
    selectedItem_ = nullptr;
    state_ = kStateWaiting;
    return true;
}

void MenuGrid::layoutWithStyle(int style, int itemLimit) {
    if (!children_) return;
    const CGPoint origin = position_;
    int column = 0, row = 0, count = 0;
    for (CCNode* child : children_->as<CCNode>()) {
        ++count;
        child->setPosition(
            CGPoint{origin.x + float(column) * padding_.x, origin.y - float(row) * padding_.y});
        if (style == kMenuGridFillRows) {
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
    PLATFORM_ASSERT(!child || dynamic_cast<CCMenuItem*>(child),
                    "MenuGrid only supports MenuItem objects as children");
    return CCLayer::addChild(child, z, tag);
}

CCMenuItem* MenuGrid::itemForTouch(platform::Touch* touch) const {
    if (!children_) return nullptr;
    CGPoint location = CCDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view()));
    for (CCNode* child : children_->as<CCNode>()) {
        auto* item = static_cast<CCMenuItem*>(child);
        CGPoint local = item->convertToNodeSpace(location);
        CGSize size = item->rect().size;
        if (CGRectContainsPoint(CGRectMake(0, 0, size.width, size.height), local)) return item;
    }
    return nullptr;
}

void MenuGrid::registerWithTouchDispatcher() {
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kCCMenuTouchPriority, true);
}

void MenuGrid::onExit() {
    if (state_ == kStateTrackingTouch) {
        if (Ref<CCMenuItem> item = selectedItem_.lock()) item->unselected();
        selectedItem_ = nullptr;
        state_ = kStateWaiting;
    }
    CCLayer::onExit();
}

bool MenuGrid::ccTouchBegan(platform::Touch* touch, platform::Event*) {
    if (state_ != kStateWaiting) return false;
    CCMenuItem* item = itemForTouch(touch);
    selectedItem_ = item;
    if (!item) return false;
    item->selected();
    state_ = kStateTrackingTouch;
    return true;
}

void MenuGrid::ccTouchMoved(platform::Touch* touch, platform::Event*) {
    PLATFORM_ASSERT(state_ == kStateTrackingTouch, "[Menu ccTouchMoved] -- invalid state");
    CCMenuItem* item = itemForTouch(touch);
    Ref<CCMenuItem> previous = selectedItem_.lock();
    if (item == previous.get()) return;
    if (previous) previous->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void MenuGrid::ccTouchEnded(platform::Touch*, platform::Event*) {
    PLATFORM_ASSERT(state_ == kStateTrackingTouch, "[Menu ccTouchEnded] -- invalid state");
    // Waiting again before the call, so whatever the target does the grid takes the next touch.
    state_ = kStateWaiting;
    if (Ref<CCMenuItem> item = selectedItem_.lock()) {
        item->unselected();
        item->activate();
    }
}

void MenuGrid::ccTouchCancelled(platform::Touch*, platform::Event*) {
    PLATFORM_ASSERT(state_ == kStateTrackingTouch, "[Menu ccTouchCancelled] -- invalid state");
    state_ = kStateWaiting;
    if (Ref<CCMenuItem> item = selectedItem_.lock()) item->unselected();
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
