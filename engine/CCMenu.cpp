/*
 * Implements a menu layer that accepts only menu items as children, follows one touch at a time
 * and arranges its items on the screen. Touches arrive through a targeted registration.
 * itemForTouch hit-tests the items, and CCMenuTracking carries the state and the selected item
 * through begin, move, end and cancel. onExit resets the tracking so no item stays selected after
 * the menu leaves. The alignment methods only set item positions relative to the menu's centre,
 * and the colour setters pass their values down to items that accept them.
 */
#include "engine/CCMenu.h"

#include <algorithm>

#include "engine/CCDirector.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/CCWinSize.h"
#include "platform/foundation/Exception.h"
#include "platform/ui/Application.h"

using platform::Ref;

namespace {

constexpr float kDefaultPadding = 5;

// Content height and width as the grid alignments keep them: whole pixels, never below the largest so far.
unsigned largerWhole(unsigned current, float value) {
    return (value > float(current)) ? unsigned(value) : current;
}

// The platform gives the status bar's frame upright: in landscape its depth is the frame's width.
float statusBarHeight() {
    CGRect bar = platform::Application::sharedApplication()->statusBarFrame();
    CCDirector* director = CCDirector::currentDirector();
    // Without a current director, the status bar is measured as in portrait.
    int orientation = director ? director->deviceOrientation() : kCCDeviceOrientationPortrait;
    bool landscape =
        orientation == kCCDeviceOrientationLandscapeLeft || orientation == kCCDeviceOrientationLandscapeRight;
    return landscape ? bar.size.width : bar.size.height;
}

} // namespace

Ref<CCMenu> CCMenu::menuWithItems(std::initializer_list<CCMenuItem*> items) {
    auto menu = platform::make<CCMenu>();
    return menu->initWithItems(items) ? menu : nullptr;
}

bool CCMenu::init() {
    throw platform::Exception("MenuInit", "Use initWithItems instead");
}

bool CCMenu::initWithItems(std::initializer_list<CCMenuItem*> items) {
    if (!CCLayer::init()) return false;
    setIsTouchEnabled(true);
    setIsRelativeAnchorPoint(false);
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    CGSize size = ccWinSize();
    setContentSize(size);
    // The menu is centred on the window, with the status bar's depth taken off the height: a 320 x
    // 480 window with a 20-pixel bar places it at (160, 230).
    setPosition(CGPoint{size.width / 2, (size.height - statusBarHeight()) / 2});
    // z counts every entry, null ones included, so each item's z equals its position in the list.
    int z = 0;
    for (CCMenuItem* item : items) {
        if (item) addChild(item, z);
        ++z;
    }
    tracking_ = CCMenuTracking();
    return true;
}

CCNode* CCMenu::addChild(CCNode* child, int z, int tag) {
    PLATFORM_ASSERT(!child || dynamic_cast<CCMenuItem*>(child),
                    "Menu only supports MenuItem objects as children");
    return CCLayer::addChild(child, z, tag);
}

void CCMenu::registerWithTouchDispatcher() {
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kCCMenuTouchPriority, true);
}

void CCMenu::onExit() {
    // The reset runs before the layer leaves the dispatcher, so an item held down when the menu
    // goes away is unselected and the next touch starts from the waiting state.
    tracking_.reset();
    CCLayer::onExit();
}

// ---- Touches

