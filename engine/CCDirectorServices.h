// The engine pieces the director drives without owning them: the touch dispatcher, the frames-per-second
// label and the shared caches it purges. Each entry may be empty, and the director then skips that step,
// so the director runs whichever of the pieces are built in. The entries start as
// ccDefaultDirectorServices() answers them (CCDirectorServices.cpp, where each piece is wired); tests may
// replace them. Main thread only.
#pragma once

#include <functional>

#include "engine/CCNode.h"
#include "engine/EAGLTouchDelegate.h"

struct CCDirectorServices {
    // The shared touch dispatcher: it becomes the GL view's touch delegate.
    std::function<EAGLTouchDelegate*()> touchDispatcher;
    // Turns the dispatcher's delivery on or off.
    std::function<void(bool)> setTouchDispatchEvents;
    std::function<void()> removeAllTouchDelegates;
    // The frames-per-second label: a node adopting CCLabelProtocol, showing "00.0" to start with.
    std::function<platform::Ref<CCNode>()> makeFPSLabel;
    std::function<void()> purgeBitmapFontCache;
    std::function<void()> purgeSpriteFrameCache;
    std::function<void()> purgeTextureCache;
};

// The services in use.
CCDirectorServices& ccDirectorServices();
// The services as the engine is built.
CCDirectorServices ccDefaultDirectorServices();
