// The base of nodes drawn from one image cut into a grid of equal cells: a texture atlas of quads that a
// subclass fills (updateAtlasValues), drawn with one colour and opacity for the whole node.
//
// Colour: with a texture of premultiplied alpha the colour sent to GL is scaled by the opacity, and
// `color()` still answers the colour as set. Units: cells and positions in pixels. Main thread only.
#pragma once

#include <string>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/CCTextureAtlas.h"

class CCAtlasNode : public CCNode, public CCRGBAProtocol, public CCTextureProtocol {
public:
    static platform::Ref<CCAtlasNode> atlasWithTileFile(const std::string& tile, int tileWidth,
                                                        int tileHeight, unsigned itemsToRender);

    // `tile` is loaded through the shared texture cache into an atlas of `itemsToRender` quads. False when
    // the image cannot be loaded or does not hold one whole cell.
    bool initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, unsigned itemsToRender);

    // Fills the atlas's quads; the subclass's work (this one throws "CCAtlasNode:Abstract").
    virtual void updateAtlasValues();

    // Draws every quad of the atlas in the node's colour, with the vertex colours off.
    void draw() override;

    CCTextureAtlas* textureAtlas() const { return textureAtlas_.get(); }
    void setTextureAtlas(CCTextureAtlas* atlas) { textureAtlas_.reset(atlas); }
    int itemsPerRow() const { return itemsPerRow_; }
    int itemsPerColumn() const { return itemsPerColumn_; }
    int itemWidth() const { return itemWidth_; }
    int itemHeight() const { return itemHeight_; }

    // CCTextureProtocol: the atlas's texture. Setting one re-reads its premultiplied-alpha flag.
    CCTexture2D* texture() const override;
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) override { blendFunc_ = blendFunc; }

    // CCRGBAProtocol.
    void setColor(ccColor3B color) override;
    ccColor3B color() const override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool doesOpacityModifyRGB() const override { return opacityModifyRGB_; }

protected:
    // Without premultiplied alpha the blend becomes (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA).
    void updateBlendFunc();
    void updateOpacityModifyRGB();
    void calculateMaxItems();
    // The drawing of the first `n` quads in the node's colour and blend function.
    void drawQuads(unsigned n);

    bool opacityModifyRGB_ = true;
    ccColor3B colorUnmodified_{255, 255, 255};
    ccColor3B color_{255, 255, 255};
    uint8_t opacity_ = 255;
    ccBlendFunc blendFunc_{1, 0x0303};
    platform::Ref<CCTextureAtlas> textureAtlas_;
    int itemsPerRow_ = 0, itemsPerColumn_ = 0;
    int itemWidth_ = 0, itemHeight_ = 0;
};
