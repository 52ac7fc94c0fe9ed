/*
 * Renders view trees with cairo, into an image or into any GraphicsContext. drawView walks a view
 * and its subviews, placing each with toSuperview, clipping, filling its background and grouping
 * it when its alpha is below 1. drawContent then paints the layer's contents image or a cached
 * backing store that drawRect fills. Each layer's store lives in a cairo image surface, and
 * backedLayers records every layer that has one so that discardBackingStores can free them all.
 * screenSignature hashes the same visible state that renderScreen draws, so callers can skip a
 * render when nothing changed.
 */
#include "platform/ui/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/CairoDrawing.h"

namespace platform {

namespace {

// The assertion fails for any call off the main run loop's thread.
void assertMainThread(const char* operation) {
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "%s: rendering belongs to the main thread", operation);
}

// A view's coordinates into its superview's: around the bounds' middle, then to the center.
AffineTransform toSuperview(const View* view) {
    // Translate so the bounds' midpoint is the origin, apply the view's transform, then move to
    // its center: with bounds {0,0,100,40}, center (60,30) and no transform, the bounds' origin
    // lands at (10,10).
    Rect b = view->bounds();
    float midX = b.origin.x + b.size.width / 2, midY = b.origin.y + b.size.height / 2;
    AffineTransform t =
        affineTransformConcat(affineTransformMakeTranslation(-midX, -midY), view->transform());
    return affineTransformConcat(t, affineTransformMakeTranslation(view->center().x, view->center().y));
}

// The visible windows, back to front.
std::vector<Window*> visibleWindows() {
    std::vector<Window*> windows;
    for (Window* w : Application::sharedApplication()->windows())
        if (!w->isHidden() && w->alpha() > 0) windows.push_back(w);
    // Being stable, the sort keeps the application's order of windows within one level.
    std::stable_sort(windows.begin(), windows.end(),
                     [](Window* a, Window* b) { return a->windowLevel() < b->windowLevel(); });
    return windows;
}

// Folds raw bytes into a 64-bit value, one byte at a time, with an xor followed by a multiply.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void add(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T> void add(const T& v) { add(&v, sizeof v); }
};

void hashView(Hasher& hash, const View* view) {
    // The pointer itself goes in, so a different view with the same geometry still changes the
    // value.
    hash.add(view);
    hash.add(view->isHidden());
    if (view->isHidden()) return;
    hash.add(view->center());
    hash.add(view->bounds());
    hash.add(view->transform());
    hash.add(view->alpha());
    hash.add(view->clipsToBounds());
    hash.add(view->cornerRadius());
    if (view->alpha() <= 0) return; // not drawn, nor its subviews
    // A view that needs display may draw anything next: the value must not match any earlier one.
    static uint64_t marks = 0;
    // A view that needs display adds a fresh counter value on every call, so the signature never
    // repeats while it stays marked.
    hash.add(view->needsDisplay() ? ++marks : 0);
    if (const Color* c = view->backgroundColor()) {
        float rgba[4] = {c->red(), c->green(), c->blue(), c->alpha()};
        hash.add(rgba);
    }
    // The count separates trees whose subviews' hashed values run on in the same sequence.
    hash.add(view->subviews().size());
    for (const auto& subview : view->subviews())
        hashView(hash, subview.get());
}

} // namespace

// The view's content as pixels: its bounds at `scale`, drawn by drawRect.
struct Layer::BackingStore {
    cairo_surface_t* surface = nullptr;
    Rect bounds;
    float scale = 0;
    ~BackingStore() { cairo_surface_destroy(surface); }
};

