// A row of pages side by side that the finger swipes from one to the next. A swipe of more than 100 GL
// units (not scaled) towards an existing page moves there in 0.3 s; anything shorter, or towards a page
// that does not exist, snaps back. Page p (from 1) is shown when the layer's x is scrollWidth × (1 − p).
//
// It claims every touch that reaches it, at priority 0, from its creation until it leaves the stage;
// menus on the pages come first, so their buttons keep working. Units: GL pixels. Main thread only.
#pragma once

#include <vector>

#include "engine/CCLayer.h"

class CCScrollLayer : public CCLayer {
public:
    // Null when the layer cannot be made. `widthOffset` is taken from the window width to give the page
    // distance.
    static platform::Ref<CCScrollLayer> layerWithLayers(const std::vector<CCLayer*>& layers, int widthOffset);
    bool initWithLayers(const std::vector<CCLayer*>& layers, int widthOffset);

    void moveToPage(int page);
    void moveToNextPage();
    void moveToPreviousPage();

    bool ccTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void ccTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void ccTouchEnded(platform::Touch* touch, platform::Event* event) override;
    void onExit() override;

    int scrollWidth() const { return scrollWidth_; }
    int currentScreen() const { return currentScreen_; }
    int totalScreens() const { return totalScreens_; }

private:
    void moveTo(float x);

    int scrollWidth_ = 0;
    int currentScreen_ = 1;
    int totalScreens_ = 0;
    int startSwipe_ = 0;
};
