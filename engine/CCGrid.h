// The grid a node may carry to draw itself through an off-screen texture and a deformed mesh.
//
// While a node's grid is active, the node's visit sends beforeDraw (from then on everything the node and
// its subtree draw goes into the grid's texture, the size of the window) and, after the subtree, afterDraw,
// which draws the texture back through the grid's mesh in the 3D projection. Grid actions move the mesh's
// vertices over time; a node without a grid, or with an inactive one, never calls it.
//
// Two meshes: CCGrid3D shares one vertex between the neighbouring cells of each grid point, so the picture
// bends; CCTiledGrid3D gives each cell four corners of its own, so cells move apart.
//
// Sizes: a grid has at least 1 × 1 cells and no more than its 16-bit indices address: (x+1)·(y+1) ≤
// 65536 points for CCGrid3D, x·y ≤ 16384 cells for CCTiledGrid3D; other sizes fail an assertion.
// Units: vertices and steps in window pixels; texture coordinates in 0...1 of the stored texture.
// Ownership: a grid owns its texture, its grabber and its arrays; the accessors hand out values.
// Errors: a grid that cannot be made (no texture, or a framebuffer that will not take the texture) makes
// the initialiser log one line and answer false, and the factories answer null.
// Main thread only, with the director's GL context current: every operation issues GL calls.
#pragma once

#include <string>
#include <vector>

#include "engine/CCTexture2D.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/gl/GLES.h"

class CCNode;

// A grid point or tile with its z: the corners of one cell of a tiled grid.
struct ccQuad3 {
    ccVertex3F bl, br, tl, tr;
};
static_assert(sizeof(ccQuad3) == 48);

inline constexpr const char* kCCGridBaseException = "GridBase";
inline constexpr const char* kCCAbstractReason = "Abstract class needs implementation";

// Renders into a texture through a framebuffer object of its own.
class CCGrabber : public platform::Object {
public:
    CCGrabber();
    ~CCGrabber() override;
    CCGrabber(const CCGrabber&) = delete;
    CCGrabber& operator=(const CCGrabber&) = delete;

    // Attaches the texture as the framebuffer's colour. Raises "Frame Grabber" / "Could not attach texture
    // to framebuffer" when the framebuffer is then incomplete; the previous binding is back either way.
    void grab(CCTexture2D* texture);
    // Binds the framebuffer (remembering the one bound before) and clears it to transparent black.
    void beforeRender(CCTexture2D* texture);
    // Binds the framebuffer that was bound before beforeRender.
    void afterRender(CCTexture2D* texture);

    GLuint fbo() const { return fbo_; }

private:
    GLuint fbo_ = 0;
    GLint oldFBO_ = 0;
};

class CCGridBase : public platform::Object {
public:
    CCGridBase() = default;
    // An active grid is switched off first (so the director's projection is back).
    ~CCGridBase() override;
    CCGridBase(const CCGridBase&) = delete;
    CCGridBase& operator=(const CCGridBase&) = delete;

    // A texture of the window's size (power-of-two sides, the window's size as content) in the format of
    // the GL view: RGB565 for an RGB565 view, RGBA8888 otherwise.
    bool initWithSize(ccGridSize gridSize);
    // Uses `texture`, whose picture is stored upside down when `flipped`.
    bool initWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped);

    // ---- The node hook.
    virtual bool active() const { return active_; }
    // Switching off reapplies the director's own projection (when a director with a view exists).
    virtual void setActive(bool active);
    // Sets the 2D projection and starts drawing into the texture.
    virtual void beforeDraw();
    // Back to the screen's framebuffer; draws the texture through the mesh in the 3D projection, turned to
    // the device orientation and through the target's camera when that moved.
    virtual void afterDraw(CCNode* target);

    // ---- What a mesh provides; the base raises "GridBase" / "Abstract class needs implementation".
    // Draws the mesh with the texture bound.
    virtual void blit();
    // Takes the current vertices as the original ones when reuses are left, and counts one down.
    virtual void reuse();
    // Builds the vertices, texture coordinates and indices afresh.
    virtual void calculateVertexPoints();

    void set2DProjection();
    void set3DProjection();
    void applyLandscape();

    int reuseGrid() const { return reuseGrid_; }
    void setReuseGrid(int reuseGrid) { reuseGrid_ = reuseGrid; }
    ccGridSize gridSize() const { return gridSize_; }
    CCTexture2D* texture() const { return texture_.get(); }
    void setTexture(CCTexture2D* texture);
    // Width and height of one cell.
    CGPoint step() const { return step_; }
    void setStep(CGPoint step) { step_ = step; }
    CCGrabber* grabber() const { return grabber_.get(); }
    void setGrabber(CCGrabber* grabber);
    bool isTextureFlipped() const { return isTextureFlipped_; }
    // A change rebuilds the mesh.
    void setIsTextureFlipped(bool flipped);

    std::string description() const;

