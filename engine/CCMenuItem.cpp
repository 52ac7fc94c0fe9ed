/*
 * Implements the menu items: each item stores either a block or a target with a selector, and
 * activate() calls the block first, falling back to the selector only while the weakly held target
 * still lives. Label and sprite items draw a node they hold by counted reference rather than a
 * child, and pass colour and opacity to it through the rgba cast. A toggle instead makes its shown
 * sub-item a real child tagged kCCCurrentItemTag. Every factory builds with platform::make and
 * returns null when its init returns false, and the plain init() throws, so an item must start
 * from one of its initWith or initFrom methods.
 */
#include "engine/CCMenuItem.h"

#include <climits>

#include "engine/CCFileUtils.h"
#include "engine/CCIntervalAction.h"
#include "engine/CCLabel.h"
#include "engine/CCLabelAtlas.h"
#include "engine/CCSprite.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

using platform::Ref;

namespace {

// Null for a null node or for one that does not adopt CCRGBAProtocol, so callers simply skip the
// forwarding; dynamic_cast on a null pointer yields null.
CCRGBAProtocol* rgba(CCNode* node) {
    return dynamic_cast<CCRGBAProtocol*>(node);
}

} // namespace

// ---- CCMenuItemSelector

CCMenuItemSelector::operator bool() const {
    // True when whichever alternative the variant holds reports itself set; a default-constructed
    // selector holds the no-argument form.
    return std::visit([](const auto& s) { return bool(s); }, selector_);
}

void CCMenuItemSelector::operator()(platform::Object* target, CCMenuItem* sender) const {
    // The alternative chosen at construction decides the call shape: the no-argument form receives
    // only the target, and the two sender forms also receive the item.
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, platform::Selector<>>)
                s(target);
            else
                s(target, sender);
        },
        selector_);
}

// ---- CCMenuItem

Ref<CCMenuItem> CCMenuItem::itemWithTarget(platform::Object* target, CCMenuItemSelector selector) {
    // The item is returned only after a successful init; a failed init yields null instead of a
    // half-built item.
    auto item = platform::make<CCMenuItem>();
    return item->initWithTarget(target, selector) ? item : nullptr;
}

Ref<CCMenuItem> CCMenuItem::itemWithBlock(CCMenuItemBlock block) {
    auto item = platform::make<CCMenuItem>();
    return item->initWithBlock(std::move(block)) ? item : nullptr;
}

bool CCMenuItem::init() {
    // Always throws, so the base item and every subclass that does not override init must be set
    // up through initWithTarget, initWithBlock or a subclass's own init method.
    throw platform::Exception("MenuItemInit", "Init not supported. Use InitFromString");
}

// Sets the node state shared by all items; every subclass init in this file ends up here, directly
// or through initWithBlock.
bool CCMenuItem::initWithTarget(platform::Object* target, CCMenuItemSelector selector) {
    if (!CCNode::init()) return false;
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    // Cleared so that only initWithBlock, which calls through here first and then stores its
    // block, leaves one set; activate() tries the block before the selector.
    block_ = nullptr;
    // Both are needed for a call; one without the other calls nothing.
    if (target && selector) {
        target_ = target;
        selector_ = selector;
    } else {
        target_ = nullptr;
        selector_ = {};
    }
    // A new item is enabled and unselected, whatever the field initialisers say (isEnabled_ starts
    // false).
    isEnabled_ = true;
    isSelected_ = false;
    return true;
}

bool CCMenuItem::initWithBlock(CCMenuItemBlock block) {
    // A null target and an empty selector reset the base state; the block is stored afterwards, so
    // activate() reaches only the block.
    if (!initWithTarget(nullptr, {})) return false;
    block_ = std::move(block);
    return true;
}

