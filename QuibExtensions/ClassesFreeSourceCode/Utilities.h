// Small class operations for games built on the engine: free memory, purging the textures of marked
// children, and a random number other than a given one. Main thread only.
#pragma once

#include "engine/CCNode.h"

// The tag of a child whose textures are dropped from the shared texture cache when
// removeChildrenAndPurgeUncachedTextures removes it.
inline constexpr int kDontCacheTexture = -666;

class Utilities {
public:
    Utilities() = delete;

    // Free physical memory: the system's available pages times the page size; 2147483647 when the system
    // cannot tell.
    static double getAvailableBytes();
    static double getAvailableKiloBytes();
    static double getAvailableMegaBytes();

    // Removes every child of the node, with cleanup, then drops from the shared texture cache the textures
    // of the children tagged kDontCacheTexture: a sprite's texture, and for a SimpleButton the normal,
    // selected and disabled images of its menu's image items. A marked child of another kind is a
    // programming error.
    static void removeChildrenAndPurgeUncachedTextures(CCNode* node);

    // random() modulo maxRand, drawn again until it differs from `except`. maxRand must be above 1.
    static int getRandomNumberExceptFor(int except, int maxRand);
};
