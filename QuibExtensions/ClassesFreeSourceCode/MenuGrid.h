// A layer that lays menu items out in a grid and handles their touches like a menu: the item under a
// touch that begins on one is selected, the selection follows the finger from item to item, and the item
// under the finger when it lifts is activated.
//
// Layout: items in child order, `padding.x` apart across and `padding.y` apart downwards, starting at the
// grid's own position. Style 0 fills rows of `itemLimit` items; any other style fills columns of
// `itemLimit` items. Changing the padding does not lay the items out again.
//
// Units: GL pixels. Main thread only.
#pragma once

#include "engine/CCArray.h"
#include "engine/CCLayer.h"
#include "engine/CCMenu.h"
#include "engine/CCMenuItem.h"
#include "engine/CCProtocols.h"

enum : int {
    kMenuGridFillRows = 0,
    kMenuGridFillColumns = 1,
};

class MenuGrid : public CCLayer, public CCRGBAProtocol {
public:
    // The items are added in order, item i with z order i and tag i; anything but a menu item is a
    // programming error.
    static platform::Ref<MenuGrid> menuWithArray(CCArray* items, int fillStyle, int itemLimit,
                                                 CGPoint padding);
    bool initWithArray(CCArray* items, int fillStyle, int itemLimit, CGPoint padding);

    void layoutWithStyle(int style, int itemLimit);
    CGPoint padding() const { return padding_; }
    void setPadding(CGPoint padding) { padding_ = padding; }

    // Only menu items may be added (assertion).
    CCNode* addChild(CCNode* child, int z, int tag) override;
    using CCNode::addChild;

    // The first child (in child order) whose box holds the touch, enabled and visible or not; null when
    // there is none.
    CCMenuItem* itemForTouch(platform::Touch* touch) const;

    // Before every other handler, swallowing what it claims.
    void registerWithTouchDispatcher() override;
    // A grid that leaves the stage while following a touch stops following it.
    void onExit() override;
    bool ccTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void ccTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void ccTouchEnded(platform::Touch* touch, platform::Event* event) override;
    void ccTouchCancelled(platform::Touch* touch, platform::Event* event) override;

    // Stored and set on every child.
    void setColor(ccColor3B color) override;
    ccColor3B color() const override { return color_; }
    void setOpacity(uint8_t opacity) override;
    uint8_t opacity() const override { return opacity_; }

    // 0 waiting, 1 following a touch.
    int state() const { return tracking_.state(); }
    CCMenuItem* selectedItem() const { return tracking_.selectedItem(); }

private:
    CCMenuTracking tracking_;
    CGPoint padding_{};
    uint8_t opacity_ = 255;
    ccColor3B color_{255, 255, 255};
};
