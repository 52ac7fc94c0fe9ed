// A design-time aid: shows a copy of a sprite, a label or a SimpleButton's picture that the developer
// drags around the screen with a finger, with its position written beside it ("x, y"), so the numbers can
// be copied into the layout code. The helper adds itself to the node it helps with (at z 9999) and takes
// every touch as a standard delegate while it is on the stage.
//
// Ownership: the node helped with is not owned (the helper is its child; owning it back would keep both
// alive for ever). Units: GL pixels. Main thread only.
#pragma once

#include "QuibExtensions/ClassesFreeSourceCode/SimpleButton.h"
#include "engine/CCLabel.h"
#include "engine/CCLayer.h"
#include "engine/CCSprite.h"

class LayoutHelper : public CCLayer {
public:
    static platform::Ref<LayoutHelper> helperWithSprite(CCSprite* sprite, CCNode* parent);
    static platform::Ref<LayoutHelper> helperWithLabel(CCLabel* label, CCNode* parent);
    static platform::Ref<LayoutHelper> helperWithSimpleButton(SimpleButton* button);

    // The copy shows the source's texture at the source's position and anchor point.
    bool initWithSprite(CCSprite* sprite, CCNode* parent);
    // The copy shows the label's texture, anchored at its bottom-left corner, at the label's position.
    bool initWithLabel(CCLabel* label, CCNode* parent);
    // The helper sits at the button's menu; the copy shows the normal picture of the menu's first image
    // item, which is hidden (an assertion when there is none), and the button is disabled.
    bool initWithSimpleButton(SimpleButton* button);
    void initSpriteWithSourceSprite(CCSprite* source);

    // The helper's position, to the nearest pixel.
    void updateLabelText();
    // For a timer: unless dragging, flips the copy's opacity between 255 and 1.
    void blink(ccTime dt);

    void ccTouchesBegan(const platform::TouchSet& touches, platform::Event* event) override;
    void ccTouchesMoved(const platform::TouchSet& touches, platform::Event* event) override;
    void ccTouchesEnded(const platform::TouchSet& touches, platform::Event* event) override;

    // Null once the node helped with is gone.
    CCNode* parentNode() const { return parentNode_.get(); }
    CCSprite* sprite() const { return sprite_.get(); }
    CCLabel* positionLabel() const { return positionLabel_.get(); }
    bool isDragging() const { return isDragging_; }

private:
    platform::Weak<CCNode> parentNode_;
    platform::Ref<CCSprite> sprite_;
    platform::Ref<CCLabel> positionLabel_;
    bool isDragging_ = false;
};
