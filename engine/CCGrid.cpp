/*
 * Implements the grab-and-redraw cycle of a node's grid. CCGrabber owns a framebuffer object that
 * redirects drawing into a texture, and CCGridBase builds the texture and grabber and drives
 * beforeDraw and afterDraw. The meshes CCGrid3D and CCTiledGrid3D supply the vertices, texture
 * coordinates and 16-bit indices that blit draws. initWithSize must run first: it checks the size
 * through the subclass's fitsIndices, attaches the texture once to prove the framebuffer complete,
 * then calls the virtual calculateVertexPoints. Each frame, beforeDraw binds the grabber's
 * framebuffer, and afterDraw restores the previous one, sets the 3D projection and draws the
 * texture through the mesh.
 */
#include "engine/CCGrid.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/CCCamera.h"
#include "engine/CCDirector.h"
#include "engine/CCNode.h"
#include "engine/CCTexture2D.h"
#include "engine/Support/ccGLMatrix.h"
#include "engine/Support/ccUtils.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Strings.h"
#include "platform/gl/GLU.h"

using platform::Ref;

namespace {

constexpr const char* kFrameGrabberException = "Frame Grabber";
constexpr const char* kFrameGrabberReason = "Could not attach texture to framebuffer";

// The indices are unsigned 16-bit.
constexpr int64_t kMaxIndexedVertices = 65536;

[[noreturn]] void raiseAbstract() {
    throw platform::Exception(kCCGridBaseException, kCCAbstractReason);
}

} // namespace

// ---- CCGrabber

CCGrabber::CCGrabber() {
    // There is one framebuffer per grabber, made here and released by the destructor.
    glGenFramebuffersOES(1, &fbo_);
}

CCGrabber::~CCGrabber() {
    // The zero check skips the delete when no framebuffer name was produced.
    if (fbo_) glDeleteFramebuffersOES(1, &fbo_);
}

void CCGrabber::grab(CCTexture2D* texture) {
    // The binding saved here is the one restored just below, whether or not the attachment
    // succeeds.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &oldFBO_);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fbo_);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture->name(),
                              0);
    GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    // Rebound before raising, so a failed grab leaves the screen's framebuffer in place.
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(oldFBO_));
    if (status != GL_FRAMEBUFFER_COMPLETE_OES)
        throw platform::Exception(kFrameGrabberException, kFrameGrabberReason);
}

void CCGrabber::beforeRender(CCTexture2D*) {
    // oldFBO_ is the hand-off to afterRender, so the two must be called in pairs and in this
    // order. A second beforeRender before afterRender would overwrite the saved binding with the
    // grabber's own.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &oldFBO_);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fbo_);
    glClearColor(0, 0, 0, 0);
    // Clearing both buffers each frame keeps the previous frame's picture out of the parts the
    // subtree leaves undrawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCGrabber::afterRender(CCTexture2D*) {
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(oldFBO_));
}

// ---- CCGridBase

CCGridBase::~CCGridBase() {
    // An inactive grid has already given the projection back.
    if (active_) CCGridBase::setActive(false);
}