protected:
    template <class T> static platform::Ref<T> gridOf(ccGridSize gridSize) {
        auto grid = platform::make<T>();
        return grid->initWithSize(gridSize) ? grid : nullptr;
    }
    template <class T>
    static platform::Ref<T> gridOf(ccGridSize gridSize, CCTexture2D* texture, bool flipped) {
        auto grid = platform::make<T>();
        return grid->initWithSize(gridSize, texture, flipped) ? grid : nullptr;
    }
    // Whether a grid of this kind can have that many cells; the base only asks for 1 × 1.
    virtual bool fitsIndices(ccGridSize gridSize) const;
    // Stored (power-of-two) texture sides and content height, as the meshes use them.
    void textureMetrics(float& width, float& height, float& contentHeight) const;

    bool active_ = false;
    int reuseGrid_ = 0;
    ccGridSize gridSize_{};
    platform::Ref<CCTexture2D> texture_;
    CGPoint step_{};
    platform::Ref<CCGrabber> grabber_;
    bool isTextureFlipped_ = false;
};

// One vertex per grid point. The vertex of point (i, j), 0 ≤ i ≤ x, 0 ≤ j ≤ y, is element i·(y+1) + j.
class CCGrid3D : public CCGridBase {
public:
    static platform::Ref<CCGrid3D> gridWithSize(ccGridSize gridSize);
    static platform::Ref<CCGrid3D> gridWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped);
    // At least 1 × 1 and (x+1)·(y+1) ≤ 65536.
    static bool isValidSize(ccGridSize gridSize);

    // Points outside 0...x, 0...y fail an assertion.
    ccVertex3F vertex(ccGridSize pos) const;
    ccVertex3F originalVertex(ccGridSize pos) const;
    void setVertex(ccGridSize pos, ccVertex3F vertex);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    // (u, v) pairs, one per vertex.
    const std::vector<float>& texCoordinates() const { return texCoordinates_; }
    const std::vector<ccVertex3F>& vertices() const { return vertices_; }
    const std::vector<ccVertex3F>& originalVertices() const { return originalVertices_; }
    const std::vector<GLushort>& indices() const { return indices_; }

protected:
    bool fitsIndices(ccGridSize gridSize) const override { return isValidSize(gridSize); }

private:
    size_t indexOf(ccGridSize pos) const;

    std::vector<float> texCoordinates_;
    std::vector<ccVertex3F> vertices_;
    std::vector<ccVertex3F> originalVertices_;
    std::vector<GLushort> indices_;
};

// Four corners per cell. The tile of cell (i, j), 0 ≤ i < x, 0 ≤ j < y, is element i·y + j.
class CCTiledGrid3D : public CCGridBase {
public:
    static platform::Ref<CCTiledGrid3D> gridWithSize(ccGridSize gridSize);
    static platform::Ref<CCTiledGrid3D> gridWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped);
    // At least 1 × 1 and x·y ≤ 16384.
    static bool isValidSize(ccGridSize gridSize);

    // Cells outside 0...x−1, 0...y−1 fail an assertion.
    ccQuad3 tile(ccGridSize pos) const;
    ccQuad3 originalTile(ccGridSize pos) const;
    void setTile(ccGridSize pos, const ccQuad3& coords);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    // Four (u, v) pairs per tile, in the corner order bl, br, tl, tr.
    const std::vector<float>& texCoordinates() const { return texCoordinates_; }
    const std::vector<ccQuad3>& vertices() const { return vertices_; }
    const std::vector<ccQuad3>& originalVertices() const { return originalVertices_; }
    const std::vector<GLushort>& indices() const { return indices_; }

protected:
    bool fitsIndices(ccGridSize gridSize) const override { return isValidSize(gridSize); }

private:
    size_t indexOf(ccGridSize pos) const;

    std::vector<float> texCoordinates_;
    std::vector<ccQuad3> vertices_;
    std::vector<ccQuad3> originalVertices_;
    std::vector<GLushort> indices_;
};