void CCMenuItem::activate() {
    // Disabled items ignore activation entirely, block and selector alike.
    if (!isEnabled_) return;
    // The block takes priority: when one is set, the selector is never consulted.
    if (block_) {
        CCMenuItemBlock block = block_; // the block may replace itself
        block(this);
        return;
    }
    if (!selector_) return;
    // lock() fails once the target is gone, so a destroyed target is skipped; the Ref keeps the
    // target alive for the whole call.
    if (Ref<platform::Object> target = target_.lock()) selector_(target.get(), this);
}

// Only the flag changes here; subclasses add the visible effect on top.
void CCMenuItem::selected() {
    isSelected_ = true;
}

void CCMenuItem::unselected() {
    isSelected_ = false;
}

void CCMenuItem::setIsEnabled(bool enabled) {
    isEnabled_ = enabled;
}

// The anchor's share is subtracted from the position: position (100, 50), size 40 x 20 and anchor
// (0.5, 0.5) give the box (80, 40, 40, 20). Scale and rotation play no part.
CGRect CCMenuItem::rect() const {
    return CGRectMake(position_.x - contentSize_.width * anchorPoint_.x,
                      position_.y - contentSize_.height * anchorPoint_.y, contentSize_.width,
                      contentSize_.height);
}

// ---- CCMenuItemLabel

Ref<CCMenuItemLabel> CCMenuItemLabel::itemWithLabel(CCNode* label, platform::Object* target,
                                                    CCMenuItemSelector selector) {
    // Null when initWithLabel fails; a null label still makes an item, of zero size, that draws
    // nothing.
    auto item = platform::make<CCMenuItemLabel>();
    return item->initWithLabel(label, target, selector) ? item : nullptr;
}

Ref<CCMenuItemLabel> CCMenuItemLabel::itemWithLabel(CCNode* label, CCMenuItemBlock block) {
    auto item = platform::make<CCMenuItemLabel>();
    return item->initWithLabel(label, std::move(block)) ? item : nullptr;
}

// An item with neither target nor block: activating it only snaps its zoom back.
Ref<CCMenuItemLabel> CCMenuItemLabel::itemWithLabel(CCNode* label) {
    return itemWithLabel(label, nullptr, {});
}

bool CCMenuItemLabel::initWithLabel(CCNode* label, platform::Object* target, CCMenuItemSelector selector) {
    if (!initWithTarget(target, selector)) return false;
    initLabelDefaults();
    setLabel(label);
    return true;
}

bool CCMenuItemLabel::initWithLabel(CCNode* label, CCMenuItemBlock block) {
    if (!initWithBlock(std::move(block))) return false;
    initLabelDefaults();
    setLabel(label);
    return true;
}

// Resets the scale and colour memory, so an item initialised with a new label starts from scale 1,
// a white backup colour and the default grey.
void CCMenuItemLabel::initLabelDefaults() {
    originalScale_ = 1;
    colorBackup_ = ccWHITE;
    disabledColor_ = ccc3(126, 126, 126);
}

void CCMenuItemLabel::setLabel(CCNode* label) {
    // The item holds the label by counted reference; it is not added as a child, so only draw()
    // below shows it.
    label_.reset(label);
    // The item's size, and so the rect() used for hit tests, follows the label; a null label gives
    // a zero-size box that no touch can fall inside.
    setContentSize(label ? label->contentSize() : CGSizeZero);
}

void CCMenuItemLabel::setString(const std::string& string) {
    // Labels that do not adopt CCLabelProtocol keep their text; the size is read again either way,
    // so a longer or shorter text changes the touch box.
    if (auto* text = dynamic_cast<CCLabelProtocol*>(label_.get())) text->setString(string);
    setContentSize(label_ ? label_->contentSize() : CGSizeZero);
}

// Drawn from the item's own draw, so the label appears at the item's transform without being in
// the child list.
void CCMenuItemLabel::draw() {
    if (label_) label_->draw();
}

void CCMenuItemLabel::setOpacity(uint8_t opacity) {
    if (auto* p = rgba(label_.get())) p->setOpacity(opacity);
}

