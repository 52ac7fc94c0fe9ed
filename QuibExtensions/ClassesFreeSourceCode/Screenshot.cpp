/*
 * Reads the GL surface back into memory and rebuilds it as an upright RGBA picture; the PNG and
 * texture variants are built on that picture. takeAsUIImage returns null when there is no current
 * director or the surface has no area.
 */
#include "QuibExtensions/ClassesFreeSourceCode/Screenshot.h"

#include "engine/CCDirector.h"
#include "platform/gl/GLES.h"

using platform::Ref;

Ref<platform::Image> Screenshot::takeAsUIImage() {
    CCDirector* director = CCDirector::currentDirector();
    if (!director) return nullptr;
    const CGSize surface = director->displaySize();
    const int W = int(surface.width), H = int(surface.height);
    if (W <= 0 || H <= 0) return nullptr;

    // GL rows come bottom first.
    std::vector<uint8_t> gl(size_t(W) * size_t(H) * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());

    // The director turns the scene onto the surface; each picture pixel (x, y counted from the scene's
    // bottom left) is taken from where that turn put it.
    const int orientation =
        director->disableInternalRotation() ? kCCDeviceOrientationPortrait : director->deviceOrientation();
    const bool landscape =
        orientation == kCCDeviceOrientationLandscapeLeft || orientation == kCCDeviceOrientationLandscapeRight;
    // Landscape swaps the sides: a 320 by 480 surface gives a 480 by 320 picture.
    const int width = landscape ? H : W, height = landscape ? W : H;

    std::vector<uint8_t> picture(size_t(width) * size_t(height) * 4);
    for (int row = 0; row < height; ++row) {
        // Picture rows are written top first, so picture row 0 reads scene row height - 1.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            int gx = x, gy = y;
            switch (orientation) {
            case kCCDeviceOrientationPortraitUpsideDown:
                // Upside down mirrors both axes.
                gx = W - 1 - x;
                gy = H - 1 - y;
                break;
            case kCCDeviceOrientationLandscapeLeft:
                // E.g. W 320, H 480, landscape left: picture pixel (x 0, y 319) comes from surface
                // pixel (319, 479).
                gx = y;
                gy = H - 1 - x;
                break;
            case kCCDeviceOrientationLandscapeRight:
                gx = W - 1 - y;
                gy = x;
                break;
            default:
                break;
            }
            const uint8_t* from = &gl[(size_t(gy) * size_t(W) + size_t(gx)) * 4];
            uint8_t* to = &picture[(size_t(row) * size_t(width) + size_t(x)) * 4];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            // The surface's alpha is not part of the picture.
            to[3] = 255;
        }
    }
    return platform::Image::imageWithPixels(std::move(picture), width, height,
                                            platform::ImagePixelFormat::RGBA8Premultiplied);
}

std::vector<uint8_t> Screenshot::takeAsPNG() {
    Ref<platform::Image> image = takeAsUIImage();
    // Empty bytes when no picture could be taken.
    return image ? image->pngRepresentation() : std::vector<uint8_t>{};
}

Ref<CCTexture2D> Screenshot::takeAsTexture2D() {
    Ref<platform::Image> image = takeAsUIImage();
    if (!image) return nullptr;
    auto texture = platform::make<CCTexture2D>();
    // Null when the texture cannot be initialised from the picture.
    return texture->initWithImage(image.get()) ? texture : nullptr;
}
