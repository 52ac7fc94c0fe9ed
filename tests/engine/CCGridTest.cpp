/*
 * Tests the grids themselves: the vertex, index and texture-coordinate layout of `CCGrid3D` and
 * `CCTiledGrid3D`, the size and point limits, how grid creation fails, and the matrices the grids
 * set up. The helpers read the fixed-function GL matrices and viewport and project plane points to
 * window pixels by hand, so projections can be checked without drawing. The last test draws a node
 * through flat grids and compares pixels with the node drawn directly.
 */
#include "engine/CCGrid.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Assertions.h"

#include "engine/CCGridAction.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "tests/engine/GridTestSupport.h"

namespace cc_grid_test {

using namespace gridtest;

class CCGridTest : public GridTest {};

struct Projected {
    float x, y;
};

// Where the current matrices and viewport put the point (x, y, 0), in window pixels.
Projected project(float x, float y) {
    float p[16], m[16];
    GLint vp[4];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetIntegerv(GL_VIEWPORT, vp);
    const float in[4] = {x, y, 0, 1};
    float eye[4], clip[4];
    // GL matrices are column-major: row r of column c is at index 4·c + r. These two loops
    // therefore compute eye = M · in and then clip = P · eye.
    for (int r = 0; r < 4; ++r)
        eye[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
    for (int r = 0; r < 4; ++r)
        clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
    // After the perspective divide, −1 maps to the viewport's start and +1 to its start plus its
    // width or height.
    return Projected{vp[0] + (clip[0] / clip[3] + 1) / 2 * vp[2],
                     vp[1] + (clip[1] / clip[3] + 1) / 2 * vp[3]};
}

std::vector<float> matrix(GLenum which) {
    std::vector<float> m(16);
    glGetFloatv(which, m.data());
    return m;
}

void expectMatricesNear(const std::vector<float>& a, const std::vector<float>& b) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-4f * std::max(1.0f, std::fabs(b[i]))) << "element " << i;
}

// A 1 × 1 mesh shares its 4 corner points between two triangles. The tiled grid stores one entry
// for its single tile and has its own index order.
TEST_F(CCGridTest, OneCellGridsHaveTheirIndexPatterns) {
    auto grid = CCGrid3D::gridWithSize(ccg(1, 1));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->vertices().size(), 4u);
    EXPECT_EQ(grid->indices(), (std::vector<GLushort>{0, 2, 1, 2, 3, 1}));

    auto tiled = CCTiledGrid3D::gridWithSize(ccg(1, 1));
    ASSERT_TRUE(tiled);
    EXPECT_EQ(tiled->vertices().size(), 1u);
    EXPECT_EQ(tiled->indices(), (std::vector<GLushort>{0, 1, 2, 1, 2, 3}));
}

// The window fills 480/512 = 0.9375 of the texture's width and 320/512 = 0.625 of its height.
// Flipping swaps which edge gets v = 0.625.
TEST_F(CCGridTest, MeshesCoverTheWindowAndItsPartOfThePowerOfTwoTexture) {
    // A 480 × 320 window goes into a 512 × 512 texture.
    const struct {
        bool flipped;
        float topV, bottomV;
    } cases[] = {{false, 0.625f, 0}, {true, 0, 0.625f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flipped ? "flipped" : "upright");
        auto grid = CCGrid3D::gridWithSize(ccg(2, 2));
        ASSERT_TRUE(grid);
        grid->setIsTextureFlipped(c.flipped);
        CCTexture2D* texture = grid->texture();
        EXPECT_EQ(texture->pixelsWide(), 512u);
        EXPECT_EQ(texture->pixelsHigh(), 512u);
        EXPECT_EQ(texture->contentSize(), CGSizeMake(480, 320));
        EXPECT_EQ(grid->step(), ccp(240, 160));

        ccVertex3F top = grid->vertex(ccg(2, 2));
        EXPECT_EQ(top.x, 480);
        EXPECT_EQ(top.y, 320);
        // Point (2, 2) is entry 8 of the 3 × 3 points, and each entry has two texture coordinates.
        const size_t topRight = 2 * 3 + 2, bottomLeft = 0;
        EXPECT_FLOAT_EQ(grid->texCoordinates()[topRight * 2], 0.9375f);
        EXPECT_FLOAT_EQ(grid->texCoordinates()[topRight * 2 + 1], c.topV);
        EXPECT_FLOAT_EQ(grid->texCoordinates()[bottomLeft * 2 + 1], c.bottomV);

        auto tiled = CCTiledGrid3D::gridWithSize(ccg(2, 2), texture, c.flipped);
        ASSERT_TRUE(tiled);
        ccQuad3 last = tiled->tile(ccg(1, 1));
        EXPECT_EQ(last.tr.x, 480);
        EXPECT_EQ(last.tr.y, 320);
        EXPECT_EQ(last.bl.x, 240);
        // Corners bl, br, tl, tr: the top-right one is the fourth pair of the last tile.
        const float* uv = &tiled->texCoordinates()[3 * 8];
        EXPECT_FLOAT_EQ(uv[6], 0.9375f);
        EXPECT_FLOAT_EQ(uv[7], c.topV);
    }
}

