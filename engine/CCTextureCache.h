// The shared store of textures, by the key the caller names them with (usually a path), so that
// everything drawing the same image shares one CCTexture2D. Loads PNG and JPEG images, PVR files and raw
// PVRTC data, images already in memory, and images on a loader thread with its own GL context in the main
// context's sharegroup.
//
// Keys: `addImage` keys by the path exactly as given (relative or full, case kept), except PVR files, which
// are keyed by their full path. Failures (a missing or undecodable file) give null and leave no entry.
//
// Threads: every operation may be called from any thread with a GL context current; every access to the
// dictionary is locked, and a load happens under that lock (lookup, load and insertion are one step).
// Asynchronous loads call their target on the main run loop. Loader threads keep the cache (and so its
// loader context) alive until they are done, and hand their last reference back to the main thread.
//
// Ownership: the cache holds one reference to each texture; the answered Refs are the caller's own.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/CCTexture2D.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"
#include "platform/gl/GLContext.h"
#include "platform/ui/Image.h"

class CCTextureCache : public platform::Object {
public:
    // Made on first use; borrowed.
    static CCTextureCache* sharedTextureCache();
    // Releases the shared cache (running loaders keep it until they finish); the next
    // `sharedTextureCache` makes a new one. Also the reset for tests.
    static void purgeSharedTextureCache();

    // Asserts when the shared cache exists: there is one texture cache.
    CCTextureCache();
    ~CCTextureCache() override;
    CCTextureCache(const CCTextureCache&) = delete;
    CCTextureCache& operator=(const CCTextureCache&) = delete;

    // The texture of an image file (".pvr" files through `addPVRTCImage`). At content scale 2 the image
    // is looked up by name in the main bundle, "@2x" variant first, and by its last path component when
    // the whole path finds nothing.
    platform::Ref<CCTexture2D> addImage(const std::string& path);
    // Loads on a new thread unless the path is cached, in which case the target is called at once, before
    // this returns. Otherwise the target is called later on the main run loop, with null when the image
    // could not be loaded or the loader had no GL context. Main thread: the loader's context is made here,
    // in the sharegroup of the context current on the calling thread (the director's); with none current
    // the target hears null. The target is kept until it has been called.
    void addImageAsync(const std::string& path, platform::Object* target,
                       platform::Selector<CCTexture2D*> selector);
    // A PVR version 2 file by full path.
    platform::Ref<CCTexture2D> addPVRTCImage(const std::string& path);
    // A file of raw PVRTC data: one square level of `width` pixels, `bpp` 2 or 4 (assertion).
    platform::Ref<CCTexture2D> addPVRTCImage(const std::string& path, int bpp, bool hasAlpha, int width);
    // An image in memory; cached under `key` when one is given, else made anew on every call.
    platform::Ref<CCTexture2D> addCGImage(platform::Image* image, const std::optional<std::string>& key);

    void removeAllTextures();
    // Drops the textures that only the cache holds.
    void removeUnusedTextures();
    // Removes every key under which the texture is stored; null does nothing.
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const std::string& key);

    // The texture under `key`, or null.
    platform::Ref<CCTexture2D> textureForKey(const std::string& key) const;
    size_t textureCount() const;
    std::string description() const;

private:
    platform::Ref<CCTexture2D> cached(const std::string& key) const;
    // The loaders' context, in the sharegroup of the calling thread's current context (made on the
    // calling thread, the main one, and again when that sharegroup changes); null without a current context.
    platform::Ref<platform::GLContext> loaderContext();

    std::unordered_map<std::string, platform::Ref<CCTexture2D>> textures_;
    // Recursive: a load of a ".pvr" path stores through addPVRTCImage inside addImage's step.
    mutable std::recursive_mutex dictLock_;
    // Serialises the loader threads' use of the one loader context. Taken before dictLock_.
    std::mutex contextLock_;
    std::mutex loaderContextMutex_;
    platform::Ref<platform::GLContext> loaderContext_;
};
