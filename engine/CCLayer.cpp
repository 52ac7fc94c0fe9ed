/*
 * Implements three layer kinds. A CCLayer stores its touch and accelerometer flags at any time.
 * onEnter and onExit turn those flags into registrations with the shared touch dispatcher and
 * accelerometer, and the setters act on a registration at once only while the layer is running.
 * CCColorLayer keeps a ready-made quad of vertices and per-corner colours, which setContentSize
 * and updateColor refresh and draw submits as is. CCMultiplexLayer holds its layers in a vector
 * and swaps which of them is its single child.
 */
#include "engine/CCLayer.h"

#include "engine/CCTouchDispatcher.h"
#include "engine/CCWinSize.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Exception.h"
#include "platform/gl/GLES.h"

using platform::Accelerometer;
using platform::Ref;

// ---- CCLayer

Ref<CCLayer> CCLayer::node() {
    return create<CCLayer>();
}

bool CCLayer::init() {
    if (!CCNode::init()) return false;
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    setContentSize(ccWinSize());
    setIsRelativeAnchorPoint(false);
    // Both flags start off, so a fresh layer registers with nothing when it enters the stage until
    // a setter turns one on.
    isTouchEnabled_ = false;
    isAccelerometerEnabled_ = false;
    return true;
}

void CCLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher::sharedDispatcher()->addStandardDelegate(this, 0);
}

void CCLayer::setIsTouchEnabled(bool enabled) {
    // Returning on an unchanged value keeps a running layer from being added twice, or removed
    // when it was never added.
    if (isTouchEnabled_ == enabled) return;
    isTouchEnabled_ = enabled;
    // Off stage, only the flag changes; onEnter and onExit later act on it.
    if (!isRunning_) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        CCTouchDispatcher::sharedDispatcher()->removeDelegate(this);
}

void CCLayer::setIsAccelerometerEnabled(bool enabled) {
    if (isAccelerometerEnabled_ == enabled) return;
    isAccelerometerEnabled_ = enabled;
    if (!isRunning_) return;
    if (enabled)
        Accelerometer::sharedAccelerometer()->setDelegate(this);
    else
        resignAccelerometer();
}

void CCLayer::resignAccelerometer() {
    Accelerometer* accelerometer = Accelerometer::sharedAccelerometer();
    if (accelerometer->delegate() == this) accelerometer->setDelegate(nullptr);
}

void CCLayer::onEnter() {
    if (isTouchEnabled_) registerWithTouchDispatcher();
    CCNode::onEnter();
    if (isAccelerometerEnabled_) Accelerometer::sharedAccelerometer()->setDelegate(this);
}

void CCLayer::onExit() {
    Ref<CCLayer> self(this); // the dispatcher may have held the last reference
    if (isTouchEnabled_) CCTouchDispatcher::sharedDispatcher()->removeDelegate(this);
    if (isAccelerometerEnabled_) resignAccelerometer();
    CCNode::onExit();
}

bool CCLayer::ccTouchBegan(platform::Touch*, platform::Event*) {
    PLATFORM_ASSERT(false, "Layer#ccTouchBegan override me");
    return false;
}

// ---- CCColorLayer

Ref<CCColorLayer> CCColorLayer::node() {
    return create<CCColorLayer>();
}

Ref<CCColorLayer> CCColorLayer::layerWithColor(ccColor4B color, float width, float height) {
    auto layer = platform::make<CCColorLayer>();
    return layer->initWithColor(color, width, height) ? layer : nullptr;
}

Ref<CCColorLayer> CCColorLayer::layerWithColor(ccColor4B color) {
    auto layer = platform::make<CCColorLayer>();
    return layer->initWithColor(color) ? layer : nullptr;
}

bool CCColorLayer::init() {
    return initWithColor(ccc4(0, 0, 0, 0));
}

bool CCColorLayer::initWithColor(ccColor4B color, float width, float height) {
    if (!CCLayer::init()) return false;
    blendFunc_ = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    color_ = ccc3(color.r, color.g, color.b);
    opacity_ = color.a;
    // Every corner is zeroed first, and setContentSize below fills in the size entries, which
    // leaves the first corner at (0, 0).
    for (float& v : squareVertices_)
        v = 0;
    updateColor();
    setContentSize(CGSize{width, height});
    return true;
}

bool CCColorLayer::initWithColor(ccColor4B color) {
    CGSize size = ccWinSize();
    return initWithColor(color, size.width, size.height);
}

