// Shared by the atlas node and label atlas tests: character maps written into the test's bundle, and
// drawing a node into an offscreen target the way the director's frame sets GL up.
#pragma once

#include <string>

#include "engine/CCNode.h"
#include "engine/CCTextureCache.h"
#include "tests/engine/TextureTestSupport.h"
#include "tests/support/ImageFixtures.h"

// Cell (column, row) of a 16 × 24 grid has its own opaque colour.
inline fixtures::Rgba8 cellColor(int column, int row) {
    return fixtures::Rgba8{uint8_t(10 + column * 15), uint8_t(20 + row * 100), 128, 255};
}

class AtlasTest : public TextureTest {
protected:
    void TearDown() override {
        CCTextureCache::purgeSharedTextureCache();
        TextureTest::TearDown();
    }

    // A 256 × 48 map of 16 × 24 cells (texture 256 × 64), two rows of sixteen.
    std::string writeCellMap(const std::string& name = "cells.png") {
        auto pixels = [](int x, int y, int, int) { return cellColor(x / 16, y / 24); };
        auto png = fixtures::makePNG(256, 48, pixels);
        sandbox_.addBundleFile(name, std::string(png.begin(), png.end()));
        return name;
    }
    std::string writePNG(const std::string& name, int width, int height, fixtures::Rgba8 color,
                         fixtures::PngColor kind = fixtures::PngColor::RGBA) {
        auto png = fixtures::makePNG(width, height, fixtures::solid(color), {kind});
        sandbox_.addBundleFile(name, std::string(png.begin(), png.end()));
        return name;
    }

    // Draws the node alone (its own draw, at the origin) into a fresh target blended as the director
    // blends, and answers the pixel at (x, y).
    static void drawAlone(CCNode* node) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        node->draw();
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_BLEND);
    }
};
