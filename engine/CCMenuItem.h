// Menu items: nodes a menu (CCMenu) selects while a finger is over them and activates when it lifts there.
// An item calls its target's operation, or its block, when activated; its subclasses show a label, a set of
// images for the normal, selected and disabled states, or one of several sub-items in turn.
//
// Ownership: an item holds its target weakly: once the target is gone, activating the item does nothing.
// Blocks, labels, images and sub-items are held by counted references. Units are GL pixels and seconds.
// Main thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <variant>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "platform/foundation/Selector.h"

class CCMenuItem;

// Tag of the zoom a label item runs while selected, and of the sub-item a toggle shows.
inline constexpr int kCCZoomActionTag = int(0xc0c05002u);
inline constexpr int kCCCurrentItemTag = int(0xc0c05001u);

// What an item calls on its target: an operation without an argument, or one that takes the item as the
// sender (declared with platform::Object* or CCMenuItem*).
class CCMenuItemSelector {
public:
    CCMenuItemSelector() = default;
    CCMenuItemSelector(platform::Selector<> selector) : selector_(selector) {}
    CCMenuItemSelector(platform::Selector<platform::Object*> selector) : selector_(selector) {}
    CCMenuItemSelector(platform::Selector<CCMenuItem*> selector) : selector_(selector) {}

    explicit operator bool() const;
    void operator()(platform::Object* target, CCMenuItem* sender) const;
    bool operator==(const CCMenuItemSelector&) const = default;

private:
    std::variant<platform::Selector<>, platform::Selector<platform::Object*>, platform::Selector<CCMenuItem*>>
        selector_;
};

// Called with the item when it is activated.
using CCMenuItemBlock = std::function<void(CCMenuItem* sender)>;

class CCMenuItem : public CCNode {
public:
    // A null target or selector makes an item that does nothing when activated.
    static platform::Ref<CCMenuItem> itemWithTarget(platform::Object* target, CCMenuItemSelector selector);
    static platform::Ref<CCMenuItem> itemWithBlock(CCMenuItemBlock block);

    // Not supported: items start from a target or a block (throws "MenuItemInit").
    bool init() override;
    // Anchor (0.5, 0.5), enabled, not selected.
    bool initWithTarget(platform::Object* target, CCMenuItemSelector selector);
    bool initWithBlock(CCMenuItemBlock block);

    // Calls the block, or the target's operation while the target lives; nothing when disabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isEnabled() const { return isEnabled_; }
    virtual void setIsEnabled(bool enabled);
    bool isSelected() const { return isSelected_; }

    // The item's box in its parent's space: position minus the anchor's share of the content size.
    CGRect rect() const;

    platform::Object* target() const { return target_.get(); }
    const CCMenuItemSelector& selector() const { return selector_; }

protected:
    bool isSelected_ = false;
    bool isEnabled_ = false;
    CCMenuItemBlock block_;
    platform::Weak<platform::Object> target_;
    CCMenuItemSelector selector_;
};

// An item that shows a label node (adopting CCLabelProtocol and CCRGBAProtocol), which is drawn by the item
// rather than being its child. Selecting it zooms it to 1.2 times its scale; disabling greys the label.
class CCMenuItemLabel : public CCMenuItem, public CCRGBAProtocol {
public:
    static platform::Ref<CCMenuItemLabel> itemWithLabel(CCNode* label, platform::Object* target,
                                                        CCMenuItemSelector selector);
    static platform::Ref<CCMenuItemLabel> itemWithLabel(CCNode* label, CCMenuItemBlock block);
    static platform::Ref<CCMenuItemLabel> itemWithLabel(CCNode* label);

    bool initWithLabel(CCNode* label, platform::Object* target, CCMenuItemSelector selector);
    bool initWithLabel(CCNode* label, CCMenuItemBlock block);

    CCNode* label() const { return label_.get(); }
    // The item takes the label's content size.
    void setLabel(CCNode* label);
    void setString(const std::string& string);
    ccColor3B disabledColor() const { return disabledColor_; }
    void setDisabledColor(ccColor3B color) { disabledColor_ = color; }

    void draw() override;

