// Sprite sheets by name: loads a sheet's frame list into the shared sprite-frame cache and makes sprites
// of its frames.
//
// One instance, made on first use under a class-wide lock; constructing another while it exists is a
// programming error. Main thread, except `singleton`, which any thread may call.
#pragma once

#include <string>

#include "engine/CCSprite.h"
#include "platform/foundation/Object.h"

class TextureAtlasManager : public platform::Object {
public:
    // Borrowed: the instance lives until `purgeSingleton`.
    static TextureAtlasManager* singleton();
    // Drops the instance; the next `singleton` makes a new one (tests).
    static void purgeSingleton();

    // Asserts when the shared instance exists; otherwise this one becomes it.
    TextureAtlasManager();
    TextureAtlasManager(const TextureAtlasManager&) = delete;
    TextureAtlasManager& operator=(const TextureAtlasManager&) = delete;

    // Reads "<name>.plist" (and its image "<name>.png") into the shared sprite-frame cache.
    void loadTextureByName(const std::string& name);
    // A new sprite showing the cached frame; null when no frame of that name is cached.
    platform::Ref<CCSprite> getSpriteByName(const std::string& name);
    void removeTextureByName(const std::string& name);
};
