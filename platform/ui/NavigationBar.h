// The bar across the top of a navigation: a stack of navigation items of which it shows the top one, its
// title centred in bold, its left item (or a back button to the level below) and its right item.
// Pressing the back button asks the delegate before the top item is popped. Changing a shown item's title
// or items shows the change at the next layout.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace platform {

class Label;
class NavigationBar;

// Implementers derive from platform::Object too (held weakly).
class NavigationBarDelegate {
public:
    virtual ~NavigationBarDelegate() = default;
    // Whether the back button pops `item` (the navigation controller answers false and pops itself).
    virtual bool navigationBarShouldPopItem(NavigationBar* bar, NavigationItem* item) {
        (void)bar;
        (void)item;
        return true;
    }
};

class NavigationBar : public View {
public:
    static constexpr float kHeight = 44;          // points, portrait
    static constexpr float kLandscapeHeight = 32; // points

    NavigationBar();
    ~NavigationBar() override;
    bool initWithFrame(Rect frame) override;

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    // The colour the default style's background is drawn in (null: the style's own). Retained.
    Color* tintColor() const { return tintColor_.get(); }
    void setTintColor(Color* tint);
    NavigationBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(NavigationBarDelegate* delegate) { delegate_ = delegate; }

    const std::vector<Ref<NavigationItem>>& items() const { return items_; }
    void setItems(const std::vector<Ref<NavigationItem>>& items, bool animated = false);
    // Pushing an item that is on the bar already is an assertion.
    void pushNavigationItem(NavigationItem* item, bool animated);
    // The popped item, or null when only one item (or none) is left.
    Ref<NavigationItem> popNavigationItemAnimated(bool animated);
    NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back().get(); }
    NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2].get(); }

    // What the bar shows now (after a layout): the title, and the buttons left and right (null when none).
    const std::string& shownTitle() const;
    View* leftView() const { return left_.get(); }
    View* rightView() const { return right_.get(); }

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    void watch(NavigationItem* item);
    void backPressed(Object*);

    BarStyle barStyle_ = BarStyle::Default;
    Ref<Color> tintColor_;
    Weak<NavigationBarDelegate> delegate_;
    std::vector<Ref<NavigationItem>> items_;
    Ref<Label> titleLabel_;
    Ref<View> left_, right_;
    Ref<BarButtonItem> backItem_; // the back button's own item
};

} // namespace platform
