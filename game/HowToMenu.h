// The how-to screen: the instructions picture and a back button to the main menu. Main thread only.
#pragma once

#include "engine/CCLayer.h"
#include "engine/CCScene.h"

class HowToMenu : public CCLayer {
public:
    static platform::Ref<CCScene> scene();
    ~HowToMenu() override;
    bool init() override;
    void onBack(platform::Object* sender);
};