bool CCGridBase::initWithSize(ccGridSize gridSize) {
    PLATFORM_ASSERT(fitsIndices(gridSize), "Invalid grid size %dx%d", gridSize.x, gridSize.y);
    CCDirector* director = CCDirector::sharedDirector();
    CGSize winSize = director->winSize();
    // Sides round up to powers of two: a 480 × 320 window gives a 512 × 512 texture, whose content
    // size stays 480 × 320.
    uint32_t width = ccNextPOT(static_cast<uint32_t>(winSize.width));
    uint32_t height = ccNextPOT(static_cast<uint32_t>(winSize.height));

    EAGLView* view = director->openGLView();
    CCPixelFormat format =
        view && view->pixelFormat() == kEAGLColorFormatRGB565 ? CCPixelFormatRGB565 : CCPixelFormatRGBA8888;
    // A zero side means the window has no size to draw into, so the grid is refused before any
    // allocation.
    if (!width || !height) {
        CCLOG("CCGrid: the window has no size to draw into");
        return false;
    }
    // Zeroes for every stored texel, whatever the format.
    std::unique_ptr<void, decltype(&std::free)> data(std::calloc(static_cast<size_t>(width) * height, 4),
                                                     &std::free);
    if (!data) {
        CCLOG("CCGrid: not enough memory for a %ux%u texture", width, height);
        return false;
    }
    auto texture = platform::make<CCTexture2D>();
    // The texture is given the window size as its content, so the meshes later map only that part
    // of the larger stored picture.
    if (!texture->initWithData(data.get(), format, width, height, winSize)) {
        CCLOG("CCGrid: error creating the grid's texture");
        return false;
    }
    // The buffer is released here, before the second initialiser runs; on the early returns above,
    // the unique_ptr releases it instead.
    data.reset();
    // Passes false for flipped, so v is measured from the bottom of the stored picture.
    return initWithSize(gridSize, texture.get(), false);
}

bool CCGridBase::initWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped) {
    PLATFORM_ASSERT(fitsIndices(gridSize), "Invalid grid size %dx%d", gridSize.x, gridSize.y);
    if (!texture) {
        CCLOG("CCGrid: no texture to draw into");
        return false;
    }
    active_ = false;
    reuseGrid_ = 0;
    gridSize_ = gridSize;
    texture_.reset(texture);
    isTextureFlipped_ = flipped;
    CGSize content = texture->contentSize();
    // Cell size in content units: 480 × 320 content on a 15 × 10 grid gives steps of 32 × 32.
    step_ = CGPoint{content.width / gridSize.x, content.height / gridSize.y};
    auto grabber = platform::make<CCGrabber>();
    // The only attachment happens here; each frame's beforeRender binds the framebuffer and relies
    // on this texture still being attached.
    try {
        grabber->grab(texture);
    } catch (const platform::Exception& e) {
        CCLOG("CCGrid: %s", e.reason().c_str());
        return false;
    }
    // grabber_ is assigned only after a successful grab, so a failed initialisation leaves any
    // earlier grabber in place.
    grabber_ = grabber;
    // Virtual dispatch reaches the mesh subclass here; on a bare CCGridBase the call raises.
    calculateVertexPoints();
    return true;
}

bool CCGridBase::fitsIndices(ccGridSize gridSize) const {
    // The base only bounds the size from below; the subclasses add their 16-bit index limits.
    return gridSize.x >= 1 && gridSize.y >= 1;
}

void CCGridBase::setActive(bool active) {
    active_ = active;
    if (!active) {
        // Never makes a director: a grid released at shutdown has nothing to give the projection back to.
        CCDirector* director = CCDirector::currentDirector();
        // Reapplying the director's projection replaces the 2D and 3D projections the grid set
        // during its frames.
        if (director && director->openGLView()) director->setProjection(director->projection());
    }
}

void CCGridBase::setTexture(CCTexture2D* texture) {
    texture_.reset(texture);
}

void CCGridBase::setGrabber(CCGrabber* grabber) {
    grabber_.reset(grabber);
}

void CCGridBase::setIsTextureFlipped(bool flipped) {
    // An unchanged value returns early, because a rebuild would also reset the vertices and
    // discard any deformation.
    if (isTextureFlipped_ == flipped) return;
    isTextureFlipped_ = flipped;
    calculateVertexPoints();
}

std::string CCGridBase::description() const {
    return platform::format("<%s = %08llX | Dimensions = %ix%i>", std::string(className()).c_str(),
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)), gridSize_.x,
                            gridSize_.y);
}

void CCGridBase::blit() {
    raiseAbstract();
}

void CCGridBase::reuse() {
    raiseAbstract();
}

void CCGridBase::calculateVertexPoints() {
    raiseAbstract();
}

