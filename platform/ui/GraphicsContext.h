// A drawing context: the state and path operations views draw with in `drawRect`, over the drawing
// backend's context, which stays out of sight (only the platform's sources see it).
//
// Coordinates are the user space of the context: for a view being drawn, its bounds coordinates in points,
// y down. Angles are radians; an arc with `clockwise` false runs the way angles grow, which on a y-down
// screen turns clockwise (so a pie from -pi/2 fills clockwise from 12 o'clock). Colours are RGBA 0...1.
//
// The current context is a per-thread stack: the renderer pushes one around each `drawRect`, and code
// that draws into an image of its own pushes that one. Drawing with no current context does nothing.
// A context belongs to the thread that made it. See Responder.h for the UI layer's error model; drawing
// never fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

namespace platform {

// The drawing backend's context, opaque outside the platform's sources (platform/ui/internal).
struct NativeContext;

class Color;
class Font;
class Gradient;
class GraphicsPath;
class Image;
class TextLayout;
// Text.h's enumerations, declared here without the text module's own headers.
enum LineBreakMode : int;
enum TextAlignment : int;
enum BaselineAdjustment : int;

class GraphicsContext {
public:
    // Draws into `context` (borrowed, referenced for the context's life); the platform's drawing code
    // makes contexts over its backend's.
    explicit GraphicsContext(NativeContext* context);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // The innermost pushed context of this thread, or null.
    static GraphicsContext* current();
    static void push(GraphicsContext* context);
    static void pop();

    // ---- state
    void saveGState();
    void restoreGState();
    void translateCTM(float tx, float ty);
    void scaleCTM(float sx, float sy);
    void rotateCTM(float radians);
    void concatCTM(const AffineTransform& transform);
    void setFillColor(const Color* color);
    void setFillColor(float red, float green, float blue, float alpha);
    void setStrokeColor(const Color* color);
    void setStrokeColor(float red, float green, float blue, float alpha);
    void setLineWidth(float width);
    // Multiplies everything drawn after it (kept by save and restore).
    void setAlpha(float alpha);
    float alpha() const { return alpha_; }

    // ---- paths
    void beginPath();
    void moveToPoint(float x, float y);
    void addLineToPoint(float x, float y);
    void addArc(float x, float y, float radius, float startAngle, float endAngle, bool clockwise);
    void addRect(Rect rect);
    void addEllipseInRect(Rect rect);
    void addRoundedRect(Rect rect, float radius);
    void closePath();
    // Each consumes the current path.
    void fillPath();
    void strokePath();
    // Intersects the clip with the current path.
    void clip();

    // ---- shapes (leave the current path empty)
    void fillRect(Rect rect);
    void strokeRect(Rect rect);
    void clearRect(Rect rect); // to transparent
    void fillEllipseInRect(Rect rect);
    void strokeEllipseInRect(Rect rect);
    void clipToRect(Rect rect);

    // A linear gradient from `start` to `end` through `colors` at `locations` (0...1, one per colour; even
    // steps when empty), over the current clip.
    void drawLinearGradient(const std::vector<Ref<Color>>& colors, const std::vector<float>& locations,
                            Point start, Point end);
    // The image scaled into `rect`; a stretchable image keeps its caps and stretches the middle.
    void drawImage(const Image* image, Rect rect, float alpha = 1);
    // Text in the fill colour (see Text.h for the line-breaking rules).
    Size drawText(std::string_view text, Rect rect, const Font* font,
                  LineBreakMode mode = static_cast<LineBreakMode>(0),       // word wrap
                  TextAlignment alignment = static_cast<TextAlignment>(0)); // left
    Size drawTextAtPoint(std::string_view text, Point point, const Font* font);
    // A laid-out text's lines from the top of `rect` (see TextLayout::draw).
    void drawTextLayout(const TextLayout& layout, Rect rect, TextAlignment alignment);
    // Glyphs of `font`'s face (glyph indices, as TextLayout's lines hold them), each with its baseline
    // origin at its position, in the fill colour.
    void showGlyphsAtPositions(const uint32_t* glyphs, const Point* positions, size_t count,
                               const Font* font);

    // ---- path objects, tangent arcs, the even-odd rule and gradient objects (GraphicsContextPaths.cpp)
    bool hasCurrentPoint() const;
    // (0, 0) when there is none.
    Point currentPoint() const;
    // The tangent arc of GraphicsPath.h, with its degenerate cases, on the current path.
    void addArcToPoint(float x1, float y1, float x2, float y2, float radius);
    // Adds `path`'s elements, in the current user space, to the current path.
    void addPath(const GraphicsPath* path);
    // The current path in user space (arcs come back as curves); the caller owns it.
    Ref<GraphicsPath> copyPath() const;
    // Fill and clip by the even-odd rule: a region inside an even number of outlines is outside. Each
    // consumes the current path.
    void eoFillPath();
    void eoClip();
    // Over the current clip; `options` is a set of GradientDrawingOptions (without them nothing is drawn
    // past the first and last stop). A zero-length axis draws nothing.
    void drawLinearGradient(const Gradient* gradient, Point start, Point end, unsigned options);
    void drawRadialGradient(const Gradient* gradient, Point startCenter, float startRadius, Point endCenter,
                            float endRadius, unsigned options);

