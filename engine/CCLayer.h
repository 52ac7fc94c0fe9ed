// Layers: full-window nodes that take touches from the touch dispatcher and readings from the shared
// accelerometer while they are on the stage. CCColorLayer fills its rectangle with one colour and
// opacity; CCMultiplexLayer shows one of several layers at a time.
//
// Units: sizes and positions in GL pixels. Main thread only.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/CCTouchDelegateProtocol.h"
#include "platform/ui/Accelerometer.h"

// A layer is registered with the touch dispatcher exactly while it is running with touches enabled, and
// is the accelerometer's delegate while it is running with the accelerometer enabled. While registered,
// the dispatcher holds it.
class CCLayer : public CCNode,
                public platform::AccelerometerDelegate,
                public CCStandardTouchDelegate,
                public CCTargetedTouchDelegate {
public:
    static platform::Ref<CCLayer> node();

    // Anchor (0.5, 0.5), not relative, content size = the window size; touches and accelerometer off.
    bool init() override;

    // The registration made when touches are enabled: a standard delegate at priority 0. Layers that want
    // single touches add themselves as targeted delegates instead.
    virtual void registerWithTouchDispatcher();

    bool isTouchEnabled() const { return isTouchEnabled_; }
    // While running, registers or removes the layer at once; otherwise only remembered for onEnter.
    void setIsTouchEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return isAccelerometerEnabled_; }
    void setIsAccelerometerEnabled(bool enabled);

    // Registers before the children enter (so a child of equal priority, added later, is served first);
    // becomes the accelerometer's delegate after them.
    void onEnter() override;
    void onExit() override;

    // A layer that registers as a targeted delegate must override this (assertion).
    bool ccTouchBegan(platform::Touch* touch, platform::Event* event) override;

private:
    // Stops being the accelerometer's delegate, unless another object has taken over since.
    void resignAccelerometer();

    bool isTouchEnabled_ = false;
    bool isAccelerometerEnabled_ = false;
};

// A rectangle of one colour and opacity, drawn as one quad. With the default blend function and an opacity
// below 255 it draws blended by its alpha.
class CCColorLayer : public CCLayer, public CCRGBAProtocol, public CCBlendProtocol {
public:
    static platform::Ref<CCColorLayer> node();
    static platform::Ref<CCColorLayer> layerWithColor(ccColor4B color, float width, float height);
    // The window's size.
    static platform::Ref<CCColorLayer> layerWithColor(ccColor4B color);

    // Transparent black, the window's size.
    bool init() override;
    bool initWithColor(ccColor4B color, float width, float height);
    bool initWithColor(ccColor4B color);

    void setContentSize(CGSize size) override;
    // Keep the other dimension.
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidth(float width, float height);

    ccColor3B color() const override { return color_; }
    void setColor(ccColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    // Default (GL_ONE, GL_ONE_MINUS_SRC_ALPHA).
    ccBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) override { blendFunc_ = blendFunc; }

    // The quad as drawn: 4 corners (x, y) in strip order (0,0), (w,0), (0,h), (w,h), and their RGBA bytes.
    const float* squareVertices() const { return squareVertices_; }
    const uint8_t* squareColors() const { return squareColors_; }

    // Expects the vertex and colour arrays enabled, as the director's frame has them. Texturing is off for
    // the quad and on again afterwards; a blend function other than the default is set back to it.
    void draw() override;

private:
    void updateColor();

    uint8_t squareColors_[16] = {};
    ccColor3B color_{};
    uint8_t opacity_ = 0;
    ccBlendFunc blendFunc_{1, 0x0303};
    float squareVertices_[8] = {};
};

// Shows one of its layers (the enabled one) as its only child. The multiplex layer holds all of them, except
// one given up by switchToAndReleaseMe, which can no longer be switched to.
class CCMultiplexLayer : public CCLayer {
public:
    // Asserts at least one layer; null entries are not allowed (assertion). Shows the first.
    static platform::Ref<CCMultiplexLayer> layerWithLayers(std::initializer_list<CCLayer*> layers);
    bool initWithLayers(std::initializer_list<CCLayer*> layers);

    // Removes the shown layer with cleanup and shows the one at `n` (the same one again when it is shown).
    // Asserts a valid index of a layer still held.
    void switchTo(unsigned n);
    // The same, giving the shown layer up: its entry stays empty. `n` must be another layer's index.
    void switchToAndReleaseMe(unsigned n);

    unsigned enabledLayer() const { return enabledLayer_; }
    // Null at an index given up.
    const std::vector<platform::Ref<CCLayer>>& layers() const { return layers_; }

private:
    void checkIndex(unsigned n) const;

    unsigned enabledLayer_ = 0;
    std::vector<platform::Ref<CCLayer>> layers_;
};