// A label without colour support reads as opacity 0, and as black in color() below.
uint8_t CCMenuItemLabel::opacity() const {
    auto* p = rgba(label_.get());
    return p ? p->opacity() : 0;
}

void CCMenuItemLabel::setColor(ccColor3B color) {
    if (auto* p = rgba(label_.get())) p->setColor(color);
}

ccColor3B CCMenuItemLabel::color() const {
    auto* p = rgba(label_.get());
    return p ? p->color() : ccBLACK;
}

void CCMenuItemLabel::setIsEnabled(bool enabled) {
    // Acting only on a real change keeps colorBackup_ from being overwritten with the grey when an
    // already disabled item is disabled again.
    if (isEnabled_ != enabled) {
        if (auto* p = rgba(label_.get())) {
            if (enabled) {
                p->setColor(colorBackup_);
            } else {
                // The colour to restore is saved before greying; a setColor made while disabled is
                // replaced by this backup at the next enable.
                colorBackup_ = p->color();
                p->setColor(disabledColor_);
            }
        }
    }
    // The flag is stored even when the label has no colour support, so enabling still governs
    // selection and activation.
    CCMenuItem::setIsEnabled(enabled);
}

void CCMenuItemLabel::selected() {
    // Disabled items neither record the selection nor zoom.
    if (!isEnabled_) return;
    CCMenuItem::selected();
    // A zoom still running is going back to the saved scale: the scale now is part of the way there.
    if (CCAction* zoom = getActionByTag(kCCZoomActionTag))
        stopAction(zoom);
    else
        originalScale_ = scale();
    // Example: a resting scale of 1 zooms to 1.2; a second selection during the zoom back still
    // aims at 1.2, because originalScale_ was kept rather than read mid-way.
    auto zoomIn = CCScaleTo::actionWithDuration(0.1f, originalScale_ * 1.2f);
    zoomIn->setTag(kCCZoomActionTag);
    runAction(zoomIn.get());
}

void CCMenuItemLabel::unselected() {
    if (!isEnabled_) return;
    CCMenuItem::unselected();
    // Replacing any running zoom keeps a single tagged action, and the zoom back ends at the scale
    // saved when the selection started.
    stopActionByTag(kCCZoomActionTag);
    auto zoomOut = CCScaleTo::actionWithDuration(0.1f, originalScale_);
    zoomOut->setTag(kCCZoomActionTag);
    runAction(zoomOut.get());
}

void CCMenuItemLabel::activate() {
    if (!isEnabled_) return;
    // Every running action, not only the zoom, is stopped and the scale restored at once, so the
    // item is at rest before its target or block runs.
    stopAllActions();
    setScale(originalScale_);
    CCMenuItem::activate();
}

// ---- CCMenuItemAtlasFont

Ref<CCMenuItemAtlasFont> CCMenuItemAtlasFont::itemFromString(const std::string& value,
                                                             const std::string& charMapFile, int itemWidth,
                                                             int itemHeight, char startCharMap) {
    // Passes no target and an empty selector, making an item that does nothing when activated.
    return itemFromString(value, charMapFile, itemWidth, itemHeight, startCharMap, nullptr, {});
}

Ref<CCMenuItemAtlasFont> CCMenuItemAtlasFont::itemFromString(const std::string& value,
                                                             const std::string& charMapFile, int itemWidth,
                                                             int itemHeight, char startCharMap,
                                                             platform::Object* target,
                                                             CCMenuItemSelector selector) {
    auto item = platform::make<CCMenuItemAtlasFont>();
    return item->initFromString(value, charMapFile, itemWidth, itemHeight, startCharMap, target, selector)
               ? item
               : nullptr;
}

Ref<CCMenuItemAtlasFont> CCMenuItemAtlasFont::itemFromString(const std::string& value,
                                                             const std::string& charMapFile, int itemWidth,
                                                             int itemHeight, char startCharMap,
                                                             CCMenuItemBlock block) {
    auto item = platform::make<CCMenuItemAtlasFont>();
    return item->initFromString(value, charMapFile, itemWidth, itemHeight, startCharMap, std::move(block))
               ? item
               : nullptr;
}

