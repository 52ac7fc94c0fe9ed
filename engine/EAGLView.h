// The view that carries the engine's GL surface. Its layer is a GL drawable whose size follows the view's
// bounds and content scale; the renderer's colour buffer takes its storage from it. Laying the view out
// (after a change of size or content scale) resizes the buffers and has the director draw at once at the
// new size. Touches go to the touch delegate unchanged, or nowhere when none is set.
//
// Units: frames and bounds in points; `surfaceSize` in pixels once the view was laid out (before that, the
// frame's size). Main thread only.
#pragma once

#include <string>

#include "engine/EAGLTouchDelegate.h"
#include "engine/ES1Renderer.h"
#include "engine/ccTypes.h"
#include "platform/gl/GLDrawable.h"
#include "platform/ui/View.h"

// Colour formats of the drawable.
inline constexpr const char* kEAGLColorFormatRGB565 = "RGB565";
inline constexpr const char* kEAGLColorFormatRGBA8 = "RGBA8";

class EAGLView : public platform::View {
public:
    // Null when the GL surface cannot be set up.
    static platform::Ref<EAGLView> viewWithFrame(CGRect frame);
    static platform::Ref<EAGLView> viewWithFrame(CGRect frame, const std::string& pixelFormat);
    static platform::Ref<EAGLView> viewWithFrame(CGRect frame, const std::string& pixelFormat,
                                                 GLenum depthFormat, bool preserveBackbuffer);

    EAGLView() = default;
    // RGB565, no depth buffer, no retained backing.
    bool initWithFrame(CGRect frame) override;
    bool initWithFrame(CGRect frame, const std::string& pixelFormat);
    // `depthFormat`: 0, GL_DEPTH_COMPONENT16_OES or GL_DEPTH_COMPONENT24_OES. An unknown colour format
    // gives the drawable's default (RGBA8). False when the renderer cannot be made.
    bool initWithFrame(CGRect frame, const std::string& pixelFormat, GLenum depthFormat,
                       bool preserveBackbuffer);

    ES1Renderer* renderer() const { return renderer_.get(); }
    // The renderer's context.
    platform::GLContext* context() const { return context_; }
    platform::GLDrawable* layer() const { return layer_.get(); }
    const std::string& pixelFormat() const { return pixelformat_; }
    GLenum depthFormat() const { return depthFormat_; }
    CGSize surfaceSize() const { return size_; }
    bool isDiscardFramebufferSupported() const { return discardFramebufferSupported_; }

    // Not owned.
    EAGLTouchDelegate* touchDelegate() const { return touchDelegate_.get(); }
    void setTouchDelegate(EAGLTouchDelegate* delegate) { touchDelegate_ = delegate; }

    void setContentScaleFactor(float scale) override;
    // Resizes the buffers to the layer, then the director (when it draws into this view) recomputes its
    // sizes and projection and draws a frame.
    void layoutSubviews() override;
    // Presents the colour buffer, dropping the depth contents first where the driver allows.
    void swapBuffers();

    void touchesBegan(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesMoved(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesEnded(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesCancelled(const platform::TouchSet& touches, platform::Event* event) override;

    // From view points to surface pixels.
    CGPoint convertPointFromViewToSurface(CGPoint point) const;
    CGRect convertRectFromViewToSurface(CGRect rect) const;

private:
    bool setupSurface();
    // The layer follows the view's bounds and content scale.
    void syncLayer();

    platform::Ref<ES1Renderer> renderer_;
    platform::GLContext* context_ = nullptr; // the renderer's
    platform::Ref<platform::GLDrawable> layer_ = platform::GLDrawable::make();
    std::string pixelformat_ = kEAGLColorFormatRGB565;
    GLenum depthFormat_ = 0;
    bool preserveBackbuffer_ = false;
    CGSize size_{};
    bool discardFramebufferSupported_ = false;
    platform::Weak<EAGLTouchDelegate> touchDelegate_;
};