// A mesh of w × h cells has (w + 1)(h + 1) points, so 255 × 255 gives exactly 65536, the most
// 16-bit indices can reach, and 256 × 255 gives more. A tiled grid uses 4 points per tile, so 128
// × 128 gives 65536 and 129 × 128 is too many. Zero, negative and very large sizes are refused as
// well, both by the grids and by the actions that would make them.
TEST_F(CCGridTest, SizesTheSixteenBitIndicesCannotAddressFailAnAssertion) {
    EXPECT_TRUE(CCGrid3D::isValidSize(ccg(255, 255))); // 65536 points
    EXPECT_TRUE(CCTiledGrid3D::isValidSize(ccg(128, 128)));
    const struct {
        ccGridSize size;
        bool tiled;
    } refused[] = {{{0, 1}, false}, {{1, 0}, false},    {{-2, -2}, false},         {{256, 255}, false},
                   {{0, 4}, true},  {{129, 128}, true}, {{1 << 20, 1 << 20}, true}};
    for (const auto& c : refused) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
        std::string expected =
            "Invalid grid size " + std::to_string(c.size.x) + "x" + std::to_string(c.size.y);
        if (c.tiled) {
            EXPECT_FALSE(CCTiledGrid3D::isValidSize(c.size));
            EXPECT_EQ(test::assertionMessage([&] { CCTiledGrid3D::gridWithSize(c.size); }), expected);
            EXPECT_EQ(test::assertionMessage([&] { CCTiledGrid3DAction::actionWithSize(c.size, 1); }),
                      expected);
        } else {
            EXPECT_FALSE(CCGrid3D::isValidSize(c.size));
            EXPECT_EQ(test::assertionMessage([&] { CCGrid3D::gridWithSize(c.size); }), expected);
            EXPECT_EQ(test::assertionMessage([&] { CCGrid3DAction::actionWithSize(c.size, 1); }), expected);
        }
    }
}

TEST_F(CCGridTest, PointsOutsideTheGridFailAnAssertion) {
    auto grid = CCGrid3D::gridWithSize(ccg(2, 1));
    auto tiled = CCTiledGrid3D::gridWithSize(ccg(2, 1));
    ASSERT_TRUE(grid && tiled);
    // Mesh points run from 0 to the size inclusive, so (2, 1) is valid on a 2 × 1 grid. Tiles run
    // to the size minus one, so tile (2, 0) is outside.
    EXPECT_EQ(test::assertionMessage([&] { grid->vertex(ccg(2, 1)); }), "");
    EXPECT_EQ(test::assertionMessage([&] { grid->vertex(ccg(3, 0)); }), "Grid point (3, 0) outside the grid");
    EXPECT_EQ(test::assertionMessage([&] { grid->setVertex(ccg(0, -1), {}); }),
              "Grid point (0, -1) outside the grid");
    EXPECT_EQ(test::assertionMessage([&] { tiled->tile(ccg(1, 0)); }), "");
    EXPECT_EQ(test::assertionMessage([&] { tiled->originalTile(ccg(2, 0)); }),
              "Grid tile (2, 0) outside the grid");
}

// Each failure answers null with its own log line instead of raising.
TEST_F(CCGridTest, AGridThatCannotBeMadeAnswersNullWithALogLine) {
    GLint before = -1, after = -2;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &before);
    {
        platform::LogCapture log;
        EXPECT_FALSE(CCGrid3D::gridWithSize(ccg(2, 2), nullptr, false));
        EXPECT_TRUE(log.contains("CCGrid: no texture to draw into"));
    }
    {
        // A texture without storage cannot be a framebuffer's colour.
        auto empty = platform::make<CCTexture2D>();
        platform::LogCapture log;
        EXPECT_FALSE(CCTiledGrid3D::gridWithSize(ccg(2, 2), empty.get(), false));
        EXPECT_TRUE(log.contains("CCGrid: Could not attach texture to framebuffer"));
    }
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &after);
    // The failed attach leaves the framebuffer binding as it found it.
    EXPECT_EQ(after, before);

    // A director without a view has no window to grab.
    CCDirector::purgeSharedDirector();
    // Dropping the fixture's reference lets the purge take effect before the next grid is asked
    // for.
    director = nullptr;
    platform::LogCapture log;
    EXPECT_FALSE(CCGrid3D::gridWithSize(ccg(2, 2)));
    EXPECT_TRUE(log.contains("CCGrid: the window has no size to draw into"));
}

