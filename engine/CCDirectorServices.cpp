#include "engine/CCDirectorServices.h"

#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCTouchDispatcher.h"

CCDirectorServices ccDefaultDirectorServices() {
    CCDirectorServices services;
    services.purgeBitmapFontCache = FNTConfigRemoveCache;
    services.touchDispatcher = []() -> EAGLTouchDelegate* { return CCTouchDispatcher::sharedDispatcher(); };
    services.setTouchDispatchEvents = [](bool on) {
        CCTouchDispatcher::sharedDispatcher()->setDispatchEvents(on);
    };
    services.removeAllTouchDelegates = [] { CCTouchDispatcher::sharedDispatcher()->removeAllDelegates(); };
    return services;
}

CCDirectorServices& ccDirectorServices() {
    static CCDirectorServices services = ccDefaultDirectorServices();
    return services;
}
