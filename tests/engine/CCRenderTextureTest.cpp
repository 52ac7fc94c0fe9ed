/*
 * Checks render textures: how the texture is sized, that a sprite drawn between begin and end
 * reads back upright, that PNG and JPEG saves land in Documents and decode, and that clear fills
 * the texture. Each check builds a target with renderTextureWithWidth, draws with begin, visit and
 * end, then reads pixels through getUIImageFromBuffer or the director fixture's screen capture.
 * Several checks record the bound framebuffer first and compare it afterwards, so the target must
 * rebind whatever was bound before it.
 */
#include "engine/CCRenderTexture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCScene.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/TempSandbox.h"

namespace cc_render_texture_test {

using platform::Ref;

// Expected channel values, 0 to 255; a negative alpha means alpha is not compared.
struct Colour {
    int r, g, b, a;
};

// Compares the first four bytes of a pixel against the expected colour within the tolerance. The
// default of 2 allows for rounding in blending. Screen reads pass alpha -1 so that alpha is
// skipped.
void expectColour(const uint8_t* pixel, Colour expected, int tolerance = 2) {
    EXPECT_NEAR(pixel[0], expected.r, tolerance);
    EXPECT_NEAR(pixel[1], expected.g, tolerance);
    EXPECT_NEAR(pixel[2], expected.b, tolerance);
    if (expected.a >= 0) {
        EXPECT_NEAR(pixel[3], expected.a, tolerance);
    }
}

// The pixel (x, y), counted from the top left, of an RGBA image.
const uint8_t* at(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    // Each pixel is 4 bytes and each row holds width pixels; for example (8, 2) in a 16-wide image
    // starts at byte (2 * 16 + 8) * 4 = 160. The size_t cast keeps the product out of int
    // arithmetic.
    return &rgba[(size_t(y) * width + x) * 4];
}

// Reads the current framebuffer binding through the OES extension constant.
GLint boundFramebuffer() {
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &name);
    return name;
}

class CCRenderTextureTest : public test::DirectorFixture {
protected:
    // A 16 x 16 sprite whose upper half is red and lower half blue, centred at (8, 8).
    static Ref<CCSprite> twoToneSprite() {
        // Zero-filled, so every channel the loop does not set stays 0.
        std::vector<uint8_t> rows(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &rows[(size_t(y) * 16 + x) * 4];
                // Rows 0 to 7 set the red channel and rows 8 to 15 set the blue channel.
                p[y < 8 ? 0 : 2] = 255; // uploaded rows start at the top of the picture
                p[3] = 255;
            }
        auto texture = platform::make<CCTexture2D>();
        // Texture size and content size are equal, so the image has no padding.
        EXPECT_TRUE(texture->initWithData(rows.data(), CCPixelFormatRGBA8888, 16, 16, CGSize{16, 16}));
        auto sprite = CCSprite::spriteWithTexture(texture.get());
        // With a 16 x 16 sprite at this position, it covers 0 to 16 on both axes and fills a 16 x
        // 16 target exactly.
        sprite->setPosition(CGPoint{8, 8});
        return sprite;
    }

    // A fixture member, so it lives for the whole check; the save check reads and writes under
    // platform::Sandbox::documents().
    fixtures::TempSandbox sandbox;
};

