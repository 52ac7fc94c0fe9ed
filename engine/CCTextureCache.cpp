/*
 * A process-wide cache that maps keys to textures. The key is usually the path exactly as the
 * caller gave it; PVR files are keyed by their full path. Loads go through CCFileUtils and
 * platform images, or through the PVR initialisers, and a failed load is never stored, so a later
 * call tries again. A recursive mutex guards the map, so locked methods can call cached() and one
 * another. addImageAsync runs addImage on a new thread with a GL context that shares the current
 * context's sharegroup, then reports to the target on the main run loop.
 */
#include "engine/CCTextureCache.h"

#include <cctype>
#include <cinttypes>
#include <vector>

#include "engine/CCAsyncObject.h"
#include "engine/CCConfiguration.h"
#include "engine/CCFileUtils.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Thread.h"

using platform::Ref;

namespace {

// The slot holding the single cache that sharedTextureCache creates and purgeSharedTextureCache
// drops.
platform::SharedInstance<CCTextureCache>& sharedSlot() {
    return platform::SharedInstance<CCTextureCache>::lasting();
}

// Case-sensitive, which is why addImage lowercases the path before testing extensions.
bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string lowercased(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The platform's lookup of an image by name on a scale-2 screen: the main bundle's "@2x" variant first,
// then the name itself; a name without an extension is a PNG.
Ref<platform::Image> imageNamed(const std::string& name) {
    std::string folder = platform::stringByDeletingLastPathComponent(name);
    std::string file = platform::lastPathComponent(name);
    // A name that ends in a separator has no file part and finds nothing.
    if (file.empty()) return nullptr;
    std::vector<std::string> candidates;
    if (platform::pathExtension(file).empty()) {
        candidates = {file + "@2x.png", file + ".png", file};
    } else {
        candidates = {CCFileUtils::hiResPath(file), file};
    }
    Ref<platform::Bundle> bundle = platform::Bundle::main();
    for (const std::string& candidate : candidates) {
        std::string path;
        // Absolute names are checked on disk in their own folder; relative ones are looked up in
        // the main bundle with the folder as subdirectory.
        if (platform::isAbsolutePath(name)) {
            std::string direct = platform::stringByAppendingPathComponent(folder, candidate);
            if (platform::fileExists(direct)) path = direct;
        } else {
            path = bundle->pathForResource(candidate, "", folder);
        }
        // The first candidate found decides the result: if that file fails to load, later
        // candidates are not tried.
        if (!path.empty()) return platform::Image::imageWithContentsOfFile(path);
    }
    return nullptr;
}

Ref<CCTexture2D> textureWithImage(platform::Image* image) {
    if (!image) return nullptr;
    auto texture = platform::make<CCTexture2D>();
    return texture->initWithImage(image) ? texture : nullptr;
}

} // namespace

CCTextureCache* CCTextureCache::sharedTextureCache() {
    // Created lazily on the first call.
    return sharedSlot().get([] { return platform::adopt(new CCTextureCache()); });
}

void CCTextureCache::purgeSharedTextureCache() {
    sharedSlot().purge();
}

CCTextureCache::CCTextureCache() {
    // Guards against direct construction while the shared instance exists.
    PLATFORM_ASSERT(sharedSlot().existing() == nullptr,
                    "Attempted to allocate a second instance of a singleton.");
    textures_.reserve(10);
}

CCTextureCache::~CCTextureCache() = default;

// The recursive lock lets methods that already hold dictLock_ call this.
Ref<CCTexture2D> CCTextureCache::cached(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

Ref<CCTexture2D> CCTextureCache::addImage(const std::string& path) {
    PLATFORM_ASSERT(!path.empty(), "TextureCache: fileimage MUST not be nill");
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    // The lookup uses the path as given, before it is resolved.
    if (Ref<CCTexture2D> texture = cached(path)) return texture;

    std::string fullPath = CCFileUtils::fullPathFromRelativePath(path);
    std::string lower = lowercased(path);
    // Extensions are matched on the lowercased path. A PVR file is cached under its full path, not
    // under `path`.
    if (endsWith(lower, ".pvr")) return addPVRTCImage(fullPath);

    Ref<platform::Image> image;
    if (CCConfiguration::sharedConfiguration()->iOSVersion() >= 0x04000000 &&
        (endsWith(lower, ".jpg") || endsWith(lower, ".jpeg"))) {
        // JPEGs go through PNG data first, as the platform's JPEG images do not upload as they are.
        if (Ref<platform::Image> jpeg = platform::Image::imageWithContentsOfFile(fullPath))
            image = platform::Image::imageWithData(jpeg->pngRepresentation(), jpeg->scale());
    } else if (CCFileUtils::contentScaleFactor() != 2) {
        image = platform::Image::imageWithContentsOfFile(fullPath);
    } else {
        // With a content scale of 2, the "@2x" variant is looked for first. If the whole path
        // finds nothing, its last component alone is tried in the bundle.
        image = imageNamed(path);
        if (!image) image = imageNamed(platform::lastPathComponent(path));
    }

    Ref<CCTexture2D> texture = textureWithImage(image.get());
    // Only successful loads are stored, keyed by the path as the caller passed it.
    if (texture)
        textures_[path] = texture;
    else
        CCLOG("CCTextureCache: no texture from %s", path.c_str());
    return texture;
}

void CCTextureCache::addImageAsync(const std::string& path, platform::Object* target,
                                   platform::Selector<CCTexture2D*> selector) {
    PLATFORM_ASSERT(!path.empty(), "TextureCache: fileimage MUST not be nill");
    if (Ref<CCTexture2D> texture = cached(path)) {
        // On a cache hit the selector runs at once, on the calling thread, before this method
        // returns.
        if (target && selector) selector(target, texture.get());
        return;
    }

    auto request = platform::make<CCAsyncObject>();
    request->setSelector(selector);
    request->setTarget(target);
    request->setData(path);
    // Taken on the calling thread, because it needs that thread's current context; with none
    // current, the loader logs and the target receives null.
    Ref<platform::GLContext> context = loaderContext();
    // These references keep the cache alive until the main-thread callback has finished.
    Ref<CCTextureCache> self(this);

    platform::Thread::start(
        [self, request, context](platform::Thread*) mutable {
            Ref<CCTexture2D> texture;
            {
                // One loader context is shared by all loads, and a context can be current on only
                // one thread at a time, so loader threads take turns.
                std::lock_guard<std::mutex> lock(self->contextLock_);
                if (context && platform::GLContext::setCurrentContext(context.get())) {
                    texture = self->addImage(request->data());
                    // The main context may draw it as soon as the target hears of it.
                    glFinish();
                    platform::GLContext::setCurrentContext(nullptr);
                } else {
                    CCLOG("CCTextureCache: no GL context to load %s on", request->data().c_str());
                }
            }
            // The target hears on the main thread, and the last references (the cache's too) end there,
            // where a GL context is current for deleting textures.
            platform::RunLoop::main().perform(
                [self = std::move(self), request = std::move(request), texture = std::move(texture)] {
                    Ref<platform::Object> target = request->target();
                    // The target is called even when loading failed, with a null texture.
                    if (target && request->selector()) request->selector()(target.get(), texture.get());
                });
        },
        "texture loader");
}

Ref<platform::GLContext> CCTextureCache::loaderContext() {
    platform::GLContext* current = platform::GLContext::currentContext();
    if (!current) return nullptr;
    std::lock_guard<std::mutex> lock(loaderContextMutex_);
    // One loader context is reused until the current context belongs to a different sharegroup;
    // then a new one is made for it.
    if (!loaderContext_ || loaderContext_->sharegroup() != current->sharegroup())
        loaderContext_ = platform::GLContext::make(current->sharegroup());
    return loaderContext_;
}

Ref<CCTexture2D> CCTextureCache::addPVRTCImage(const std::string& path) {
    PLATFORM_ASSERT(!path.empty(), "TextureCache: fileimage MUST not be nill");
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    if (Ref<CCTexture2D> texture = cached(path)) return texture;
    auto texture = platform::make<CCTexture2D>();
    // A failed PVR load is not cached.
    if (!texture->initWithPVRFile(path)) return nullptr;
    textures_[path] = texture;
    return texture;
}

Ref<CCTexture2D> CCTextureCache::addPVRTCImage(const std::string& path, int bpp, bool hasAlpha, int width) {
    PLATFORM_ASSERT(!path.empty(), "TextureCache: fileimage MUST not be nill");
    PLATFORM_ASSERT(bpp == 2 || bpp == 4, "TextureCache: bpp must be either 2 or 4");
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    if (Ref<CCTexture2D> texture = cached(path)) return texture;
    std::optional<platform::Bytes> data = platform::readFile(CCFileUtils::fullPathFromRelativePath(path));
    if (!data) return nullptr;
    auto texture = platform::make<CCTexture2D>();
    // The file is taken as level 0 of raw PVRTC data, `width` pixels square.
    if (!texture->initWithPVRTCData(data->data(), data->size(), 0, bpp, hasAlpha, width)) return nullptr;
    textures_[path] = texture;
    return texture;
}

Ref<CCTexture2D> CCTextureCache::addCGImage(platform::Image* image, const std::optional<std::string>& key) {
    PLATFORM_ASSERT(image != nullptr, "TextureCache: image MUST not be nill");
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    // With no key, nothing is looked up or stored, so each call makes a new texture. On a key hit,
    // `image` is ignored.
    if (key)
        if (Ref<CCTexture2D> texture = cached(*key)) return texture;
    Ref<CCTexture2D> texture = textureWithImage(image);
    if (key && texture) textures_[*key] = texture;
    return texture;
}

void CCTextureCache::removeAllTextures() {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    // Only the cache's references go; a texture lives on while others still hold it.
    textures_.clear();
}

void CCTextureCache::removeUnusedTextures() {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means only the map's entry holds the texture, so erasing it destroys the
        // texture and deletes its GL name. Call this on a thread with a current context.
        if (it->second->retainCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (!texture) return;
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    // Removes every entry that maps to this texture; a null texture does nothing.
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void CCTextureCache::removeTextureForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    // A missing key is a no-op.
    textures_.erase(key);
}

Ref<CCTexture2D> CCTextureCache::textureForKey(const std::string& key) const {
    // Keys match exactly: a PVR loaded through addImage is found under its full path.
    return cached(key);
}

size_t CCTextureCache::textureCount() const {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    return textures_.size();
}

std::string CCTextureCache::description() const {
    return platform::format("<%s = %08" PRIXPTR " | num of textures =  %i>", std::string(className()).c_str(),
                            reinterpret_cast<uintptr_t>(this), int(textureCount()));
}