bool CCMenuItemAtlasFont::initFromString(const std::string& value, const std::string& charMapFile,
                                         int itemWidth, int itemHeight, char startCharMap,
                                         platform::Object* target, CCMenuItemSelector selector) {
    // An empty value is an assertion; when labelAtlasWithString gives null, this init returns
    // false and the factory returns null.
    PLATFORM_ASSERT(!value.empty(), "value lenght must be greater than 0");
    auto label = CCLabelAtlas::labelAtlasWithString(value, charMapFile, itemWidth, itemHeight, startCharMap);
    // The local Ref ends here, but setLabel has taken its own counted reference by then.
    return label && initWithLabel(label.get(), target, selector);
}

bool CCMenuItemAtlasFont::initFromString(const std::string& value, const std::string& charMapFile,
                                         int itemWidth, int itemHeight, char startCharMap,
                                         CCMenuItemBlock block) {
    PLATFORM_ASSERT(!value.empty(), "value lenght must be greater than 0");
    auto label = CCLabelAtlas::labelAtlasWithString(value, charMapFile, itemWidth, itemHeight, startCharMap);
    return label && initWithLabel(label.get(), std::move(block));
}

// ---- CCMenuItemFont

namespace {
// Class-wide settings of font items; main thread only, as all menu code.
float gFontSize = 32;
// A function-local static, constructed on its first call rather than during static initialisation.
std::string& fontNameSetting() {
    static std::string name = "Marker Felt";
    return name;
}
} // namespace

// Existing items keep the size their label was made with; only later initFromString calls read the
// new value.
void CCMenuItemFont::setFontSize(float size) {
    gFontSize = size;
}

float CCMenuItemFont::fontSize() {
    return gFontSize;
}

void CCMenuItemFont::setFontName(const std::string& name) {
    fontNameSetting() = name;
}

// Returns a copy, so the setting cannot be changed through the result.
std::string CCMenuItemFont::fontName() {
    return fontNameSetting();
}

Ref<CCMenuItemFont> CCMenuItemFont::itemFromString(const std::string& value) {
    return itemFromString(value, nullptr, {});
}

Ref<CCMenuItemFont> CCMenuItemFont::itemFromString(const std::string& value, platform::Object* target,
                                                   CCMenuItemSelector selector) {
    auto item = platform::make<CCMenuItemFont>();
    return item->initFromString(value, target, selector) ? item : nullptr;
}

Ref<CCMenuItemFont> CCMenuItemFont::itemFromString(const std::string& value, CCMenuItemBlock block) {
    auto item = platform::make<CCMenuItemFont>();
    return item->initFromString(value, std::move(block)) ? item : nullptr;
}

bool CCMenuItemFont::initFromString(const std::string& value, platform::Object* target,
                                    CCMenuItemSelector selector) {
    PLATFORM_ASSERT(!value.empty(), "Value lenght must be greater than 0");
    // The current class-wide name and size are read once, here, when the label is created.
    auto label = CCLabel::labelWithString(value, fontName(), fontSize());
    return label && initWithLabel(label.get(), target, selector);
}

bool CCMenuItemFont::initFromString(const std::string& value, CCMenuItemBlock block) {
    PLATFORM_ASSERT(!value.empty(), "Value lenght must be greater than 0");
    auto label = CCLabel::labelWithString(value, fontName(), fontSize());
    return label && initWithLabel(label.get(), std::move(block));
}

// ---- CCMenuItemSprite

Ref<CCMenuItemSprite> CCMenuItemSprite::itemFromNormalSprite(CCNode* normal, CCNode* selected) {
    // The target-based factories funnel into the five-argument one and the block-based ones into
    // the four-argument block form, passing null for missing images.
    return itemFromNormalSprite(normal, selected, nullptr, nullptr, {});
}

