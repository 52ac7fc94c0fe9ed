// The engine's node protocols: what actions, menus and labels may ask of a node beyond CCNode.
//
// Protocols are abstract classes that do not derive from platform::Object; a node adopts one by also
// deriving from it, and callers find it with dynamic_cast. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ccTypes.h"

class CCTexture2D;

// A node with a colour and an opacity (fades, tints, menus). Opacity 0 (transparent) ... 255 (opaque).
class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;

    virtual void setColor(ccColor3B color) = 0;
    virtual ccColor3B color() const = 0;
    virtual uint8_t opacity() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;

    // Whether the colour channels are scaled by the opacity (textures with premultiplied alpha). Nodes
    // that never premultiply keep these defaults.
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool doesOpacityModifyRGB() const { return false; }
};

// A node drawn with a GL blend function.
class CCBlendProtocol {
public:
    virtual ~CCBlendProtocol() = default;

    virtual void setBlendFunc(ccBlendFunc blendFunc) = 0;
    virtual ccBlendFunc blendFunc() const = 0;
};

// A node drawn from one texture, which it holds (a counted reference).
class CCTextureProtocol : public CCBlendProtocol {
public:
    // Not owned by the caller: valid while the node holds it.
    virtual CCTexture2D* texture() const = 0;
    virtual void setTexture(CCTexture2D* texture) = 0;
};

// A node that shows a string (UTF-8).
class CCLabelProtocol {
public:
    virtual ~CCLabelProtocol() = default;

    virtual void setString(const std::string& string) = 0;
    virtual std::string string() const = 0;
};
