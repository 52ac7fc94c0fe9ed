// A push button that finds its pictures by name: the base name B gives "B<device>.png" and
// "B<selected><device>.png", the device suffix (initially "") and the selected-image suffix (initially
// "-selected") being class-wide. When the shared sprite-frame cache holds a frame of the normal name, both
// pictures come from the sprite sheets (a missing selected frame leaves the button without one, and it
// shows the normal picture while pressed); otherwise from image files. The button holds a one-item menu at
// its position; the item calls the target's operation with itself as the sender.
//
// Units: GL pixels. Main thread only.
#pragma once

#include <string>

#include "engine/CCArray.h"
#include "engine/CCMenu.h"
#include "engine/CCMenuItem.h"
#include "engine/CCNode.h"
#include "engine/CCProtocols.h"

class SimpleButton : public CCNode, public CCRGBAProtocol {
public:
    // A null target is a programming error. Null when the normal picture cannot be found.
    static platform::Ref<SimpleButton> simpleButtonAtPosition(CGPoint position, const std::string& image,
                                                              platform::Object* target,
                                                              CCMenuItemSelector selector);
    bool initWithPosition(CGPoint position, const std::string& image, platform::Object* target,
                          CCMenuItemSelector selector);

    static const std::string& deviceSuffix();
    static void setDeviceSuffix(const std::string& suffix);
    static const std::string& selectedImageSuffix();
    static void setSelectedImageSuffix(const std::string& suffix);

    // Turns the menu's touch handling and every item of the menu on or off.
    void setIsEnabled(bool enabled);
    // Buttons among the nodes are enabled or disabled; any other node has its children walked, to any
    // depth.
    static void setIsEnabledForAllButtons(CCArray* nodes, bool enabled);

    CCMenu* menu() const { return menu_.get(); }

    // Stored and passed to the menu, which passes them to its items.
    void setColor(ccColor3B color) override;
    ccColor3B color() const override { return color_; }
    void setOpacity(uint8_t opacity) override;
    uint8_t opacity() const override { return opacity_; }

protected:
    platform::Ref<CCMenu> menu_;
    ccColor3B color_{255, 255, 255};
    uint8_t opacity_ = 255;
};
