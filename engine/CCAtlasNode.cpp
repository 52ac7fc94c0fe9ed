/*
 * Sets up and draws a node cut from a grid texture. initWithTileFile loads the atlas, derives the
 * blend function and whether opacity scales the colour from the texture's premultiplied-alpha
 * flag, then counts the whole cells per row and per column. The colour is kept twice: as set
 * (colorUnmodified_) and as sent to GL (color_). setColor, setOpacity and setOpacityModifyRGB keep
 * the two in step. draw forwards to drawQuads, which applies the single colour and any non-default
 * blend around the atlas draw and restores the defaults afterwards.
 */
#include "engine/CCAtlasNode.h"

#include "engine/ccMacros.h"
#include "platform/foundation/Exception.h"
#include "platform/gl/GLES.h"

using platform::Ref;

Ref<CCAtlasNode> CCAtlasNode::atlasWithTileFile(const std::string& tile, int tileWidth, int tileHeight,
                                                unsigned itemsToRender) {
    auto node = platform::make<CCAtlasNode>();
    return node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender) ? node : nullptr;
}

bool CCAtlasNode::initWithTileFile(const std::string& tile, int tileWidth, int tileHeight,
                                   unsigned itemsToRender) {
    if (!CCNode::init()) return false;
    itemWidth_ = tileWidth;
    itemHeight_ = tileHeight;
    // These defaults are set before the texture is known; updateBlendFunc and
    // updateOpacityModifyRGB below correct them from the loaded texture.
    opacity_ = 255;
    color_ = colorUnmodified_ = ccWHITE;
    opacityModifyRGB_ = true;
    blendFunc_ = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    textureAtlas_ = CCTextureAtlas::textureAtlasWithFile(tile, itemsToRender);
    if (!textureAtlas_) {
        CCLOG("CCAtlasNode: cannot load the image %s", tile.c_str());
        return false;
    }
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    // Cells are found by dividing by these: an image smaller than one cell is unusable.
    if (itemsPerRow_ <= 0 || itemsPerColumn_ <= 0) {
        CCLOG("CCAtlasNode: the image %s holds no whole %dx%d cell", tile.c_str(), tileWidth, tileHeight);
        // Dropping the atlas makes texture() answer null for this failed node.
        textureAtlas_ = nullptr;
        return false;
    }
    return true;
}

void CCAtlasNode::calculateMaxItems() {
    CGSize size = textureAtlas_->texture()->contentSize();
    // Truncation counts only whole cells: a 100-pixel-high image with 32-pixel cells gives 3 per
    // column, and a zero or negative cell size gives 0, which init rejects.
    itemsPerColumn_ = itemHeight_ > 0 ? int(size.height / float(itemHeight_)) : 0;
    itemsPerRow_ = itemWidth_ > 0 ? int(size.width / float(itemWidth_)) : 0;
}

void CCAtlasNode::updateAtlasValues() {
    throw platform::Exception("CCAtlasNode:Abstract", "updateAtlasValue not overriden");
}

void CCAtlasNode::updateBlendFunc() {
    CCTexture2D* tex = texture();
    // Only the non-premultiplied case writes blendFunc_; a premultiplied texture leaves whatever
    // blend is already set.
    if (tex && !tex->hasPremultipliedAlpha()) blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void CCAtlasNode::updateOpacityModifyRGB() {
    CCTexture2D* tex = texture();
    opacityModifyRGB_ = tex && tex->hasPremultipliedAlpha();
}

CCTexture2D* CCAtlasNode::texture() const {
    return textureAtlas_ ? textureAtlas_->texture() : nullptr;
}

void CCAtlasNode::setTexture(CCTexture2D* texture) {
    if (!textureAtlas_) return;
    textureAtlas_->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

void CCAtlasNode::setColor(ccColor3B color) {
    colorUnmodified_ = color;
    // color_ is always recomputed from the colour as set, so repeated calls never scale it twice.
    color_ = opacityModifyRGB_ ? ccc3Premultiplied(color, opacity_) : color;
}

ccColor3B CCAtlasNode::color() const {
    // With premultiplication color_ is scaled, so the colour as set is answered instead; without
    // it the two are equal.
    return opacityModifyRGB_ ? colorUnmodified_ : color_;
}

void CCAtlasNode::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // Re-applying the stored colour rescales color_ for the new opacity; without premultiplication
    // color_ does not depend on the opacity.
    if (opacityModifyRGB_) setColor(colorUnmodified_);
}

void CCAtlasNode::setOpacityModifyRGB(bool modify) {
    // The colour is read before the flag flips, so it is the colour as set under the old mode, and
    // it is then re-applied under the new one.
    ccColor3B old = color();
    opacityModifyRGB_ = modify;
    setColor(old);
}

void CCAtlasNode::draw() {
    if (textureAtlas_) drawQuads(textureAtlas_->totalQuads());
}

void CCAtlasNode::drawQuads(unsigned n) {
    // One colour for every quad: the vertex colours are left out.
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4ub(color_.r, color_.g, color_.b, opacity_);
    // Only a blend different from the default is applied, and the default is put back after the
    // draw.
    bool newBlend = blendFunc_.src != CC_BLEND_SRC || blendFunc_.dst != CC_BLEND_DST;
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    textureAtlas_->drawNumberOfQuads(n);
    if (newBlend) glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
    glEnableClientState(GL_COLOR_ARRAY);
}
