/*
 * Builds and drives the GL-backed view. The factories hand a view back only when initWithFrame
 * succeeds, and initWithFrame stores the surface options before setupSurface configures the layer,
 * creates the ES1Renderer and ties the colour buffer's storage to the layer. layoutSubviews and
 * swapBuffers work through that renderer, so both do nothing while it is unset. size_ starts as
 * the frame's point size and becomes the renderer's pixel size at each layout; the coordinate
 * conversions scale by it. Touch phases go on to the delegate.
 */
#include "engine/EAGLView.h"

#include "engine/CCConfiguration.h"
#include "engine/CCDirector.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

Ref<EAGLView> EAGLView::viewWithFrame(CGRect frame) {
    Ref<EAGLView> view = platform::make<EAGLView>();
    return view->initWithFrame(frame) ? view : nullptr;
}

Ref<EAGLView> EAGLView::viewWithFrame(CGRect frame, const std::string& pixelFormat) {
    Ref<EAGLView> view = platform::make<EAGLView>();
    return view->initWithFrame(frame, pixelFormat) ? view : nullptr;
}

Ref<EAGLView> EAGLView::viewWithFrame(CGRect frame, const std::string& pixelFormat, GLenum depthFormat,
                                      bool preserveBackbuffer) {
    Ref<EAGLView> view = platform::make<EAGLView>();
    return view->initWithFrame(frame, pixelFormat, depthFormat, preserveBackbuffer) ? view : nullptr;
}

bool EAGLView::initWithFrame(CGRect frame) {
    return initWithFrame(frame, kEAGLColorFormatRGB565, 0, false);
}

bool EAGLView::initWithFrame(CGRect frame, const std::string& pixelFormat) {
    return initWithFrame(frame, pixelFormat, 0, false);
}

bool EAGLView::initWithFrame(CGRect frame, const std::string& pixelFormat, GLenum depthFormat,
                             bool preserveBackbuffer) {
    // The fields are set before setupSurface because it reads the format, depth format and backing
    // flag from them; size_ holds points until the first layout replaces it.
    if (!View::initWithFrame(frame)) return false;
    pixelformat_ = pixelFormat;
    depthFormat_ = depthFormat;
    preserveBackbuffer_ = preserveBackbuffer;
    size_ = frame.size;
    return setupSurface();
}

void EAGLView::syncLayer() {
    layer_->setBounds(bounds().size);
    layer_->setContentsScale(contentScaleFactor());
}

bool EAGLView::setupSurface() {
    // The layer's format and retained-backing flag are set before the renderer is made, since the
    // colour buffer's storage is taken from the layer at the end of this method; any pixel format
    // other than the RGB565 string becomes RGBA8.
    layer_->setOpaque(true);
    layer_->setRetainedBacking(preserveBackbuffer_);
    layer_->setColorFormat(pixelformat_ == kEAGLColorFormatRGB565 ? platform::GLColorFormat::RGB565
                                                                  : platform::GLColorFormat::RGBA8);
    syncLayer();

    Ref<ES1Renderer> renderer = platform::make<ES1Renderer>();
    if (!renderer->initWithDepthFormat(depthFormat_)) return false;
    renderer_ = renderer;
    context_ = renderer_->context();
    // The renderer left its colour buffer bound.
    context_->renderbufferStorage(GL_RENDERBUFFER_OES, layer_.get());
    // Read once here; swapBuffers consults the cached flag each frame.
    discardFramebufferSupported_ = CCConfiguration::sharedConfiguration()->supportsDiscardFramebuffer();
    return true;
}

void EAGLView::setContentScaleFactor(float scale) {
    View::setContentScaleFactor(scale);
    layer_->setContentsScale(contentScaleFactor());
}

void EAGLView::layoutSubviews() {
    // Layout can come before the surface exists or after its setup failed; then there is nothing
    // to resize.
    if (!renderer_) return;
    syncLayer();
    renderer_->resizeFromLayer(layer_.get());
    // size_ now holds the renderer's pixel size rather than the frame's point size.
    size_ = renderer_->backingSize();
    // Draw at the new size at once, so no frame of the old size is shown stretched.
    CCDirector* director = CCDirector::currentDirector();
    // Only the director that draws into this view is told; a director drawing elsewhere keeps its
    // sizes.
    if (director && director->openGLView() == this) {
        director->recalculateProjectionAndEAGLViewSize();
        director->drawScene();
    }
}

void EAGLView::swapBuffers() {
    if (!renderer_) return;
    // Depth contents are not kept past the frame, so they are discarded before presenting when a
    // depth buffer exists and the driver supports it; with depthFormat_ 0 there is nothing to
    // discard.
    if (discardFramebufferSupported_ && depthFormat_) {
        const GLenum attachments[] = {GL_DEPTH_ATTACHMENT_OES};
        glDiscardFramebufferEXT(GL_FRAMEBUFFER_OES, 1, attachments);
    }
    // Presenting uses the renderbuffer bound to the target, so the colour buffer is bound
    // explicitly instead of relying on whatever was bound last.
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderer_->colorRenderbuffer());
    context_->presentRenderbuffer(GL_RENDERBUFFER_OES);
}

void EAGLView::touchesBegan(const platform::TouchSet& touches, platform::Event* event) {
    // When no delegate is available the phase is dropped.
    if (EAGLTouchDelegate* delegate = touchDelegate_.get()) delegate->touchesBegan(touches, event);
}

void EAGLView::touchesMoved(const platform::TouchSet& touches, platform::Event* event) {
    if (EAGLTouchDelegate* delegate = touchDelegate_.get()) delegate->touchesMoved(touches, event);
}

void EAGLView::touchesEnded(const platform::TouchSet& touches, platform::Event* event) {
    if (EAGLTouchDelegate* delegate = touchDelegate_.get()) delegate->touchesEnded(touches, event);
}

void EAGLView::touchesCancelled(const platform::TouchSet& touches, platform::Event* event) {
    if (EAGLTouchDelegate* delegate = touchDelegate_.get()) delegate->touchesCancelled(touches, event);
}

CGPoint EAGLView::convertPointFromViewToSurface(CGPoint point) const {
    CGRect b = bounds();
    // Scales the offset from the bounds origin by pixels per point; bounds (0,0,320,480), size_
    // 640x960 and point (160,240) give (320,480).
    return CGPoint{(point.x - b.origin.x) / b.size.width * size_.width,
                   (point.y - b.origin.y) / b.size.height * size_.height};
}

CGRect EAGLView::convertRectFromViewToSurface(CGRect rect) const {
    CGRect b = bounds();
    // The origin maps like a point, while the size only scales without the origin offset; in the
    // example above a 10x10 rect becomes 20x20.
    return CGRect{convertPointFromViewToSurface(rect.origin),
                  CGSize{rect.size.width * size_.width / b.size.width,
                         rect.size.height * size_.height / b.size.height}};
}
