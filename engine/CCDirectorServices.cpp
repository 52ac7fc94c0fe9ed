#include "engine/CCDirectorServices.h"

#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTouchDispatcher.h"

CCDirectorServices ccDefaultDirectorServices() {
    CCDirectorServices services;
    services.touchDispatcher = [] {
        return static_cast<EAGLTouchDelegate*>(CCTouchDispatcher::sharedDispatcher());
    };
    services.setTouchDispatchEvents = [](bool on) {
        CCTouchDispatcher::sharedDispatcher()->setDispatchEvents(on);
    };
    services.removeAllTouchDelegates = [] { CCTouchDispatcher::sharedDispatcher()->removeAllDelegates(); };
    services.purgeBitmapFontCache = FNTConfigRemoveCache;
    services.purgeTextureCache = CCTextureCache::purgeSharedTextureCache;
    return services;
}

CCDirectorServices& ccDirectorServices() {
    static CCDirectorServices services = ccDefaultDirectorServices();
    return services;
}