CCMenuItem* CCMenu::itemForTouch(platform::Touch* touch) const {
    // The touch is converted to GL coordinates once, then into each item's own space, so each item
    // is tested against its 0..width, 0..height box.
    CGPoint location = CCDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view()));
    if (!children_) return nullptr;
    // Children are tried in order, and the first visible, enabled item whose box holds the point
    // wins, so where items overlap the earlier child gets the touch.
    for (CCNode* child : children_->as<CCNode>()) {
        auto* item = static_cast<CCMenuItem*>(child);
        if (!item->visible() || !item->isEnabled()) continue;
        CGPoint local = item->convertToNodeSpace(location);
        CGSize size = item->contentSize();
        if (CGRectContainsPoint(CGRectMake(0, 0, size.width, size.height), local)) return item;
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(platform::Touch* touch, platform::Event*) {
    // A second touch while one is being tracked, or any touch on a hidden menu, is refused.
    if (tracking_.state() != kCCMenuStateWaiting || !visible_) return false;
    return tracking_.begin(itemForTouch(touch));
}

void CCMenu::ccTouchMoved(platform::Touch* touch, platform::Event*) {
    PLATFORM_ASSERT(tracking_.state() == kCCMenuStateTrackingTouch, "[Menu ccTouchMoved] -- invalid state");
    tracking_.move(itemForTouch(touch));
}

void CCMenu::ccTouchEnded(platform::Touch*, platform::Event*) {
    PLATFORM_ASSERT(tracking_.state() == kCCMenuStateTrackingTouch, "[Menu ccTouchEnded] -- invalid state");
    tracking_.end();
}

void CCMenu::ccTouchCancelled(platform::Touch*, platform::Event*) {
    PLATFORM_ASSERT(tracking_.state() == kCCMenuStateTrackingTouch,
                    "[Menu ccTouchCancelled] -- invalid state");
    tracking_.cancel();
}

// ---- Following a touch

bool CCMenuTracking::begin(CCMenuItem* item) {
    // The selection is overwritten even when no item was hit, which clears any stale one; in that
    // case the state stays waiting and the touch is not claimed.
    selectedItem_ = item;
    if (!item) return false;
    item->selected();
    state_ = kCCMenuStateTrackingTouch;
    return true;
}

void CCMenuTracking::move(CCMenuItem* item) {
    Ref<CCMenuItem> previous = selectedItem_.lock();
    // Staying on the same item, or staying off every item, changes nothing.
    if (item == previous.get()) return;
    if (previous) previous->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void CCMenuTracking::end() {
    // The state is back to waiting before activate runs, so whatever the item's action does finds
    // the menu ready for the next touch.
    state_ = kCCMenuStateWaiting;
    if (Ref<CCMenuItem> item = selectedItem_.lock()) {
        // The item is unselected first so it shows its normal look when its action runs.
        item->unselected();
        item->activate();
    }
}

void CCMenuTracking::cancel() {
    state_ = kCCMenuStateWaiting;
    if (Ref<CCMenuItem> item = selectedItem_.lock()) item->unselected();
}

void CCMenuTracking::reset() {
    // Only a tracking menu has a selection to undo, so a reset while waiting does nothing.
    if (state_ != kCCMenuStateTrackingTouch) return;
    if (Ref<CCMenuItem> item = selectedItem_.lock()) item->unselected();
    selectedItem_ = nullptr;
    state_ = kCCMenuStateWaiting;
}

// ---- Alignment

void CCMenu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void CCMenu::alignItemsVerticallyWithPadding(float padding) {
    if (!children_) return;
    // Starting at minus one padding leaves n - 1 gaps between n items. For example, with heights
    // 40 and 20, scale 1 and padding 5, the total height is 65; the first item's centre is at 12.5
    // and the second's at -22.5, and together they span 32.5 down to -32.5.
    float height = -padding;
    for (CCNode* item : children_->as<CCNode>())
        height += item->contentSize().height * item->scaleY() + padding;
    float y = height / 2;
    for (CCNode* item : children_->as<CCNode>()) {
        float h = item->contentSize().height * item->scaleY();
        item->setPosition(CGPoint{0, y - h / 2});
        y -= h + padding;
    }
}

void CCMenu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void CCMenu::alignItemsHorizontallyWithPadding(float padding) {
    if (!children_) return;
    float width = -padding;
    for (CCNode* item : children_->as<CCNode>())
        width += item->contentSize().width * item->scaleX() + padding;
    float x = -width / 2;
    for (CCNode* item : children_->as<CCNode>()) {
        float w = item->contentSize().width * item->scaleX();
        item->setPosition(CGPoint{x + w / 2, 0});
        x += w + padding;
    }
}

void CCMenu::alignItemsInColumns(const std::vector<unsigned>& columns) {
    if (!children_) return;
    // The first pass totals the height of all rows, each as tall as its tallest item plus 5 pixels
    // between rows, and checks that the items fill the given column counts exactly.
    int height = -5;
    unsigned row = 0, rowHeight = 0, columnsOccupied = 0;
    for (CCNode* item : children_->as<CCNode>()) {
        PLATFORM_ASSERT(row < columns.size(), "Too many menu items for the amount of rows/columns.");
        unsigned rowColumns = columns[row];
        PLATFORM_ASSERT(rowColumns, "Can't have zero columns on a row");
        rowHeight = largerWhole(rowHeight, item->contentSize().height);
        // A row is complete after columns[row] items: columns {2, 3} take 5 items, two in the
        // first row and three in the second.
        if (++columnsOccupied >= rowColumns) {
            height += int(rowHeight) + 5;
            columnsOccupied = 0;
            rowHeight = 0;
            ++row;
        }
    }
    PLATFORM_ASSERT(!columnsOccupied, "Too many rows/columns for available menu items.");

    CGSize winSize = ccWinSize();
    row = 0;
    rowHeight = 0;
    unsigned rowColumns = 0;
    // height is an int, so halving it truncates: a total of 85 starts the rows at 42.
    float w = 0, x = 0, y = float(height / 2);
    for (CCNode* item : children_->as<CCNode>()) {
        if (rowColumns == 0) {
            rowColumns = columns[row];
            // Each row divides the window width into rowColumns + 1 parts. In a 480-wide window, a
            // 3-column row has w = 120 and x runs 120, 250, 380, which become -120, 10 and 140
            // relative to the centre.
            w = winSize.width / float(rowColumns + 1);
            x = w;
        }
        CGSize size = item->contentSize();
        rowHeight = largerWhole(rowHeight, size.height);
        item->setPosition(CGPoint{x - winSize.width / 2, y - size.height / 2});
        x += w + 10;
        if (++columnsOccupied >= rowColumns) {
            y -= float(rowHeight + 5);
            columnsOccupied = 0;
            rowColumns = 0;
            rowHeight = 0;
            ++row;
        }
    }
}

void CCMenu::alignItemsInRows(const std::vector<unsigned>& rows) {
    if (!children_) return;
    std::vector<unsigned> columnWidths;
    std::vector<int> columnHeights;
    // The first pass records, for each column, its widest item and its height (items plus 5 pixels
    // between them), and totals the width of all columns with 10 pixels between them.
    int width = -10, columnHeight = -5;
    unsigned column = 0, columnWidth = 0, rowsOccupied = 0;
    for (CCNode* item : children_->as<CCNode>()) {
        PLATFORM_ASSERT(column < rows.size(), "Too many menu items for the amount of rows/columns.");
        unsigned columnRows = rows[column];
        PLATFORM_ASSERT(columnRows, "Can't have zero rows on a column");
        CGSize size = item->contentSize();
        columnWidth = largerWhole(columnWidth, size.width);
        columnHeight = int(float(columnHeight) + size.height + 5);
        if (++rowsOccupied >= columnRows) {
            columnWidths.push_back(columnWidth);
            columnHeights.push_back(columnHeight);
            width += int(columnWidth) + 10;
            rowsOccupied = 0;
            columnWidth = 0;
            columnHeight = -5;
            ++column;
        }
    }
    PLATFORM_ASSERT(!rowsOccupied, "Too many rows/columns for available menu items.");

    CGSize winSize = ccWinSize();
    column = 0;
    unsigned columnRows = 0;
    // The second pass starts half the total width left of the centre. Each column's top sits half
    // its height above the centre, because the two window-height terms cancel.
    float x = float(-(width / 2)), y = 0;
    for (CCNode* item : children_->as<CCNode>()) {
        if (columnRows == 0) {
            columnRows = rows[column];
            y = (float(columnHeights[column]) + winSize.height) / 2;
        }
        CGSize size = item->contentSize();
        item->setPosition(CGPoint{x + float(columnWidths[column] / 2), y - winSize.height / 2});
        y -= size.height + 10;
        if (++rowsOccupied >= columnRows) {
            x += float(columnWidths[column] + 5);
            rowsOccupied = 0;
            columnRows = 0;
            ++column;
        }
    }
}

// ---- Colour

void CCMenu::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    if (!children_) return;
    for (CCNode* child : children_->as<CCNode>())
        if (auto* p = dynamic_cast<CCRGBAProtocol*>(child)) p->setOpacity(opacity);
}

void CCMenu::setColor(ccColor3B color) {
    color_ = color;
    if (!children_) return;
    for (CCNode* child : children_->as<CCNode>())
        if (auto* p = dynamic_cast<CCRGBAProtocol*>(child)) p->setColor(color);
}
