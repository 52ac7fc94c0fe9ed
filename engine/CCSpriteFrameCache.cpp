/*
 * Fills and queries the shared frame cache. A frame list is read as a property list, and its
 * format is taken from "metadata". `frameFromDictionary` then turns each entry into a frame, keyed
 * by that format, and format 3 entries also register alias names. Lookups try the exact name, then
 * the "@2x" name, then the alias table. Removals either drop names outright or, for unused frames,
 * rely on retain counts. The single instance lives in a lasting shared slot, which the constructor
 * checks so that no second cache is made while one exists.
 */
#include "engine/CCSpriteFrameCache.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCTextureCache.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Strings.h"

namespace {
platform::SharedInstance<CCSpriteFrameCache>& sharedSlot() {
    return platform::SharedInstance<CCSpriteFrameCache>::lasting();
}

// Frame lists store the untrimmed size as integers, sometimes negative.
float absoluteInteger(const platform::Value& value) {
    // The sign is dropped, so an original width of -64 becomes 64.0.
    return float(std::fabs(double(value.integerValue())));
}

platform::Ref<CCSpriteFrame> frameFromDictionary(const platform::Value& d, int format, CCTexture2D* texture) {
    using platform::pointFromString;
    using platform::rectFromString;
    using platform::sizeFromString;
    // Format 0 uses separate numeric keys. Formats 1 and 2 use geometry strings, and only format 2
    // reads "rotated". Any other value, which the caller has limited to 3, uses the textureRect
    // and sprite keys.
    switch (format) {
    case 0: {
        CGRect rect = CGRectMake(d["x"].floatValue(), d["y"].floatValue(), d["width"].floatValue(),
                                 d["height"].floatValue());
        CGPoint offset = CGPointMake(d["offsetX"].floatValue(), d["offsetY"].floatValue());
        CGSize original =
            CGSizeMake(absoluteInteger(d["originalWidth"]), absoluteInteger(d["originalHeight"]));
        return CCSpriteFrame::frameWithTexture(texture, rect, false, offset, original);
    }
    case 1:
    case 2: {
        bool rotated = format == 2 && d["rotated"].boolValue();
        return CCSpriteFrame::frameWithTexture(texture, rectFromString(d["frame"].asString()), rotated,
                                               pointFromString(d["offset"].asString()),
                                               sizeFromString(d["sourceSize"].asString()));
    }
    default: {
        CGRect rect = rectFromString(d["textureRect"].asString());
        // Only the origin comes from "textureRect"; its size is replaced by "spriteSize".
        rect.size = sizeFromString(d["spriteSize"].asString());
        return CCSpriteFrame::frameWithTexture(texture, rect, d["textureRotated"].boolValue(),
                                               pointFromString(d["spriteOffset"].asString()),
                                               sizeFromString(d["spriteSourceSize"].asString()));
    }
    }
}

} // namespace

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    // The lambda runs only when the slot is empty, so the first call creates the cache and later
    // calls return the same one.
    return sharedSlot().get([] { return platform::adopt(new CCSpriteFrameCache()); });
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() {
    sharedSlot().purge();
}

CCSpriteFrameCache::CCSpriteFrameCache() {
    PLATFORM_ASSERT(sharedSlot().existing() == nullptr,
                    "Attempted to allocate a second instance of a singleton.");
    // These reserves are only capacity hints; the maps still grow past 100 frames or 10 aliases.
    spriteFrames_.reserve(100);
    spriteFramesAliases_.reserve(10);
}

CCSpriteFrameCache::~CCSpriteFrameCache() = default;