TEST_F(CCRenderTextureTest, TextureSidesAreThePowerOfTwoThatHoldsBothSides) {
    struct Case {
        int width, height;
        unsigned side;
    };
    const GLint screen = boundFramebuffer();
    // Each side is the smallest power of two that holds the larger requested side: 100 x 60 gives
    // 128, 9 x 3 gives 16, 30 x 200 gives 256. An exact power such as 8 x 8 stays 8.
    for (Case c : {Case{100, 60, 128}, Case{5, 5, 8}, Case{8, 8, 8}, Case{9, 3, 16}, Case{30, 200, 256}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto target = CCRenderTexture::renderTextureWithWidth(c.width, c.height);
        ASSERT_TRUE(target);
        CCTexture2D* texture = target->texture();
        EXPECT_EQ(texture->pixelsWide(), c.side);
        EXPECT_EQ(texture->pixelsHigh(), c.side);
        // The content size keeps the requested size, so only the GL texture is padded.
        EXPECT_EQ(texture->contentSize(), (CGSize{float(c.width), float(c.height)}));
        // Creating a target must leave the screen's framebuffer bound.
        EXPECT_EQ(boundFramebuffer(), screen);

        CCSprite* sprite = target->sprite();
        EXPECT_EQ(sprite->parent(), target.get());
        EXPECT_EQ(sprite->texture(), texture);
        EXPECT_EQ(texture->retainCount(), 1u); // the sprite is the only owner
        // The sprite is flipped vertically; the next check confirms this shows the texture upright
        // on screen.
        EXPECT_EQ(sprite->scaleY(), -1);
        // Premultiplied-alpha blending, consistent with the premultiplied image read back below.
        EXPECT_EQ(sprite->blendFunc(), (ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    }
    // A zero or negative side yields no target.
    EXPECT_FALSE(CCRenderTexture::renderTextureWithWidth(0, 10));
    EXPECT_FALSE(CCRenderTexture::renderTextureWithWidth(10, -1));
}

TEST_F(CCRenderTextureTest, ADrawnSpriteReadsBackAndShowsUpright) {
    auto target = CCRenderTexture::renderTextureWithWidth(16, 16);
    auto sprite = twoToneSprite();
    const GLint screen = boundFramebuffer();
    // Drawing between begin and end goes into the texture; afterwards the previous binding must be
    // restored.
    target->begin();
    sprite->visit();
    target->end();
    EXPECT_EQ(boundFramebuffer(), screen);

    // The read-back image keeps the uploaded orientation: row 1 is red and row 14 is blue.
    Ref<platform::Image> image = target->getUIImageFromBuffer();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 16);
    ASSERT_EQ(image->height(), 16);
    EXPECT_TRUE(image->isPremultiplied());
    std::vector<uint8_t> rgba = image->pixels(platform::ImagePixelFormat::RGBA8);
    // The samples sit at left, middle and right, away from the red/blue boundary between rows 7
    // and 8.
    for (int x : {1, 8, 14}) {
        expectColour(at(rgba, 16, x, 1), {255, 0, 0, 255});
        expectColour(at(rgba, 16, x, 14), {0, 0, 255, 255});
    }

    // The node's sprite shows the texture the right way up on the screen too.
    auto scene = CCScene::node();
    // The expected colours below put red above GL y 100 and blue below it, which is the upright
    // picture.
    target->setPosition(CGPoint{100, 100});
    scene->addChild(target.get());
    director->runWithScene(scene.get());
    refreshes(2);
    platform::PixelBuffer screenPixels = pixels();
    // Buffer rows count from the top while GL y counts from the bottom, so y maps to row height -
    // 1 - y; with 320 rows, y 105 becomes row 214.
    const int top = screenPixels.height - 1; // GL y to screen rows
    auto onScreen = [&](int x, int y) {
        platform::PixelBuffer::RGBA p = screenPixels.at(x, top - y);
        return std::vector<uint8_t>{p.r, p.g, p.b, p.a};
    };
    // Alpha is -1 here because screen alpha is not compared.
    expectColour(onScreen(100, 105).data(), {255, 0, 0, -1});
    expectColour(onScreen(100, 95).data(), {0, 0, 255, -1});
}

TEST_F(CCRenderTextureTest, SavesDecodablePngAndJpegIntoDocuments) {
    auto target = CCRenderTexture::renderTextureWithWidth(16, 16);
    auto sprite = twoToneSprite();
    target->begin();
    sprite->visit();
    target->end();

    struct Case {
        const char* name;
        bool png;
        int tolerance;
    };
    // PNG is lossless and compared exactly; JPEG gets a tolerance of 12 for compression loss.
    for (Case c : {Case{"shot.png", true, 0}, Case{"shot.jpg", false, 12}}) {
        SCOPED_TRACE(c.name);
        if (c.png)
            ASSERT_TRUE(target->saveBuffer(c.name, CCRenderTextureFormatPNG));
        else
            ASSERT_TRUE(target->saveBuffer(c.name));
        // The saved file is expected directly under Documents with the given name.
        const std::string path =
            platform::stringByAppendingPathComponent(platform::Sandbox::documents(), c.name);
        auto bytes = platform::readFile(path);
        ASSERT_TRUE(bytes);
        ASSERT_GT(bytes->size(), 4u);
        // PNG files carry 'P' as their second byte and JPEG files begin with 0xFF.
        if (c.png)
            EXPECT_EQ((*bytes)[1], 'P');
        else
            EXPECT_EQ((*bytes)[0], 0xFF);

        Ref<platform::Image> image = platform::Image::imageWithData(*bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 16);
        EXPECT_EQ(image->height(), 16);
        std::vector<uint8_t> rgba = image->pixels(platform::ImagePixelFormat::RGBA8);
        // Rows 2 and 13 sample the red and blue halves away from their shared edge.
        expectColour(at(rgba, 16, 8, 2), {255, 0, 0, 255}, c.tolerance);
        expectColour(at(rgba, 16, 8, 13), {0, 0, 255, 255}, c.tolerance);
    }

    // A name taken by a folder cannot be written: no success is claimed.
    ASSERT_TRUE(platform::createDirectory(
        platform::stringByAppendingPathComponent(platform::Sandbox::documents(), "taken")));
    // A directory already exists at this name, so writing fails and saveBuffer must return false.
    EXPECT_FALSE(target->saveBuffer("taken", CCRenderTextureFormatPNG));

    // Names that would lead out of Documents are refused and write nothing.
    for (const char* name : {"../escape.png", "sub/shot.png", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(target->saveBuffer(name, CCRenderTextureFormatPNG));
    }
    // Confirms the first name left no file in the sandbox home folder.
    EXPECT_FALSE(platform::fileExists(
        platform::stringByAppendingPathComponent(platform::Sandbox::home(), "escape.png")));
}

TEST_F(CCRenderTextureTest, ClearFillsTheTextureAndKeepsTheScreensClearColour) {
    auto target = CCRenderTexture::renderTextureWithWidth(20, 10);
    // Sets the screen's clear colour to opaque black first, so it can be compared after the target
    // clears.
    glClearColor(0, 0, 0, 1);
    // Clearing the target to green must restore the GL clear colour afterwards.
    target->clear(0, 1, 0, 1);
    GLfloat screen[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, screen);
    EXPECT_EQ(std::vector<GLfloat>(screen, screen + 4), (std::vector<GLfloat>{0, 0, 0, 1}));

    Ref<platform::Image> image = target->getUIImageFromBuffer();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 20);
    EXPECT_EQ(image->height(), 10);
    std::vector<uint8_t> rgba = image->pixels(platform::ImagePixelFormat::RGBA8);
    // The corners (0, 0) and (19, 9) show that the read-back is cropped to the 20 x 10 content
    // size, not the 32 x 32 texture (the larger side, 20, rounds up to 32).
    expectColour(at(rgba, 20, 0, 0), {0, 255, 0, 255}, 0);
    expectColour(at(rgba, 20, 19, 9), {0, 255, 0, 255}, 0);
}

} // namespace cc_render_texture_test
