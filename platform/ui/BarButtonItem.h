// An item of a navigation bar or a toolbar: a system item (Cancel, Done, spaces...), a titled item or a
// view of the caller's. The bar that shows an item makes a button for it (`BarButtonItemView`); a tap on
// that button sends the item's action to its target, with the item as sender.
//
// The target is not owned: an item whose target is gone does nothing when tapped. See Responder.h for the
// UI layer's error model; main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/foundation/Selector.h"
#include "platform/ui/Control.h"

namespace platform {

class Font;
class Image;
class Label;

// The platform's numbers.
enum class BarButtonSystemItem {
    Done = 0,
    Cancel = 1,
    Edit = 2,
    Save = 3,
    Add = 4,
    FlexibleSpace = 5,
    FixedSpace = 6,
    Compose = 7,
    Reply = 8,
    Action = 9,
    Organize = 10,
    Bookmarks = 11,
    Search = 12,
    Refresh = 13,
    Stop = 14,
    Camera = 15,
    Trash = 16,
    Play = 17,
    Pause = 18,
    Rewind = 19,
    FastForward = 20,
};
enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };
// The look of a bar (navigation bar or toolbar).
enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };

class BarButtonItem : public Object {
public:
    using Action = Control::Action; // receives the item

    // Titled with the system's word for the item ("Cancel", "Done"...); spaces have no title.
    static Ref<BarButtonItem> itemWithSystemItem(BarButtonSystemItem item, Object* target = nullptr,
                                                 Control::Action action = {});
    static Ref<BarButtonItem> itemWithTitle(std::string title, BarButtonItemStyle style,
                                            Object* target = nullptr, Control::Action action = {});
    // The bar shows `view` itself in the item's place.
    static Ref<BarButtonItem> itemWithCustomView(View* view);
    // The bar shows the image's shape (its alpha) in the colour of a title.
    static Ref<BarButtonItem> itemWithImage(Image* image, BarButtonItemStyle style, Object* target = nullptr,
                                            Control::Action action = {});

    bool initWithBarButtonSystemItem(BarButtonSystemItem item, Object* target, Action action);
    bool initWithTitle(std::string title, BarButtonItemStyle style, Object* target, Action action);
    bool initWithCustomView(View* view);
    bool initWithImage(Image* image, BarButtonItemStyle style, Object* target, Action action);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    // Points; 0 lets the bar size the item by its title (a fixed space of width 0 is empty).
    float width() const { return width_; }
    void setWidth(float width);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    Object* target() const { return target_.get(); }
    void setTarget(Object* target) { target_ = target; }
    Action action() const { return action_; }
    void setAction(Action action) { action_ = action; }
    View* customView() const { return customView_.get(); }
    // Retained; shown in place of the title when set.
    Image* image() const { return image_.get(); }
    void setImage(Image* image);
    // Whether the item is a system item, and which.
    bool isSystemItem() const { return system_; }
    BarButtonSystemItem systemItem() const { return systemItem_; }
    bool isFlexibleSpace() const { return system_ && systemItem_ == BarButtonSystemItem::FlexibleSpace; }
    bool isSpace() const {
        return system_ && (systemItem_ == BarButtonSystemItem::FlexibleSpace ||
                           systemItem_ == BarButtonSystemItem::FixedSpace);
    }

    // What a tap on the item's button does: the action to the target, when both are there and the item
    // is enabled.
    void sendAction();

    // The width the item takes in a bar of that style (points): its own width when set, else its title's.
    float widthInBar() const;

    // Tells the bar showing the item that it changed (bars set this when they take the item).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed();

    std::string title_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    float width_ = 0;
    bool enabled_ = true;
    int tag_ = 0;
    Weak<Object> target_;
    Action action_;
    Ref<View> customView_;
    Ref<Image> image_;
    bool system_ = false;
    BarButtonSystemItem systemItem_ = BarButtonSystemItem::Done;
    std::function<void()> changed_;
};

// The button a bar shows for an item: bordered (a rounded, shaded box) for the bordered and done styles and
// for the system items with a title, plain text otherwise. It holds its item.
class BarButtonItemView : public Control {
public:
    // A view sized to the item's width in the bar and `height`.
    static Ref<BarButtonItemView> viewForItem(BarButtonItem* item, BarStyle barStyle, float height);
    BarButtonItem* item() const { return item_.get(); }
    bool isBordered() const;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    void tapped(Object*);

    Ref<BarButtonItem> item_;
    BarStyle barStyle_ = BarStyle::Default;
};

// The bar's background for a style, over `rect` of the current context: a gradient (the default style's
// blue-grey, black's dark grey; translucent black lets what lies behind show through) and a dark line at
// the bottom. A tint (the default style only) replaces the blue-grey: a gradient from a lighter tint down
// to the tint itself.
void drawBarBackground(Rect rect, BarStyle style, const Color* tint = nullptr);
// The font of bar items' titles (bold system, 12 points).
Ref<Font> barItemFont();

} // namespace platform