Ref<CCMenuItemSprite> CCMenuItemSprite::itemFromNormalSprite(CCNode* normal, CCNode* selected,
                                                             platform::Object* target,
                                                             CCMenuItemSelector selector) {
    return itemFromNormalSprite(normal, selected, nullptr, target, selector);
}

Ref<CCMenuItemSprite> CCMenuItemSprite::itemFromNormalSprite(CCNode* normal, CCNode* selected,
                                                             CCNode* disabled, platform::Object* target,
                                                             CCMenuItemSelector selector) {
    auto item = platform::make<CCMenuItemSprite>();
    return item->initFromNormalSprite(normal, selected, disabled, target, selector) ? item : nullptr;
}

Ref<CCMenuItemSprite> CCMenuItemSprite::itemFromNormalSprite(CCNode* normal, CCNode* selected,
                                                             CCMenuItemBlock block) {
    return itemFromNormalSprite(normal, selected, nullptr, std::move(block));
}

Ref<CCMenuItemSprite> CCMenuItemSprite::itemFromNormalSprite(CCNode* normal, CCNode* selected,
                                                             CCNode* disabled, CCMenuItemBlock block) {
    auto item = platform::make<CCMenuItemSprite>();
    return item->initFromNormalSprite(normal, selected, disabled, std::move(block)) ? item : nullptr;
}

bool CCMenuItemSprite::initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                            platform::Object* target, CCMenuItemSelector selector) {
    if (!initWithTarget(target, selector)) return false;
    // The three images are held by counted reference and are not children; any of them may be
    // null.
    normalImage_.reset(normal);
    selectedImage_.reset(selected);
    disabledImage_.reset(disabled);
    // Only the normal image sets the size, so selected or disabled images of another size share
    // the normal image's touch box.
    setContentSize(normal ? normal->contentSize() : CGSizeZero);
    return true;
}

bool CCMenuItemSprite::initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                            CCMenuItemBlock block) {
    // Built as an item with no target, then given its block, so activate() calls the block.
    if (!initFromNormalSprite(normal, selected, disabled, nullptr, {})) return false;
    block_ = std::move(block);
    return true;
}

CCNode* CCMenuItemSprite::shownImage() const {
    // A missing selected or disabled image shows the normal one rather than nothing.
    CCNode* special = nullptr;
    // Disabled wins over selected: a disabled item whose selected flag is set shows its disabled
    // image, or the normal one if there is none.
    if (!isEnabled_)
        special = disabledImage_.get();
    else if (isSelected_)
        special = selectedImage_.get();
    return special ? special : normalImage_.get();
}

void CCMenuItemSprite::draw() {
    if (CCNode* image = shownImage()) image->draw();
}

// Each of the three images that adopts CCRGBAProtocol is changed; null images and those without
// colour support are skipped.
void CCMenuItemSprite::setOpacity(uint8_t opacity) {
    for (CCNode* image : {normalImage_.get(), selectedImage_.get(), disabledImage_.get()})
        if (auto* p = rgba(image)) p->setOpacity(opacity);
}

// Read from the normal image alone; a normal image without colour support reads as 0, and as black
// in color() below.
uint8_t CCMenuItemSprite::opacity() const {
    auto* p = rgba(normalImage_.get());
    return p ? p->opacity() : 0;
}

void CCMenuItemSprite::setColor(ccColor3B color) {
    for (CCNode* image : {normalImage_.get(), selectedImage_.get(), disabledImage_.get()})
        if (auto* p = rgba(image)) p->setColor(color);
}

ccColor3B CCMenuItemSprite::color() const {
    auto* p = rgba(normalImage_.get());
    return p ? p->color() : ccBLACK;
}

// ---- CCMenuItemImage

namespace {
Ref<CCSprite> spriteFromFile(const std::string& name) {
    // An empty name gives null without any file lookup; otherwise the device-specific file name is
    // loaded as a sprite.
    return name.empty() ? nullptr : CCSprite::spriteWithFile(CCFileUtils::deviceSpecificFileName(name));
}
} // namespace

