// The shared store of sprite frames by name, filled from sprite-sheet frame lists (property lists in the
// formats 0 to 3), with a table of alias names.
//
// Frame lists are files and so never trusted: a list that cannot be read adds nothing, an entry that is
// not a dictionary is skipped, and a list of an unknown format is refused; each case logs one line
// starting with "engine:".
//
// Ownership: the cache holds one reference to each frame; lookups hand out borrowed pointers valid while
// the frame stays in the cache. Main thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCTexture2D.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class CCSpriteFrameCache : public platform::Object {
public:
    // Made on first use; borrowed.
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    // Releases the shared cache; the next `sharedSpriteFrameCache` makes a new one. Also the reset for tests.
    static void purgeSharedSpriteFrameCache();

    // Asserts when the shared cache exists: there is one frame cache.
    CCSpriteFrameCache();
    ~CCSpriteFrameCache() override;
    CCSpriteFrameCache(const CCSpriteFrameCache&) = delete;
    CCSpriteFrameCache& operator=(const CCSpriteFrameCache&) = delete;

    // Reads the list at the bundle path of `path` (its "@2x" variant at content scale 2, when there is one);
    // the texture is the image of the same name with the extension "png", through the texture cache.
    void addSpriteFramesWithFile(const std::string& path);
    // Reads the list at the bundle path of `path` and uses the given texture.
    void addSpriteFramesWithFile(const std::string& path, CCTexture2D* texture);
    // Frames of a list already read. A frame replaces a stored frame of the same name.
    void addSpriteFramesWithDictionary(const platform::Value& dictionary, CCTexture2D* texture);
    void addSpriteFrame(CCSpriteFrame* frame, const std::string& name);

    // By name, then by the name with "@2x" before its extension, then through the alias table; null when
    // none of them is stored.
    CCSpriteFrame* spriteFrameByName(const std::string& name) const;
    // A new sprite showing the frame stored under exactly that name; null when there is none.
    platform::Ref<CCSprite> createSpriteWithFrameName(const std::string& name) const;

    // Empties the frames and the aliases.
    void removeSpriteFrames();
    // Drops the frames only the cache holds; aliases stay.
    void removeUnusedSpriteFrames();
    // An alias removes the frame it names and itself.
    void removeSpriteFrameByName(const std::string& name);

    size_t spriteFrameCount() const { return spriteFrames_.size(); }
    std::string description() const;

private:
    std::unordered_map<std::string, platform::Ref<CCSpriteFrame>> spriteFrames_;
    // Alias -> frame name.
    std::unordered_map<std::string, std::string> spriteFramesAliases_;
};