namespace {

// Every layer that holds a backing store, for memory warnings. Never freed: layers may outlive statics.
std::unordered_set<Layer*>& backedLayers() {
    static auto* layers = new std::unordered_set<Layer*>;
    return *layers;
}

// Device pixels per user unit of `cr`'s current space.
float contextScale(cairo_t* cr) {
    // Maps the unit vectors through the CTM; the scale is the square root of the determinant's
    // absolute value. cairo_scale(2,2) gives (2,0) and (0,2), determinant 4, scale 2. A rotation
    // alone gives 1, and a degenerate matrix falls back to 1.
    double x = 1, y = 0, x2 = 0, y2 = 1;
    cairo_user_to_device_distance(cr, &x, &y);
    cairo_user_to_device_distance(cr, &x2, &y2);
    double scale = std::sqrt(std::abs(x * y2 - y * x2));
    return scale > 0 ? static_cast<float>(scale) : 1;
}

// Has drawRect fill the layer's backing store again (made or resized as needed).
void drawBackingStore(View* view, Layer::BackingStore& store, Rect bounds, float scale) {
    // Rounded up to cover partial pixels: 100.5 points at scale 2 become 201 pixels.
    int w = static_cast<int>(std::ceil(bounds.size.width * scale));
    int h = static_cast<int>(std::ceil(bounds.size.height * scale));
    if (!store.surface || cairo_image_surface_get_width(store.surface) != w ||
        cairo_image_surface_get_height(store.surface) != h) {
        cairo_surface_destroy(store.surface);
        store.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    } else {
        // Same pixel size, so the surface is reused: flushed before its memory is written
        // directly, cleared to transparent, then marked dirty so cairo rereads it.
        cairo_surface_flush(store.surface);
        std::memset(cairo_image_surface_get_data(store.surface), 0,
                    static_cast<size_t>(cairo_image_surface_get_stride(store.surface)) * h);
        cairo_surface_mark_dirty(store.surface);
    }
    store.bounds = bounds;
    store.scale = scale;
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(store.surface), cairo_destroy);
    // Scaled first, then translated, so drawRect works in the view's own bounds coordinates at
    // full pixel density.
    cairo_scale(cr.get(), scale, scale);
    cairo_translate(cr.get(), -bounds.origin.x, -bounds.origin.y);
    GraphicsContext context(asNative(cr.get()));
    context.clipToRect(bounds);
    context.beginPath();
    // Makes this context current, so GraphicsContext::current() inside drawRect finds it.
    GraphicsContextScope scope(&context);
    view->drawRect(bounds);
}

} // namespace

void Layer::discardBackingStore() {
    // The layer leaves the registry before its store is deleted, so discardBackingStores never
    // meets a freed store.
    if (!backing_) return;
    backedLayers().erase(this);
    delete backing_;
    backing_ = nullptr;
}

void Renderer::discardBackingStores() {
    assertMainThread("discardBackingStores");
    std::unordered_set<Layer*> layers;
    // The swap empties the registry before any store is freed.
    layers.swap(backedLayers());
    for (Layer* layer : layers) {
        delete layer->backing_;
        layer->backing_ = nullptr;
    }
}

void Renderer::drawSublayers(GraphicsContext& context, Layer* layer) {
    // Iterates a copy, so sublayers added or removed while drawing do not disturb the loop.
    for (const Ref<Layer>& sublayer : std::vector<Ref<Layer>>(layer->sublayers())) {
        Rect frame = sublayer->frame();
        context.saveGState();
        // Each sublayer is drawn at its frame's origin, and its own sublayers relative to it.
        context.translateCTM(frame.origin.x, frame.origin.y);
        sublayer->drawInContext(context);
        drawSublayers(context, sublayer.get());
        context.restoreGState();
    }
}

void Renderer::drawView(GraphicsContext& context, View* view) {
    drawView(context, view, contextScale(cairoContext(context)));
}

void Renderer::drawView(GraphicsContext& context, View* view, float scale) {
    if (!view || view->isHidden() || view->alpha() <= 0) return;
    // Holds the view so it survives drawing that removes it from its superview.
    Ref<View> keep(view);
    cairo_t* cr = cairoContext(context);
    Rect bounds = view->bounds();
    context.saveGState();
    context.concatCTM(toSuperview(view));
    bool group = view->alpha() < 1;
    if (group) cairo_push_group(cr);
    float radius = view->cornerRadius();
    // The clip is set before the background and content, so clipping also rounds the background.
    if (view->clipsToBounds()) {
        if (radius > 0) {
            context.beginPath();
            context.addRoundedRect(bounds, radius);
            context.clip();
        } else {
            context.clipToRect(bounds);
        }
    }
    if (Color* background = view->backgroundColor()) {
        context.setFillColor(background);
        if (radius > 0) {
            context.beginPath();
            context.addRoundedRect(bounds, radius);
            context.fillPath();
        } else {
            context.fillRect(bounds);
        }
    }
    // Order, back to front: the view's content, its layer's sublayers, then its subviews.
    drawContent(context, view, scale);
    if (Layer* layer = view->existingLayer()) drawSublayers(context, layer);
    for (const auto& subview : std::vector<Ref<View>>(view->subviews()))
        drawView(context, subview.get(), scale);
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, view->alpha() * context.alpha());
    }
    context.restoreGState();
}