Ref<CCMenuItemImage> CCMenuItemImage::itemFromNormalImage(const std::string& normal,
                                                          const std::string& selected) {
    return itemFromNormalImage(normal, selected, std::string(), nullptr, {});
}

Ref<CCMenuItemImage> CCMenuItemImage::itemFromNormalImage(const std::string& normal,
                                                          const std::string& selected,
                                                          platform::Object* target,
                                                          CCMenuItemSelector selector) {
    return itemFromNormalImage(normal, selected, std::string(), target, selector);
}

Ref<CCMenuItemImage> CCMenuItemImage::itemFromNormalImage(const std::string& normal,
                                                          const std::string& selected,
                                                          CCMenuItemBlock block) {
    return itemFromNormalImage(normal, selected, std::string(), std::move(block));
}

Ref<CCMenuItemImage> CCMenuItemImage::itemFromNormalImage(const std::string& normal,
                                                          const std::string& selected,
                                                          const std::string& disabled) {
    return itemFromNormalImage(normal, selected, disabled, nullptr, {});
}

Ref<CCMenuItemImage> CCMenuItemImage::itemFromNormalImage(const std::string& normal,
                                                          const std::string& selected,
                                                          const std::string& disabled,
                                                          platform::Object* target,
                                                          CCMenuItemSelector selector) {
    auto item = platform::make<CCMenuItemImage>();
    return item->initFromNormalImage(normal, selected, disabled, target, selector) ? item : nullptr;
}

Ref<CCMenuItemImage> CCMenuItemImage::itemFromNormalImage(const std::string& normal,
                                                          const std::string& selected,
                                                          const std::string& disabled,
                                                          CCMenuItemBlock block) {
    auto item = platform::make<CCMenuItemImage>();
    return item->initFromNormalImage(normal, selected, disabled, std::move(block)) ? item : nullptr;
}

bool CCMenuItemImage::initFromNormalImage(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, platform::Object* target,
                                          CCMenuItemSelector selector) {
    // A button without its normal image would be invisible and untouchable.
    Ref<CCSprite> normalSprite = spriteFromFile(normal);
    // Only the normal image is required: failing to load it logs the name and fails the init, so
    // the factories return null.
    if (!normalSprite) {
        platform::log("CCMenuItemImage: cannot load the image %s", normal.c_str());
        return false;
    }
    // The selected and disabled sprites are temporaries that live until this call returns, by
    // which time initFromNormalSprite holds its own references; one that failed to load stays null
    // and the normal image is shown instead.
    return initFromNormalSprite(normalSprite.get(), spriteFromFile(selected).get(),
                                spriteFromFile(disabled).get(), target, selector);
}

bool CCMenuItemImage::initFromNormalImage(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, CCMenuItemBlock block) {
    // Built with no target first, then given the block, as in the sprite item.
    if (!initFromNormalImage(normal, selected, disabled, nullptr, {})) return false;
    block_ = std::move(block);
    return true;
}

// ---- CCMenuItemToggle

Ref<CCMenuItemToggle> CCMenuItemToggle::itemWithTarget(platform::Object* target, CCMenuItemSelector selector,
                                                       std::initializer_list<CCMenuItem*> items) {
    auto item = platform::make<CCMenuItemToggle>();
    return item->initWithTarget(target, selector, items) ? item : nullptr;
}

Ref<CCMenuItemToggle> CCMenuItemToggle::itemWithBlock(CCMenuItemBlock block,
                                                      std::initializer_list<CCMenuItem*> items) {
    auto item = platform::make<CCMenuItemToggle>();
    return item->initWithBlock(std::move(block), items) ? item : nullptr;
}

bool CCMenuItemToggle::initWithTarget(platform::Object* target, CCMenuItemSelector selector,
                                      std::initializer_list<CCMenuItem*> items) {
    if (!CCMenuItem::initWithTarget(target, selector)) return false;
    addSubItems(items);
    return true;
}