void CCGridBase::textureMetrics(float& width, float& height, float& contentHeight) const {
    // These are stored sides, not content size. Texture coordinates divide by them, so 480 content
    // pixels in a 512-wide texture reach u = 0.9375.
    width = static_cast<float>(texture_->pixelsWide());
    height = static_cast<float>(texture_->pixelsHigh());
    contentHeight = texture_->contentSize().height;
}

// ---- Drawing

void CCGridBase::beforeDraw() {
    // The viewport and projection are set first, so they apply to the grabber's framebuffer that
    // the subtree draws into next.
    set2DProjection();
    grabber_->beforeRender(texture_.get());
}

void CCGridBase::afterDraw(CCNode* target) {
    // The previous framebuffer must be bound again before blit, or the mesh would draw into its
    // own texture.
    grabber_->afterRender(texture_.get());
    set3DProjection();
    applyLandscape();
    CCCamera* camera = target->camera();
    // Only a camera that moved is applied. It is translated to the target's anchor and back, so it
    // acts about that point rather than the node's origin.
    if (camera->dirty()) {
        CGPoint offset = target->anchorPointInPixels();
        ccglTranslate(offset.x, offset.y, 0);
        camera->locate();
        ccglTranslate(-offset.x, -offset.y, 0);
    }
    // blit draws with whatever texture is bound, so the grid's own texture is bound here.
    glBindTexture(GL_TEXTURE_2D, texture_->name());
    blit();
}

