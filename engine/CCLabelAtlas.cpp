/*
 * Turns a string into quads over a character-map texture. Initialisation sizes the atlas to the
 * first string's length, and setString grows it when a longer string arrives and then rebuilds the
 * quads. updateAtlasValues maps each byte to its cell, and draw renders only as many quads as the
 * current string has bytes, so quads left from an earlier, longer string are ignored.
 */
#include "engine/CCLabelAtlas.h"

#include "engine/ccMacros.h"

using platform::Ref;

Ref<CCLabelAtlas> CCLabelAtlas::labelAtlasWithString(const std::string& string,
                                                     const std::string& charMapFile, int itemWidth,
                                                     int itemHeight, char startCharMap) {
    auto label = platform::make<CCLabelAtlas>();
    return label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap) ? label : nullptr;
}

bool CCLabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, int itemWidth,
                                  int itemHeight, char startCharMap) {
    // The atlas starts with one slot per byte of the first string; an empty string asks for zero
    // slots.
    if (!initWithTileFile(charMapFile, itemWidth, itemHeight, unsigned(string.size()))) return false;
    mapStartChar_ = startCharMap;
    setString(string);
    return true;
}

void CCLabelAtlas::setString(const std::string& string) {
    if (string.size() > textureAtlas_->totalQuads() &&
        !textureAtlas_->resizeCapacity(unsigned(string.size()))) {
        // The atlas is left empty: show nothing rather than quads it no longer has.
        CCLOG("CCLabelAtlas: no room for %zu characters", string.size());
        string_.clear();
        setContentSize(CGSizeMake(0, float(itemHeight_)));
        return;
    }
    string_ = string;
    updateAtlasValues();
    // The width is the byte count times the cell width: 5 bytes of 16-pixel cells give 80 x
    // itemHeight.
    setContentSize(CGSizeMake(float(string_.size()) * float(itemWidth_), float(itemHeight_)));
}

void CCLabelAtlas::updateAtlasValues() {
    CCTexture2D* texture = textureAtlas_->texture();
    const float textureWide = float(texture->pixelsWide());
    const float textureHigh = float(texture->pixelsHigh());
    const float w = float(itemWidth_), h = float(itemHeight_);
    for (unsigned i = 0; i < string_.size(); ++i) {
        // The cell index is counted from the map's first character in 8-bit unsigned arithmetic:
        // with a start of '0', the byte '3' gives cell 3, which is row 0 and column 3 when
        // itemsPerRow_ exceeds 3.
        const uint8_t a = uint8_t(uint8_t(string_[i]) - uint8_t(mapStartChar_));
        const int row = a / itemsPerRow_;
        const int column = a % itemsPerRow_;

        // These are normalised texture coordinates. For 16-pixel cells on a 256-pixel texture,
        // column 3 gives left 97/512 (texel 48.5) and right 127/512 (texel 63.5).
        const float left = (2 * column * w + 1) / (2 * textureWide);
        const float right = left + (2 * w - 2) / (2 * textureWide);
        const float top = (2 * row * h + 1) / (2 * textureHigh);
        const float bottom = top + (2 * h - 2) / (2 * textureHigh);

        ccV3F_C4B_T2F_Quad quad{};
        quad.tl.texCoords = ccTex2F{left, top};
        quad.tr.texCoords = ccTex2F{right, top};
        quad.bl.texCoords = ccTex2F{left, bottom};
        quad.br.texCoords = ccTex2F{right, bottom};
        // Quad i spans x from i to i + 1 cell widths and y from 0 to the cell height, in the
        // node's own space.
        quad.bl.vertices = ccVertex3F{i * w, 0, 0};
        quad.br.vertices = ccVertex3F{(i + 1) * w, 0, 0};
        quad.tl.vertices = ccVertex3F{i * w, h, 0};
        quad.tr.vertices = ccVertex3F{(i + 1) * w, h, 0};
        textureAtlas_->updateQuad(quad, i);
    }
}

void CCLabelAtlas::draw() {
    drawQuads(unsigned(string_.size()));
}