bool CCMenuItemToggle::initWithBlock(CCMenuItemBlock block, std::initializer_list<CCMenuItem*> items) {
    if (!CCMenuItem::initWithBlock(std::move(block))) return false;
    addSubItems(items);
    return true;
}

void CCMenuItemToggle::addSubItems(std::initializer_list<CCMenuItem*> items) {
    // A fresh array replaces any earlier list, so the sub-items are exactly those passed here.
    subItems_ = CCArray::arrayWithCapacity(2);
    for (CCMenuItem* item : items) {
        PLATFORM_ASSERT(item, "Menu item toggle: sub-items must be non-nil");
        subItems_->addObject(item);
    }
    selectedIndex_ = UINT_MAX; // so that index 0 is a change
    // Going through setSelectedIndex makes the first sub-item the tagged child and sets the
    // toggle's size, exactly as later switches do.
    setSelectedIndex(0);
}

void CCMenuItemToggle::setSelectedIndex(unsigned index) {
    // Asking for the index already shown does nothing, not even re-adding the child.
    if (index == selectedIndex_) return;
    // Looked up before any state changes, so an out-of-range index throws while the old sub-item
    // stays shown and selectedIndex_ stays as it was.
    auto* item = static_cast<CCMenuItem*>(subItems_->objectAtIndex(index));
    selectedIndex_ = index;
    // The sub-item shown so far is detached before the new one is added, so the tag marks only the
    // sub-item now shown.
    removeChildByTag(kCCCurrentItemTag, false);
    addChild(item, 0, kCCCurrentItemTag);
    CGSize size = item->contentSize();
    setContentSize(size);
    // The toggle takes the sub-item's size and centres it: a 60 x 30 sub-item sits at (30, 15),
    // which lines up with an anchor of (0.5, 0.5), as initWithTarget sets.
    item->setPosition(CGPoint{size.width / 2, size.height / 2});
}

CCMenuItem* CCMenuItemToggle::selectedItem() const {
    // selected() and unselected() reach the shown sub-item through this lookup.
    return static_cast<CCMenuItem*>(subItems_->objectAtIndex(selectedIndex_));
}

// Example: with three sub-items, index 2 wraps to 0. Moving first means the target or block sees
// the new selectedIndex(); a disabled toggle neither moves nor calls.
void CCMenuItemToggle::activate() {
    // A toggle whose list was emptied has nothing to move to, but still calls its target.
    if (isEnabled_ && subItems_ && subItems_->count() > 0)
        setSelectedIndex((selectedIndex_ + 1) % subItems_->count());
    CCMenuItem::activate();
}

void CCMenuItemToggle::selected() {
    CCMenuItem::selected();
    // Forwarding lets a label sub-item zoom, or a sprite sub-item show its selected image, since
    // the shown sub-item is the toggle's visible child.
    selectedItem()->selected();
}

void CCMenuItemToggle::unselected() {
    CCMenuItem::unselected();
    selectedItem()->unselected();
}

void CCMenuItemToggle::setIsEnabled(bool enabled) {
    CCMenuItem::setIsEnabled(enabled);
    // Every sub-item, shown or not, so one switched in later already matches; label sub-items grey
    // or restore their colour here.
    for (CCMenuItem* item : subItems_->as<CCMenuItem>())
        item->setIsEnabled(enabled);
}

void CCMenuItemToggle::setOpacity(uint8_t opacity) {
    // Stored on the toggle, so opacity() answers even when no sub-item adopts CCRGBAProtocol;
    // sub-items without it are skipped.
    opacity_ = opacity;
    for (CCMenuItem* item : subItems_->as<CCMenuItem>())
        if (auto* p = rgba(item)) p->setOpacity(opacity);
}

// As with opacity: stored, then passed to each sub-item that has colour support.
void CCMenuItemToggle::setColor(ccColor3B color) {
    color_ = color;
    for (CCMenuItem* item : subItems_->as<CCMenuItem>())
        if (auto* p = rgba(item)) p->setColor(color);
}
