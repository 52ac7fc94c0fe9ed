// A menu: a full-window layer whose children are menu items. While on the stage it takes single touches
// before every other handler (priority kCCMenuTouchPriority, swallowing the touches it claims): a touch
// that begins on an item is claimed, the item under the finger is shown selected as it moves, and the item
// under the finger when it lifts is activated. Only one touch is followed at a time.
//
// The menu's origin is the middle of the window, so the alignments place items around the centre.
// Units: GL pixels. Main thread only.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/CCLayer.h"
#include "engine/CCMenuItem.h"

// One above the smallest 32-bit integer: menus see touches before any other handler.
inline constexpr int kCCMenuTouchPriority = -2147483647;

enum tCCMenuState {
    kCCMenuStateWaiting = 0,
    kCCMenuStateTrackingTouch = 1,
};

// Following one touch over a set of items: the item under the finger shows selected, and the one under the
// finger when it lifts is activated. Shared by every container of menu items.
class CCMenuTracking {
public:
    tCCMenuState state() const { return state_; }
    CCMenuItem* selectedItem() const { return selectedItem_.get(); }
    // Follows the touch when it began on `item`; answers whether it is claimed.
    bool begin(CCMenuItem* item);
    void move(CCMenuItem* item);
    // Waiting again before the item's target is called, so whatever the target does the next touch is taken.
    void end();
    void cancel();
    // Stops following without activating anything (the container left the stage mid-touch).
    void reset();

private:
    tCCMenuState state_ = kCCMenuStateWaiting;
    // Weak: an item removed while a touch is followed must not be reached afterwards.
    platform::Weak<CCMenuItem> selectedItem_;
};

class CCMenu : public CCLayer, public CCRGBAProtocol {
public:
    // Null entries are skipped. Each item is added with z equal to its index in the list.
    static platform::Ref<CCMenu> menuWithItems(std::initializer_list<CCMenuItem*> items);

    // Not supported: menus start from their items (throws "MenuInit").
    bool init() override;
    // Touches on, window-sized, centred in the window, anchor (0.5, 0.5) not relative.
    bool initWithItems(std::initializer_list<CCMenuItem*> items);

    // Only menu items may be added (assertion).
    CCNode* addChild(CCNode* child, int z, int tag) override;
    using CCNode::addChild;

    void registerWithTouchDispatcher() override;
    // A menu that leaves the stage while following a touch stops following it.
    void onExit() override;

    // The first visible, enabled child (in child order) whose box holds the touch; its origin edges
    // count as inside, its far edges do not. Null when there is none.
    CCMenuItem* itemForTouch(platform::Touch* touch) const;

    bool ccTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void ccTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void ccTouchEnded(platform::Touch* touch, platform::Event* event) override;
    void ccTouchCancelled(platform::Touch* touch, platform::Event* event) override;

    // Items in a column (one above the other) or a row, `padding` pixels apart (5 by default), centred on
    // the menu's origin.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    // Rows of items, top row first: `columns[i]` items on row i. The counts must use up the items exactly
    // (assertions).
    void alignItemsInColumns(const std::vector<unsigned>& columns);
    // Columns of items, left column first: `rows[i]` items in column i (assertions as above).
    void alignItemsInRows(const std::vector<unsigned>& rows);

    // Stored and passed on to every item.
    void setOpacity(uint8_t opacity) override;
    uint8_t opacity() const override { return opacity_; }
    void setColor(ccColor3B color) override;
    ccColor3B color() const override { return color_; }

    tCCMenuState state() const { return tracking_.state(); }
    // The item under the followed touch, or null.
    CCMenuItem* selectedItem() const { return tracking_.selectedItem(); }

private:
    CCMenuTracking tracking_;
    uint8_t opacity_ = 255;
    ccColor3B color_{255, 255, 255};
};