    // The label's colour and opacity.
    void setOpacity(uint8_t opacity) override;
    uint8_t opacity() const override;
    void setColor(ccColor3B color) override;
    ccColor3B color() const override;

    // A change of state swaps the label's colour for the disabled colour and back.
    void setIsEnabled(bool enabled) override;
    // Only while enabled: zooms in (selected) or back (unselected) in 0.1 s; activating snaps back at once.
    void selected() override;
    void unselected() override;
    void activate() override;

protected:
    void initLabelDefaults();

    platform::Ref<CCNode> label_;
    ccColor3B disabledColor_{126, 126, 126};
    ccColor3B colorBackup_{255, 255, 255};
    float originalScale_ = 1;
};

// A label item showing a label atlas (cells of a character-map image, see CCLabelAtlas). Null when the
// map cannot be loaded; an empty string is an assertion.
class CCMenuItemAtlasFont : public CCMenuItemLabel {
public:
    static platform::Ref<CCMenuItemAtlasFont> itemFromString(const std::string& value,
                                                             const std::string& charMapFile, int itemWidth,
                                                             int itemHeight, char startCharMap);
    static platform::Ref<CCMenuItemAtlasFont>
    itemFromString(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                   char startCharMap, platform::Object* target, CCMenuItemSelector selector);
    static platform::Ref<CCMenuItemAtlasFont> itemFromString(const std::string& value,
                                                             const std::string& charMapFile, int itemWidth,
                                                             int itemHeight, char startCharMap,
                                                             CCMenuItemBlock block);

    bool initFromString(const std::string& value, const std::string& charMapFile, int itemWidth,
                        int itemHeight, char startCharMap, platform::Object* target,
                        CCMenuItemSelector selector);
    bool initFromString(const std::string& value, const std::string& charMapFile, int itemWidth,
                        int itemHeight, char startCharMap, CCMenuItemBlock block);
};

// A label item showing a system-font label (CCLabel) in the class-wide font name and size; an empty
// string is an assertion.
class CCMenuItemFont : public CCMenuItemLabel {
public:
    // Points; 32 to start with.
    static void setFontSize(float size);
    static float fontSize();
    // "Marker Felt" to start with.
    static void setFontName(const std::string& name);
    static std::string fontName();

    static platform::Ref<CCMenuItemFont> itemFromString(const std::string& value);
    static platform::Ref<CCMenuItemFont> itemFromString(const std::string& value, platform::Object* target,
                                                        CCMenuItemSelector selector);
    static platform::Ref<CCMenuItemFont> itemFromString(const std::string& value, CCMenuItemBlock block);

    bool initFromString(const std::string& value, platform::Object* target, CCMenuItemSelector selector);
    bool initFromString(const std::string& value, CCMenuItemBlock block);
};

// An item drawn with one of three images: the selected one while selected (the normal one when there is
// none), the disabled one while disabled (likewise), else the normal one. The images are not children:
// the one shown is drawn at the item's own transform.
class CCMenuItemSprite : public CCMenuItem, public CCRGBAProtocol {
public:
    static platform::Ref<CCMenuItemSprite> itemFromNormalSprite(CCNode* normal, CCNode* selected);
    static platform::Ref<CCMenuItemSprite> itemFromNormalSprite(CCNode* normal, CCNode* selected,
                                                                platform::Object* target,
                                                                CCMenuItemSelector selector);
    static platform::Ref<CCMenuItemSprite> itemFromNormalSprite(CCNode* normal, CCNode* selected,
                                                                CCNode* disabled, platform::Object* target,
                                                                CCMenuItemSelector selector);
    static platform::Ref<CCMenuItemSprite> itemFromNormalSprite(CCNode* normal, CCNode* selected,
                                                                CCMenuItemBlock block);
    static platform::Ref<CCMenuItemSprite> itemFromNormalSprite(CCNode* normal, CCNode* selected,
                                                                CCNode* disabled, CCMenuItemBlock block);

