// Former names of the sprite batch node, kept for code written against them: they add nothing. Their
// factories make nodes of their own class.
#pragma once

#include <string>

#include "engine/CCSpriteBatchNode.h"

class CCSpriteSheetInternalOnly : public CCSpriteBatchNode {};

class CCSpriteSheet : public CCSpriteSheetInternalOnly {
public:
    static platform::Ref<CCSpriteSheet> spriteSheetWithTexture(CCTexture2D* texture) {
        return makeWithTexture<CCSpriteSheet>(texture, kDefaultSpriteBatchCapacity);
    }
    static platform::Ref<CCSpriteSheet> spriteSheetWithTexture(CCTexture2D* texture, unsigned capacity) {
        return makeWithTexture<CCSpriteSheet>(texture, capacity);
    }
    static platform::Ref<CCSpriteSheet> spriteSheetWithFile(const std::string& path) {
        return makeWithFile<CCSpriteSheet>(path, kDefaultSpriteBatchCapacity);
    }
    static platform::Ref<CCSpriteSheet> spriteSheetWithFile(const std::string& path, unsigned capacity) {
        return makeWithFile<CCSpriteSheet>(path, capacity);
    }
};