// The grabber itself raises where the grid constructors answer null.
TEST_F(CCGridTest, TheGrabberRaisesWhenTheFramebufferWillNotTakeTheTexture) {
    auto grabber = platform::make<CCGrabber>();
    auto empty = platform::make<CCTexture2D>();
    try {
        grabber->grab(empty.get());
        ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), "Frame Grabber");
        EXPECT_EQ(e.reason(), "Could not attach texture to framebuffer");
    }
}

TEST_F(CCGridTest, AnRGB565ViewGetsAnRGB565TextureThatTheFramebufferTakes) {
    // Rebuilds the director around a view with an RGB565 colour format.
    CCDirector::purgeSharedDirector();
    view = nullptr;
    ASSERT_TRUE(CCDirector::setDirectorType(kCCDirectorTypeDisplayLink));
    director = CCDirector::sharedDirector();
    view = EAGLView::viewWithFrame(CGRect{{0, 0}, {480, 320}}, kEAGLColorFormatRGB565, 0, false);
    ASSERT_TRUE(view);
    director->setOpenGLView(view.get());
    view->layoutIfNeeded();

    auto grid = CCGrid3D::gridWithSize(ccg(3, 2));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->texture()->pixelFormat(), CCPixelFormatRGB565);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, grid->grabber()->fbo());
    // The grid's texture has the view's format, and its grabber's framebuffer is complete with it.
    EXPECT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES), GLenum(GL_FRAMEBUFFER_COMPLETE_OES));
    // Restores the binding so later drawing uses the previous framebuffer.
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
}

TEST_F(CCGridTest, BothProjectionsPutTheNodesPlaneOnTheWindowsPixels) {
    auto grid = CCGrid3D::gridWithSize(ccg(1, 1));
    ASSERT_TRUE(grid);
    const Projected points[] = {{0, 0}, {480, 320}, {100, 250}, {479, 1}};
    for (bool threeD : {false, true}) {
        SCOPED_TRACE(threeD ? "3D" : "2D");
        if (threeD)
            grid->set3DProjection();
        else
            grid->set2DProjection();
        // The director's eye distance is rounded: the 3D picture is off by less than half a pixel at the
        // window's edges.
        const float tolerance = threeD ? 0.5f : 0.01f;
        for (const Projected& p : points) {
            Projected on = project(p.x, p.y);
            EXPECT_NEAR(on.x, p.x, tolerance);
            EXPECT_NEAR(on.y, p.y, tolerance);
        }
    }
    // Leaves the matrix mode on modelview for whatever runs next.
    glMatrixMode(GL_MODELVIEW);
}

// Each orientation maps plane points to window pixels as its lambda says. Disabling internal
// rotation keeps the portrait mapping. For example, LandscapeLeft sends (100, 40) to (40, 320 −
// 100) = (40, 220).
TEST_F(CCGridTest, TheLandscapeTurnFollowsTheDeviceOrientation) {
    auto grid = CCGrid3D::gridWithSize(ccg(1, 1));
    ASSERT_TRUE(grid);
    const float W = 480, H = 320;
    const struct {
        int orientation;
        bool disabled;
        Projected (*expected)(float, float, float, float);
    } cases[] = {
        {kCCDeviceOrientationPortrait, false,
         [](float x, float y, float, float) {
             return Projected{x, y};
         }},
        {kCCDeviceOrientationPortraitUpsideDown, false,
         [](float x, float y, float w, float h) {
             return Projected{w - x, h - y};
         }},
        {kCCDeviceOrientationLandscapeLeft, false,
         [](float x, float y, float, float h) {
             return Projected{y, h - x};
         }},
        {kCCDeviceOrientationLandscapeRight, false,
         [](float x, float y, float w, float) {
             return Projected{w - y, x};
         }},
        {kCCDeviceOrientationLandscapeLeft, true,
         [](float x, float y, float, float) {
             return Projected{x, y};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation) + (c.disabled ? " not turned" : ""));
        director->setDeviceOrientation(c.orientation);
        director->setDisableInternalRotation(c.disabled);
        grid->set3DProjection();
        grid->applyLandscape();
        for (Projected p : {Projected{0, 0}, Projected{100, 40}, Projected{300, 200}}) {
            Projected on = project(p.x, p.y), want = c.expected(p.x, p.y, W, H);
            EXPECT_NEAR(on.x, want.x, 0.5f);
            EXPECT_NEAR(on.y, want.y, 0.5f);
        }
    }
    // The orientation settings are director state, so they are put back for later tests.
    director->setDisableInternalRotation(false);
    director->setDeviceOrientation(kCCDeviceOrientationPortrait);
}

