/*
 * Builds the engine's default director services by wiring each entry to a shared engine singleton,
 * and keeps one process-wide copy that later callers read and may overwrite.
 */
#include "engine/CCDirectorServices.h"

#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCFileUtils.h"
#include "engine/CCLabelAtlas.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Files.h"

// Returns a new struct on each call, so a test can restore the defaults by assigning the result to
// ccDirectorServices().
CCDirectorServices ccDefaultDirectorServices() {
    CCDirectorServices services;
    services.touchDispatcher = [] {
        // Each entry calls sharedDispatcher() when it runs, not when the struct is built.
        return static_cast<EAGLTouchDelegate*>(CCTouchDispatcher::sharedDispatcher());
    };
    services.setTouchDispatchEvents = [](bool on) {
        CCTouchDispatcher::sharedDispatcher()->setDispatchEvents(on);
    };
    services.removeAllTouchDelegates = [] { CCTouchDispatcher::sharedDispatcher()->removeAllDelegates(); };
    services.purgeBitmapFontCache = CCBitmapFontAtlas::purgeCachedData;
    services.purgeSpriteFrameCache = CCSpriteFrameCache::purgeSharedSpriteFrameCache;
    services.purgeTextureCache = CCTextureCache::purgeSharedTextureCache;
    services.makeFPSLabel = []() -> platform::Ref<CCNode> {
        static constexpr const char* kCharMap = "fps_images.png";
        // A missing image gives a null label instead of a failed texture load.
        if (!platform::fileExists(CCFileUtils::fullPathFromRelativePath(kCharMap))) {
            CCLOG("Director: no %s in the bundle, so no frames-per-second label", kCharMap);
            return nullptr;
        }
        // The digits need no more than 16 bits a pixel.
        CCPixelFormat previous = CCTexture2D::defaultAlphaPixelFormat();
        // The previous format is restored right after the label is made, so only this label's
        // texture is created as RGBA4444.
        CCTexture2D::setDefaultAlphaPixelFormat(CCPixelFormatRGBA4444);
        auto label = CCLabelAtlas::labelAtlasWithString("00.0", kCharMap, 16, 24, '.');
        CCTexture2D::setDefaultAlphaPixelFormat(previous);
        return label;
    };
    return services;
}

CCDirectorServices& ccDirectorServices() {
    // Built from the defaults on first use; every caller gets the same object, so changes made
    // through the returned reference are seen by all later callers.
    static CCDirectorServices services = ccDefaultDirectorServices();
    return services;
}