void CCColorLayer::setContentSize(CGSize size) {
    // Strip order (0,0), (w,0), (0,h), (w,h) puts the size in entries 2, 5, 6 and 7: a 100 x 50
    // layer gives 0,0, 100,0, 0,50, 100,50.
    squareVertices_[2] = size.width;
    squareVertices_[5] = size.height;
    squareVertices_[6] = size.width;
    squareVertices_[7] = size.height;
    CCLayer::setContentSize(size);
}

void CCColorLayer::changeWidth(float width) {
    setContentSize(CGSize{width, contentSize_.height});
}

void CCColorLayer::changeHeight(float height) {
    setContentSize(CGSize{contentSize_.width, height});
}

void CCColorLayer::changeWidth(float width, float height) {
    setContentSize(CGSize{width, height});
}

void CCColorLayer::setColor(ccColor3B color) {
    color_ = color;
    updateColor();
}

void CCColorLayer::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateColor();
}

void CCColorLayer::updateColor() {
    // All four corners get the same RGBA, so the quad is one flat colour, with the opacity as its
    // alpha byte.
    for (int corner = 0; corner < 4; ++corner) {
        squareColors_[corner * 4 + 0] = color_.r;
        squareColors_[corner * 4 + 1] = color_.g;
        squareColors_[corner * 4 + 2] = color_.b;
        squareColors_[corner * 4 + 3] = opacity_;
    }
}

void CCColorLayer::draw() {
    // The quad has no texture coordinates, so texturing is switched off here and switched back on
    // at the end for the textured draws that follow.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glVertexPointer(2, GL_FLOAT, 0, squareVertices_);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, squareColors_);

    bool newBlend = false;
    // A custom blend function is used as given. With the default function and an opacity below
    // 255, alpha blending is used instead. In both cases the default is restored after the draw,
    // so only this quad sees the change.
    if (blendFunc_.src != CC_BLEND_SRC || blendFunc_.dst != CC_BLEND_DST) {
        newBlend = true;
        glBlendFunc(blendFunc_.src, blendFunc_.dst);
    } else if (opacity_ != 255) {
        newBlend = true;
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (newBlend) glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);

    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

// ---- CCMultiplexLayer

Ref<CCMultiplexLayer> CCMultiplexLayer::layerWithLayers(std::initializer_list<CCLayer*> layers) {
    auto layer = platform::make<CCMultiplexLayer>();
    return layer->initWithLayers(layers) ? layer : nullptr;
}

bool CCMultiplexLayer::initWithLayers(std::initializer_list<CCLayer*> layers) {
    PLATFORM_ASSERT(layers.size() > 0, "MultiplexLayer needs at least one layer");
    if (!CCLayer::init()) return false;
    // Any existing children and held layers are dropped. Every given layer is then held, but only
    // the first becomes a child.
    removeAllChildrenWithCleanup(true);
    layers_.clear();
    for (CCLayer* layer : layers) {
        PLATFORM_ASSERT(layer, "MultiplexLayer layers may not be nil");
        layers_.emplace_back(layer);
    }
    enabledLayer_ = 0;
    addChild(layers_[0].get());
    return true;
}

void CCMultiplexLayer::checkIndex(unsigned n) const {
    PLATFORM_ASSERT(n < layers_.size(), "Invalid index in MultiplexLayer switchTo message");
    PLATFORM_ASSERT(layers_[n], "MultiplexLayer layer at this index was released");
}

void CCMultiplexLayer::switchTo(unsigned n) {
    checkIndex(n);
    // The shown layer is removed before the new one is added, so at most one layer is a child at a
    // time. When n is the shown index, the same layer is removed and added again.
    removeChild(layers_[enabledLayer_].get(), true);
    enabledLayer_ = n;
    addChild(layers_[n].get());
}

void CCMultiplexLayer::switchToAndReleaseMe(unsigned n) {
    checkIndex(n);
    PLATFORM_ASSERT(n != enabledLayer_, "MultiplexLayer layer at this index was released");
    // Moving the reference out leaves the entry null, which checkIndex rejects from then on. The
    // local reference keeps the layer alive through removeChild and drops it when the method
    // returns.
    Ref<CCLayer> released = std::move(layers_[enabledLayer_]);
    removeChild(released.get(), true);
    enabledLayer_ = n;
    addChild(layers_[n].get());
}