// Whatever the grid did to the matrices while active, switching it off restores the matrices the
// director's 2D or 3D projection had set.
TEST_F(CCGridTest, SwitchingOffGivesTheDirectorsProjectionBack) {
    auto grid = CCGrid3D::gridWithSize(ccg(2, 2));
    ASSERT_TRUE(grid);
    for (int projection : {kCCDirectorProjection2D, kCCDirectorProjection3D}) {
        SCOPED_TRACE(projection);
        director->setProjection(projection);
        std::vector<float> p = matrix(GL_PROJECTION_MATRIX), m = matrix(GL_MODELVIEW_MATRIX);
        grid->setActive(true);
        grid->set2DProjection();
        grid->set3DProjection();
        grid->applyLandscape();
        grid->setActive(false);
        expectMatricesNear(matrix(GL_PROJECTION_MATRIX), p);
        expectMatricesNear(matrix(GL_MODELVIEW_MATRIX), m);
    }
}

TEST_F(CCGridTest, AGridLetGoAfterTheDirectorMakesNoNewDirector) {
    auto grid = CCGrid3D::gridWithSize(ccg(2, 2));
    ASSERT_TRUE(grid);
    grid->setActive(true);
    CCDirector::purgeSharedDirector();
    director = nullptr;
    // Switching the grid off and on, and then releasing it, happens after the director is gone,
    // and none of it may bring a shared director back.
    grid->setActive(false);
    grid->setActive(true);
    grid = nullptr;
    EXPECT_EQ(CCDirector::currentDirector(), nullptr);
}

TEST_F(CCGridTest, TheBaseGridRaisesForWhatOnlyAMeshCanDo) {
    auto base = platform::make<CCGridBase>();
    // The unary + turns each lambda into a plain function pointer, so the initializer list has one
    // element type.
    for (auto call : {+[](CCGridBase* g) { g->blit(); }, +[](CCGridBase* g) { g->reuse(); },
                      +[](CCGridBase* g) { g->calculateVertexPoints(); }}) {
        try {
            call(base.get());
            ADD_FAILURE() << "no exception";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.name(), "GridBase");
            EXPECT_EQ(e.reason(), "Abstract class needs implementation");
        }
    }
    auto grid = CCGrid3D::gridWithSize(ccg(4, 3));
    // The description names the class and the grid's dimensions as columns × rows.
    EXPECT_NE(grid->description().find("CCGrid3D = "), std::string::npos);
    EXPECT_NE(grid->description().find("| Dimensions = 4x3>"), std::string::npos);
}

// A node that leaves a dark current colour behind, as any node drawing without a colour array may.
class ColourLeaver : public CCNode {
public:
    // Added as a child at z 5 of the quarters node, this leaves the current GL colour dark grey. A
    // grid blit that relied on the current colour would tint the picture.
    void draw() override { glColor4f(0.2f, 0.2f, 0.2f, 1); }
};

// Flat grids of either kind and of unrelated sizes must reproduce the directly drawn picture pixel
// for pixel, within the default tolerance.
TEST_F(CCGridTest, FlatGridsDrawThePictureAsItIs) {
    auto node = quarters();
    node->addChild(platform::make<ColourLeaver>().get(), 5);
    scene->addChild(node.get());
    refreshes(1);
    const int centres[4][2] = {{120, 240}, {360, 240}, {120, 80}, {360, 80}};
    RGBA direct[4];
    for (int i = 0; i < 4; ++i)
        direct[i] = pixelAt(centres[i][0], centres[i][1]);
    EXPECT_TRUE(near(direct[0], kRed) && near(direct[3], kYellow)) << describe(direct[0]);

    const struct {
        const char* name;
        Ref<CCGridAction> action;
    } cases[] = {{"grid3d", CCGrid3DAction::actionWithSize(ccg(5, 3), 1)},
                 {"tiledgrid3d", CCTiledGrid3DAction::actionWithSize(ccg(4, 7), 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->runAction(c.action.get());
        refreshes(1);
        ASSERT_TRUE(node->grid() && node->grid()->active());
        saveFrame(std::string("flat-") + c.name);
        for (int i = 0; i < 4; ++i) {
            RGBA through = pixelAt(centres[i][0], centres[i][1]);
            EXPECT_TRUE(near(through, direct[i]))
                << i << ": " << describe(through) << " vs " << describe(direct[i]);
        }
        // Stops the grid action before the next case's action starts on the same node.
        node->stopAllActions();
    }
}

} // namespace cc_grid_test