    // The item takes the normal image's content size.
    bool initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, platform::Object* target,
                              CCMenuItemSelector selector);
    bool initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, CCMenuItemBlock block);

    CCNode* normalImage() const { return normalImage_.get(); }
    void setNormalImage(CCNode* image) { normalImage_.reset(image); }
    CCNode* selectedImage() const { return selectedImage_.get(); }
    void setSelectedImage(CCNode* image) { selectedImage_.reset(image); }
    CCNode* disabledImage() const { return disabledImage_.get(); }
    void setDisabledImage(CCNode* image) { disabledImage_.reset(image); }
    // The image draw() shows in the current state.
    CCNode* shownImage() const;

    void draw() override;

    // Set on all three images; read from the normal one.
    void setOpacity(uint8_t opacity) override;
    uint8_t opacity() const override;
    void setColor(ccColor3B color) override;
    ccColor3B color() const override;

protected:
    platform::Ref<CCNode> normalImage_, selectedImage_, disabledImage_;
};

// A sprite item whose images are sprites loaded from files (tablet variants first). Null when the normal
// image cannot be loaded; a missing selected or disabled image leaves that image out.
class CCMenuItemImage : public CCMenuItemSprite {
public:
    static platform::Ref<CCMenuItemImage> itemFromNormalImage(const std::string& normal,
                                                              const std::string& selected);
    static platform::Ref<CCMenuItemImage> itemFromNormalImage(const std::string& normal,
                                                              const std::string& selected,
                                                              platform::Object* target,
                                                              CCMenuItemSelector selector);
    static platform::Ref<CCMenuItemImage>
    itemFromNormalImage(const std::string& normal, const std::string& selected, CCMenuItemBlock block);
    static platform::Ref<CCMenuItemImage>
    itemFromNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled);
    static platform::Ref<CCMenuItemImage>
    itemFromNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                        platform::Object* target, CCMenuItemSelector selector);
    static platform::Ref<CCMenuItemImage> itemFromNormalImage(const std::string& normal,
                                                              const std::string& selected,
                                                              const std::string& disabled,
                                                              CCMenuItemBlock block);

    // An empty name means no image.
    bool initFromNormalImage(const std::string& normal, const std::string& selected,
                             const std::string& disabled, platform::Object* target,
                             CCMenuItemSelector selector);
    bool initFromNormalImage(const std::string& normal, const std::string& selected,
                             const std::string& disabled, CCMenuItemBlock block);
};

// A menu item that shows one of its sub-items at a time and moves to the next one each time it is
// activated (before its target is called, so the target sees the new index).
class CCMenuItemToggle : public CCMenuItem, public CCRGBAProtocol {
public:
    static platform::Ref<CCMenuItemToggle> itemWithTarget(platform::Object* target,
                                                          CCMenuItemSelector selector,
                                                          std::initializer_list<CCMenuItem*> items);
    static platform::Ref<CCMenuItemToggle> itemWithBlock(CCMenuItemBlock block,
                                                         std::initializer_list<CCMenuItem*> items);

    // Shows the first sub-item. Null sub-items are not allowed (assertion).
    bool initWithTarget(platform::Object* target, CCMenuItemSelector selector,
                        std::initializer_list<CCMenuItem*> items);
    bool initWithBlock(CCMenuItemBlock block, std::initializer_list<CCMenuItem*> items);

    unsigned selectedIndex() const { return selectedIndex_; }
    // Shows the sub-item at `index` as the child tagged kCCCurrentItemTag, centred in the toggle, which takes
    // its content size. An index out of range throws kRangeException and changes nothing.
    void setSelectedIndex(unsigned index);
    CCMenuItem* selectedItem() const;
    CCArray* subItems() const { return subItems_.get(); }
    void setSubItems(CCArray* items) { subItems_.reset(items); }

    void activate() override;
    // The toggle's own state, then the shown sub-item's.
    void selected() override;
    void unselected() override;
    // The toggle's own value, then every sub-item's.
    void setIsEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    uint8_t opacity() const override { return opacity_; }
    void setColor(ccColor3B color) override;
    ccColor3B color() const override { return color_; }

protected:
    void addSubItems(std::initializer_list<CCMenuItem*> items);

    unsigned selectedIndex_ = 0;
    ccColor3B color_{255, 255, 255};
    uint8_t opacity_ = 255;
    platform::Ref<CCArray> subItems_;
};
