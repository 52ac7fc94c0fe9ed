#include "platform/ui/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

void assertMainThread(const char* operation) {
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "%s: rendering belongs to the main thread", operation);
}

// A view's coordinates into its superview's: around the bounds' middle, then to the center.
AffineTransform toSuperview(const View* view) {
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
    std::stable_sort(windows.begin(), windows.end(),
                     [](Window* a, Window* b) { return a->windowLevel() < b->windowLevel(); });
    return windows;
}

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
    hash.add(view);
    hash.add(view->isHidden());
    if (view->isHidden()) return;
    hash.add(view->center());
    hash.add(view->bounds());
    hash.add(view->transform());
    hash.add(view->alpha());
    hash.add(view->clipsToBounds());
    hash.add(view->cornerRadius());
    hash.add(view->needsDisplay());
    if (const Color* c = view->backgroundColor()) {
        float rgba[4] = {c->red(), c->green(), c->blue(), c->alpha()};
        hash.add(rgba);
    }
    hash.add(view->subviews().size());
    for (const auto& subview : view->subviews())
        hashView(hash, subview.get());
}

} // namespace

void Renderer::drawView(GraphicsContext& context, View* view) {
    if (!view || view->isHidden() || view->alpha() <= 0) return;
    Ref<View> keep(view);
    cairo_t* cr = cairoContext(context);
    Rect bounds = view->bounds();
    context.saveGState();
    context.concatCTM(toSuperview(view));
    bool group = view->alpha() < 1;
    if (group) cairo_push_group(cr);
    float radius = view->cornerRadius();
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
    Layer* layer = view->existingLayer();
    if (layer && view->needsDisplay()) layer->display();
    context.saveGState();
    context.clipToRect(bounds);
    context.beginPath();
    if (Image* contents = layer ? layer->contents() : nullptr) {
        paintImage(cr, contents, bounds);
    } else {
        GraphicsContextScope scope(&context);
        view->drawRect(bounds);
    }
    view->clearNeedsDisplay();
    context.restoreGState();
    for (const auto& subview : std::vector<Ref<View>>(view->subviews()))
        drawView(context, subview.get());
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, view->alpha() * context.alpha());
    }
    context.restoreGState();
}

Ref<Image> Renderer::renderView(View* view, float scale) {
    assertMainThread("renderView");
    PLATFORM_ASSERT(view, "renderView: the view must be non-null");
    view->layoutIfNeeded();
    Rect b = view->bounds();
    b = view->bounds();
    if (b.size.width <= 0 || b.size.height <= 0) return nullptr;
    beginImageContext(b.size, false, scale);
    GraphicsContext& context = *GraphicsContext::current();
    context.saveGState();
    // Undo what drawView applies for the view's place in its superview, so its bounds land on the image.
    AffineTransform undo = affineTransformConcat(affineTransformInvert(toSuperview(view)),
                                                 affineTransformMakeTranslation(-b.origin.x, -b.origin.y));
    context.concatCTM(undo);
    drawView(context, view);
    context.restoreGState();
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    return image;
}

Ref<Image> Renderer::renderScreen(float scale) {
    assertMainThread("renderScreen");
    Rect screen = Screen::mainScreen()->bounds();
    Application::sharedApplication()->layoutWindows();
    beginImageContext(screen.size, false, scale);
    GraphicsContext& context = *GraphicsContext::current();
    for (Window* window : visibleWindows())
        drawView(context, window);
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    return image;
}

uint64_t Renderer::screenSignature() {
    Hasher hash;
    Rect screen = Screen::mainScreen()->bounds();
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
    if (png.empty() || !writeFileAtomically(path, png.data(), png.size())) {
        log("Renderer: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace platform