void CCGridBase::set2DProjection() {
    CGSize winSize = CCDirector::sharedDirector()->winSize();
    glLoadIdentity();
    // The viewport and the orthographic box both span the window, so one unit is one window pixel,
    // with z from −1024 to 1024.
    glViewport(0, 0, static_cast<GLsizei>(winSize.width), static_cast<GLsizei>(winSize.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, winSize.width, 0, winSize.height, -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
}

void CCGridBase::set3DProjection() {
    CCDirector* director = CCDirector::sharedDirector();
    CGSize size = director->displaySize();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // This is a 60° vertical field over the display's aspect, with near and far planes at 0.5 and
    // 1500.
    gluPerspective(60, size.width / size.height, 0.5f, 1500.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The eye sits above the display's centre at the director's z-eye distance, looking straight
    // down at z = 0 with y up.
    gluLookAt(size.width / 2, size.height / 2, director->getZEye(), size.width / 2, size.height / 2, 0, 0, 1,
              0);
}

void CCGridBase::applyLandscape() {
    CCDirector::sharedDirector()->applyOrientation();
}

namespace {

// The mesh draw shared by both grids: positions and texture coordinates only, the picture untinted.
void drawMesh(const void* vertices, const float* texCoordinates, const GLushort* indices, size_t count) {
    glDisableClientState(GL_COLOR_ARRAY);
    // Without the colour array the current colour tints the picture, and whatever drew last may have left
    // its own colour there.
    glColor4f(1, 1, 1, 1);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoordinates);
    // count is the index count: six per cell, which makes two triangles.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, indices);
    glEnableClientState(GL_COLOR_ARRAY);
}

} // namespace

// ---- CCGrid3D

Ref<CCGrid3D> CCGrid3D::gridWithSize(ccGridSize gridSize) {
    return gridOf<CCGrid3D>(gridSize);
}

Ref<CCGrid3D> CCGrid3D::gridWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped) {
    return gridOf<CCGrid3D>(gridSize, texture, flipped);
}

bool CCGrid3D::isValidSize(ccGridSize gridSize) {
    // The product is widened to 64 bits so it cannot overflow int. 255 × 255 gives 256 · 256 =
    // 65536 points and passes; 256 × 255 gives 65792 and fails.
    return gridSize.x >= 1 && gridSize.y >= 1 &&
           (int64_t{gridSize.x} + 1) * (int64_t{gridSize.y} + 1) <= kMaxIndexedVertices;
}

size_t CCGrid3D::indexOf(ccGridSize pos) const {
    PLATFORM_ASSERT(pos.x >= 0 && pos.x <= gridSize_.x && pos.y >= 0 && pos.y <= gridSize_.y,
                    "Grid point (%d, %d) outside the grid", pos.x, pos.y);
    // Points are stored column by column, with y+1 points per column: on a 10 × 10 grid, point (2,
    // 3) is 2 · 11 + 3 = 25.
    return static_cast<size_t>(pos.x) * (gridSize_.y + 1) + pos.y;
}

ccVertex3F CCGrid3D::vertex(ccGridSize pos) const {
    return vertices_[indexOf(pos)];
}

ccVertex3F CCGrid3D::originalVertex(ccGridSize pos) const {
    return originalVertices_[indexOf(pos)];
}

void CCGrid3D::setVertex(ccGridSize pos, ccVertex3F vertex) {
    vertices_[indexOf(pos)] = vertex;
}

void CCGrid3D::blit() {
    drawMesh(vertices_.data(), texCoordinates_.data(), indices_.data(), indices_.size());
}

void CCGrid3D::reuse() {
    if (reuseGrid_ > 0) {
        // Copying the current vertices into the originals makes the next effect deform the already
        // deformed mesh; reuseGrid_ limits how many times that happens.
        originalVertices_ = vertices_;
        --reuseGrid_;
    }
}

void CCGrid3D::calculateVertexPoints() {
    float width, height, contentHeight;
    textureMetrics(width, height, contentHeight);
    const int gx = gridSize_.x, gy = gridSize_.y;
    const size_t points = static_cast<size_t>(gx + 1) * (gy + 1);
    // The arrays are sized afresh on each call: (x+1)(y+1) points with two texture coordinates
    // each, and six indices per cell.
    texCoordinates_.assign(points * 2, 0);
    vertices_.assign(points, ccVertex3F{});
    indices_.assign(static_cast<size_t>(gx) * gy * 6, 0);

    for (int i = 0; i < gx; ++i) {
        for (int j = 0; j < gy; ++j) {
            float x1 = i * step_.x, x2 = x1 + step_.x;
            float y1 = j * step_.y, y2 = y1 + step_.y;
            // a, b, c and d are the cell's corners, counter-clockwise from bottom left, given as
            // indices into the shared point array.
            GLushort a = static_cast<GLushort>(i * (gy + 1) + j);
            GLushort b = static_cast<GLushort>((i + 1) * (gy + 1) + j);
            GLushort c = static_cast<GLushort>((i + 1) * (gy + 1) + (j + 1));
            GLushort d = static_cast<GLushort>(i * (gy + 1) + (j + 1));

            // Index slots go row by row (j-major), unlike the column-major vertex array; only the
            // set of triangles matters to the draw.
            GLushort* cell = &indices_[(static_cast<size_t>(j) * gx + i) * 6];
            // Two triangles per cell, a-b-d and b-c-d, share the diagonal b-d.
            const GLushort six[6] = {a, b, d, b, c, d};
            std::copy(six, six + 6, cell);

            const GLushort corners[4] = {a, b, c, d};
            const ccVertex3F points3[4] = {{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}};
            for (int k = 0; k < 4; ++k) {
                // A corner shared by neighbouring cells is written once per cell, and the last
                // write stands.
                vertices_[corners[k]] = points3[k];
                texCoordinates_[corners[k] * 2] = points3[k].x / width;
                texCoordinates_[corners[k] * 2 + 1] =
                    isTextureFlipped_ ? (contentHeight - points3[k].y) / height : points3[k].y / height;
            }
        }
    }
    // The originals start as the flat mesh, which discards any earlier deformation or reuse
    // snapshot.
    originalVertices_ = vertices_;
}

// ---- CCTiledGrid3D

Ref<CCTiledGrid3D> CCTiledGrid3D::gridWithSize(ccGridSize gridSize) {
    return gridOf<CCTiledGrid3D>(gridSize);
}

Ref<CCTiledGrid3D> CCTiledGrid3D::gridWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped) {
    return gridOf<CCTiledGrid3D>(gridSize, texture, flipped);
}

