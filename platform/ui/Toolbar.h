// A bar of items, usually along the bottom: items keep their widths, flexible spaces share the room
// left, and the items sit 6 points in from the ends with 8 points between them (none beside a space).
// The black translucent style lets what lies behind show through. Changing an item shows at the next
// layout. See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform {

class Toolbar : public View {
public:
    static constexpr float kHeight = 44; // points

    Toolbar();
    ~Toolbar() override;
    bool initWithFrame(Rect frame) override;

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    bool isTranslucent() const { return barStyle_ == BarStyle::BlackTranslucent; }

    const std::vector<Ref<BarButtonItem>>& items() const { return items_; }
    void setItems(const std::vector<Ref<BarButtonItem>>& items, bool animated = false);
    // The view shown for each item after a layout, in the items' order (null for spaces).
    const std::vector<Ref<View>>& itemViews() const { return views_; }
    // The first item with the tag, else null.
    BarButtonItem* itemWithTag(int tag) const;
    // Puts `item` in the place of the first item with the tag; nothing when there is none or `item` is null.
    void replaceItemWithTag(int tag, BarButtonItem* item);

    // Retained; null gives the style's own colours. Shown by the default style only.
    Color* tintColor() const { return tintColor_.get(); }
    void setTintColor(Color* color);

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    BarStyle barStyle_ = BarStyle::Default;
    Ref<Color> tintColor_;
    std::vector<Ref<BarButtonItem>> items_;
    std::vector<Ref<View>> views_;
};

} // namespace platform