// ---- Adding

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& path) {
    std::string listPath = CCFileUtils::hiResPathIfExists(CCFileUtils::fullPathFromRelativePath(path));
    platform::Value list = platform::readPropertyListFile(listPath);
    // The image is named after the list as given; the texture cache finds its "@2x" variant itself.
    std::string texturePath =
        platform::stringByAppendingPathExtension(platform::stringByDeletingPathExtension(path), "png");
    platform::Ref<CCTexture2D> texture = CCTextureCache::sharedTextureCache()->addImage(texturePath);
    // `texture.get()` may be null when the image is missing; frames are still added, holding a
    // null texture.
    addSpriteFramesWithDictionary(list, texture.get());
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& path, CCTexture2D* texture) {
    platform::Value list = platform::readPropertyListFile(CCFileUtils::fullPathFromRelativePath(path));
    addSpriteFramesWithDictionary(list, texture);
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(const platform::Value& dictionary,
                                                       CCTexture2D* texture) {
    const platform::Value& metadata = dictionary["metadata"];
    // A list without a "format" entry is treated as format 0.
    int64_t format = metadata.contains("format") ? metadata["format"].integerValue() : 0;
    // Rejecting out-of-range values here keeps the later `int(format)` within 0 to 3.
    if (format < 0 || format > 3) {
        platform::log("engine: WARNING: format is not supported for CCSpriteFrameCache "
                      "addSpriteFramesWithDictionary:texture:");
        return;
    }

    const platform::Value& frames = dictionary["frames"];
    if (!frames.isDictionary()) {
        // A list that could not be read was logged by its reader.
        if (!dictionary.isNull())
            platform::log("engine: a frame list without a \"frames\" dictionary adds no frames");
        return;
    }
    for (const auto& [name, frameDictionary] : frames.asDictionary()) {
        if (!frameDictionary.isDictionary()) {
            platform::log("engine: frame \"%s\" of a frame list is not a dictionary; skipped", name.c_str());
            continue;
        }
        if (format == 3) {
            // Entries that are not strings are skipped. If two frames claim the same alias, the
            // one iterated later wins.
            for (const platform::Value& alias : frameDictionary["aliases"].asArray())
                if (alias.isString()) spriteFramesAliases_[alias.asString()] = name;
        }
        // Assigning through the subscript replaces any frame already stored under that name.
        spriteFrames_[name] = frameFromDictionary(frameDictionary, int(format), texture);
    }
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Null is ignored, so no name ever maps to a null frame; a frame stored under an existing name
    // replaces the old one.
    spriteFrames_[name].reset(frame);
}

// ---- Lookups

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    if (auto it = spriteFrames_.find(name); it != spriteFrames_.end()) return it->second.get();
    if (auto it = spriteFrames_.find(CCFileUtils::hiResPath(name)); it != spriteFrames_.end())
        return it->second.get();
    if (auto alias = spriteFramesAliases_.find(name); alias != spriteFramesAliases_.end())
        if (auto it = spriteFrames_.find(alias->second); it != spriteFrames_.end()) return it->second.get();
    return nullptr;
}

platform::Ref<CCSprite> CCSpriteFrameCache::createSpriteWithFrameName(const std::string& name) const {
    // Only the exact name is tried, without the "@2x" or alias fallbacks of `spriteFrameByName`.
    auto it = spriteFrames_.find(name);
    if (it == spriteFrames_.end()) return nullptr;
    return CCSprite::spriteWithSpriteFrame(it->second.get());
}

// ---- Removal

void CCSpriteFrameCache::removeSpriteFrames() {
    spriteFrames_.clear();
    spriteFramesAliases_.clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = spriteFrames_.begin(); it != spriteFrames_.end();) {
        // A retain count of 1 means the cache's own reference is the only one; frames still used
        // by sprites keep higher counts and stay. Aliases to erased frames remain but resolve to
        // null.
        if (it->second->retainCount() == 1)
            it = spriteFrames_.erase(it);
        else
            ++it;
    }
}

void CCSpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (name.empty()) return;
    // Removing by an alias erases the named frame and that alias only; other aliases of the frame
    // stay. Removing by a frame name leaves that frame's aliases in place.
    if (auto alias = spriteFramesAliases_.find(name); alias != spriteFramesAliases_.end()) {
        spriteFrames_.erase(alias->second);
        spriteFramesAliases_.erase(alias);
    } else {
        spriteFrames_.erase(name);
    }
}

std::string CCSpriteFrameCache::description() const {
    // The count covers frames only; aliases are not included.
    return platform::format("<%s = %08" PRIXPTR " | num of sprite frames =  %i>",
                            std::string(className()).c_str(), reinterpret_cast<uintptr_t>(this),
                            int(spriteFrames_.size()));
}