bool CCTiledGrid3D::isValidSize(ccGridSize gridSize) {
    // Each tile has four vertices, so 128 × 128 tiles give exactly 65536 vertices and pass.
    return gridSize.x >= 1 && gridSize.y >= 1 &&
           int64_t{gridSize.x} * int64_t{gridSize.y} * 4 <= kMaxIndexedVertices;
}

size_t CCTiledGrid3D::indexOf(ccGridSize pos) const {
    PLATFORM_ASSERT(pos.x >= 0 && pos.x < gridSize_.x && pos.y >= 0 && pos.y < gridSize_.y,
                    "Grid tile (%d, %d) outside the grid", pos.x, pos.y);
    // Tiles are stored column by column: on a grid 10 cells high, tile (2, 3) is 2 · 10 + 3 = 23.
    return static_cast<size_t>(pos.x) * gridSize_.y + pos.y;
}

ccQuad3 CCTiledGrid3D::tile(ccGridSize pos) const {
    return vertices_[indexOf(pos)];
}

ccQuad3 CCTiledGrid3D::originalTile(ccGridSize pos) const {
    return originalVertices_[indexOf(pos)];
}

void CCTiledGrid3D::setTile(ccGridSize pos, const ccQuad3& coords) {
    vertices_[indexOf(pos)] = coords;
}

void CCTiledGrid3D::blit() {
    drawMesh(vertices_.data(), texCoordinates_.data(), indices_.data(), indices_.size());
}

void CCTiledGrid3D::reuse() {
    if (reuseGrid_ > 0) {
        originalVertices_ = vertices_;
        --reuseGrid_;
    }
}

void CCTiledGrid3D::calculateVertexPoints() {
    float width, height, contentHeight;
    textureMetrics(width, height, contentHeight);
    const int gx = gridSize_.x, gy = gridSize_.y;
    const size_t tiles = static_cast<size_t>(gx) * gy;
    texCoordinates_.assign(tiles * 8, 0);
    vertices_.assign(tiles, ccQuad3{});
    indices_.assign(tiles * 6, 0);

    size_t n = 0;
    for (int i = 0; i < gx; ++i) {
        // n advances with the inner loop, so n = i · y + j, the same element that indexOf gives.
        for (int j = 0; j < gy; ++j, ++n) {
            float x1 = i * step_.x, x2 = x1 + step_.x;
            float y1 = j * step_.y, y2 = y1 + step_.y;
            // Each tile gets its own four corners, so moving one tile's corner leaves its
            // neighbours intact.
            vertices_[n] = ccQuad3{{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}};

            float ty1 = isTextureFlipped_ ? contentHeight - y1 : y1;
            float ty2 = isTextureFlipped_ ? contentHeight - y2 : y2;
            const float uv[8] = {x1 / width, ty1 / height, x2 / width, ty1 / height,
                                 x1 / width, ty2 / height, x2 / width, ty2 / height};
            std::copy(uv, uv + 8, &texCoordinates_[n * 8]);

            // The tile's four vertices start at n · 4; the size limit keeps this at 65532 or
            // below, inside GLushort.
            const GLushort first = static_cast<GLushort>(n * 4);
            // The triangles bl-br-tl and br-tl-tr cover the quad.
            const GLushort six[6] = {first,
                                     static_cast<GLushort>(first + 1),
                                     static_cast<GLushort>(first + 2),
                                     static_cast<GLushort>(first + 1),
                                     static_cast<GLushort>(first + 2),
                                     static_cast<GLushort>(first + 3)};
            std::copy(six, six + 6, &indices_[n * 6]);
        }
    }
    originalVertices_ = vertices_;
}
