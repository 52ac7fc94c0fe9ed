// Draws view trees: a view and its subviews into an image (tests read pixels back and save
// PNGs), or every visible window of the screen, back to front, into an image the game's window lays over
// its GL frame (ScreenOverlay).
//
// What is drawn: a view that is hidden or fully transparent is skipped with its subviews; otherwise, in its
// superview's space moved by its center, bounds and transform, its background colour fills its bounds
// (rounded by its layer's corner radius, which also rounds the clip of a clipping view), then its layer's
// contents image (Layer.h) or else its layer's backing store (what `drawRect` drew, clipped to the bounds),
// then its subviews follow back to front, clipped to its bounds when it clips; a view with alpha below 1 is
// drawn apart and laid down at that alpha, so it dims its subviews with it.
//
// Views draw once until they change: `drawRect` runs only for a view that drawsContent, and only when it
// needs display, its bounds or the scale changed, or its backing store was dropped. Moving, scrolling and
// fading views composite the stores again and draw nothing. Drawing a view clears its needsDisplay before
// its drawRect runs, so a view marked inside its drawRect is drawn again by the next render.
//
// Views are laid out (layoutIfNeeded) before they are drawn. Main thread only (assertion). See Responder.h
// for the UI layer's error model.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"

namespace platform {

class GraphicsContext;
class Image;
class Layer;
class View;

class Renderer {
public:
    // The view's tree into a new image of its bounds' size times `scale` (transparent where nothing is
    // drawn; the view's own transform and position are left out). Null for a view with an empty size.
    static Ref<Image> renderView(View* view, float scale = 1);
    // The visible windows, lowest level first (in the order they were made within a level), in screen
    // points times `scale`.
    static Ref<Image> renderScreen(float scale = 1);
    // Draws `view` (with its subviews) into `context`, whose user space is the view's superview's space;
    // backing stores get the context's scale (device pixels per user unit).
    static void drawView(GraphicsContext& context, View* view);
    // Drops every view's backing store; each is drawn again when next rendered. Windows call it on the
    // application's memory warning.
    static void discardBackingStores();
    // A value that changes whenever what renderScreen would draw may have changed (geometry, visibility,
    // alpha, colours, the set of windows); while a shown view needs display, it differs on every call.
    static uint64_t screenSignature();
    // PNG to `path`, written atomically; false (with a log line) when it cannot be written.
    static bool writePNG(const Image* image, const std::string& path);

private:
    // `scale`: pixels per point of the backing stores.
    static void drawView(GraphicsContext& context, View* view, float scale);
    static void drawContent(GraphicsContext& context, View* view, float scale);
    // The view layer's sublayers, back to front, each at its frame (Layer.h).
    static void drawSublayers(GraphicsContext& context, Layer* layer);
};

// The game window's overlay (GLWindow::setOverlay): the screen's windows drawn over the GL frame. It
// renders them again only when screenSignature changed, into a texture of the window's GL context.
// The texture goes with the window's context when the window closes.
class ScreenOverlay : public Object {
public:
    // Draws over the current GL context's framebuffer of `width` x `height` pixels.
    void draw(int width, int height);
    // Whether the screen changed since the last draw (true before the first).
    bool isStale() const;

private:
    unsigned texture_ = 0;
    int width_ = 0, height_ = 0;
    uint64_t signature_ = 0;
    bool drawn_ = false, empty_ = true;
};

} // namespace platform