void Renderer::drawContent(GraphicsContext& context, View* view, float scale) {
    // Read before the flag is cleared below, since the decision to redraw depends on it.
    bool marked = view->needsDisplay();
    Layer* layer = view->existingLayer();
    if (layer && marked) layer->display();
    // Marks made by drawRect below stay for the next render.
    view->clearNeedsDisplay();
    Rect bounds = view->bounds();
    Image* contents = layer ? layer->contents() : nullptr;
    // A contents image takes precedence over drawRect; a view that does not draw, or has an empty
    // size, keeps no store.
    if (contents || !view->drawsContent() || bounds.size.width <= 0 || bounds.size.height <= 0) {
        if (layer) layer->discardBackingStore();
        if (!contents) return;
    }
    cairo_t* cr = cairoContext(context);
    context.saveGState();
    context.clipToRect(bounds);
    context.beginPath();
    if (contents) {
        paintImage(cr, contents, bounds);
    } else {
        layer = view->layer();
        if (!layer->backing_) {
            layer->backing_ = new Layer::BackingStore;
            backedLayers().insert(layer);
            // A new store is empty and must be drawn even when the view is not marked.
            marked = true;
        }
        Layer::BackingStore& store = *layer->backing_;
        // Redrawn when marked, when the bounds changed (which includes scrolling a view's own
        // bounds origin), or when the scale changed.
        if (marked || !(store.bounds == bounds) || store.scale != scale)
            drawBackingStore(view, store, bounds, scale);
        // drawRect may have dropped the store (taking the view out of its window, say).
        if (layer->backing_ == &store) {
            cairo_save(cr);
            cairo_translate(cr, bounds.origin.x, bounds.origin.y);
            // The store holds pixels, so it is scaled down by 1/scale to cover the bounds in
            // points.
            cairo_scale(cr, 1 / scale, 1 / scale);
            cairo_set_source_surface(cr, store.surface, 0, 0);
            cairo_paint_with_alpha(cr, context.alpha());
            cairo_restore(cr);
        }
    }
    context.restoreGState();
}

Ref<Image> Renderer::renderView(View* view, float scale) {
    assertMainThread("renderView");
    PLATFORM_ASSERT(view, "renderView: the view must be non-null");
    view->layoutIfNeeded();
    Rect b = view->bounds();
    b = view->bounds();
    // An empty size returns null before any image context is opened.
    if (b.size.width <= 0 || b.size.height <= 0) return nullptr;
    beginImageContext(b.size, false, scale);
    GraphicsContext& context = *GraphicsContext::current();
    context.saveGState();
    // Undo what drawView applies for the view's place in its superview, so its bounds land on the image.
    AffineTransform undo = affineTransformConcat(affineTransformInvert(toSuperview(view)),
                                                 affineTransformMakeTranslation(-b.origin.x, -b.origin.y));
    context.concatCTM(undo);
    // The image context takes `scale` as given, while backing stores fall back to 1 for a scale of
    // zero or below.
    drawView(context, view, scale > 0 ? scale : 1);
    context.restoreGState();
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    return image;
}

Ref<Image> Renderer::renderScreen(float scale) {
    assertMainThread("renderScreen");
    Rect screen = Screen::mainScreen()->bounds();
    // Layout runs before the windows are chosen and drawn.
    Application::sharedApplication()->layoutWindows();
    beginImageContext(screen.size, false, scale);
    GraphicsContext& context = *GraphicsContext::current();
    for (Window* window : visibleWindows())
        drawView(context, window, scale > 0 ? scale : 1);
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    return image;
}

uint64_t Renderer::screenSignature() {
    Hasher hash;
    Rect screen = Screen::mainScreen()->bounds();
    // The screen's bounds are included, so resizing the screen changes the value.
    hash.add(screen);
    for (Window* window : visibleWindows())
        hashView(hash, window);
    return hash.h;
}

bool Renderer::writePNG(const Image* image, const std::string& path) {
    if (!image) {
        log("Renderer: no image to write to %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> png = image->pngRepresentation();
    // An empty PNG encoding counts as a failure, as does the write.
    if (png.empty() || !writeFileAtomically(path, png.data(), png.size())) {
        log("Renderer: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace platform
