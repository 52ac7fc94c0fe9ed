// Pictures of what the GL view shows: the current framebuffer read back and turned to the director's
// device orientation, so the picture is upright as the player sees the scene (the window's size, top row
// first, opaque).
//
// Main thread, with the director's GL context current and its framebuffer bound (as between frames).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/CCTexture2D.h"
#include "platform/ui/Image.h"

class Screenshot {
public:
    Screenshot() = delete;

    // Null when there is no director with a surface.
    static platform::Ref<platform::Image> takeAsUIImage();
    // Empty when there is no picture.
    static std::vector<uint8_t> takeAsPNG();
    static platform::Ref<CCTexture2D> takeAsTexture2D();
};