    // ---- effects (GraphicsContextEffects.cpp): shadows, transparency layers, blend modes, clips to a
    // mask or to a stroke, text with the platform's options. All are kept by save and restore.

    // Everything drawn afterwards casts a shadow: its alpha blurred by three box passes (sigma = blur / 2)
    // in `color`, moved by `offset`. The offset is in the platform's convention, width to the right and
    // height up, so a negative height falls below. Offset and blur are lengths in user units when set: the
    // CTM's scale applies to them, its flips and rotation do not. A null or clear colour turns it off.
    void setShadow(Size offset, float blur, const Color* color);
    // Drawing between begin and end goes into a layer that is composited as one picture at the end, with
    // the shadow, alpha, blend mode and mask clip in force at the begin (inside, those start afresh). An end
    // without a begin does nothing.
    void beginTransparencyLayer();
    void endTransparencyLayer();
    // The platform's blend-mode numbers: 0 normal, 1 multiply ... 16 clear, 17 copy, 18 source in,
    // 19 source out, 20 source atop, 21 destination over ... 25 xor, 26 plus darker, 27 plus lighter. A mode
    // that has no compositing operator here draws normally and is logged once per process.
    void setBlendMode(int mode);
    static void forgetLoggedBlendModes(); // for tests
    // Intersects the clip with `mask` drawn upright into `rect`: its alpha where it has alpha, else its
    // grey level. A null mask leaves the clip alone.
    void clipToMask(Rect rect, const Image* mask);
    // Intersects the clip with what stroking the current path at the current line width would cover, and
    // consumes the path.
    void clipToStrokedPath();
    // One line at `point` (the top left of its box) cut to `width`, shrinking down to `minFontSize` first;
    // the size used goes to `actualFontSize` when given.
    Size drawTextAtPoint(std::string_view text, Point point, float width, const Font* font, float minFontSize,
                         float* actualFontSize, LineBreakMode mode, BaselineAdjustment adjustment);

    // The backend's context underneath, for the platform's own drawing code; borrowed.
    NativeContext* nativeContext() const { return native_; }

private:
    void applySource(const float* rgba);
    void drawImageOn(NativeContext* target, const Image* image, Rect rect, float alpha) const;

    // Effects state (GraphicsContextEffects.cpp).
    struct Shadow {
        float dx = 0, dy = 0, blur = 0; // device pixels, y down
        float rgba[4] = {0, 0, 0, 0};
        bool on() const { return rgba[3] > 0; }
    };
    struct MaskClip; // coverage in device pixels
    struct Effects {
        Shadow shadow;
        std::shared_ptr<const MaskClip> mask;
    };
    struct Layer {
        Effects effects;
        float alpha;
        int blendOperator;
    };
    // Runs `draw` on the backend's context, or on one over a scratch surface that is then shadowed and masked
    // before it is composited. `consumesPath` says that `draw` uses up the current path.
    void render(const std::function<void(NativeContext*)>& draw, bool consumesPath);
    void saveEffects();
    void restoreEffects();
    void intersectMask(const std::function<void(NativeContext*)>& drawCoverage);
    Effects effects_;
    std::vector<Effects> savedEffects_;
    std::vector<Layer> layers_;

    NativeContext* native_;
    float fill_[4] = {0, 0, 0, 1};
    float stroke_[4] = {0, 0, 0, 1};
    float alpha_ = 1;
    std::vector<float> savedAlpha_;
};

// Pushes a context for a scope.
class GraphicsContextScope {
public:
    explicit GraphicsContextScope(GraphicsContext* context) { GraphicsContext::push(context); }
    ~GraphicsContextScope() { GraphicsContext::pop(); }
    GraphicsContextScope(const GraphicsContextScope&) = delete;
    GraphicsContextScope& operator=(const GraphicsContextScope&) = delete;
};

// Drawing into a new image of `size` points at `scale` pixels per point, transparent to begin with: the
// image's context is current between begin and end. `imageFromCurrentImageContext` answers what was drawn
// so far (null outside an image context). Contexts nest.
void beginImageContext(Size size, bool opaque = false, float scale = 1);
Ref<Image> imageFromCurrentImageContext();
void endImageContext();

} // namespace platform
