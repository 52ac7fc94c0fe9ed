/*
 * Drives the texture queue from a scheduled selector. Init records the names and their count,
 * hangs the loader under the delegate node and schedules loadNextTexture. Each tick loads the next
 * name through the shared texture cache, between the two delegate callbacks.
 */
#include "QuibExtensions/ClassesFreeSourceCode/LargeTextureLoader.h"

#include "engine/CCTextureCache.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

Ref<LargeTextureLoader>
LargeTextureLoader::largeTextureLoaderWithDelegate(CCNode* delegate, const std::vector<std::string>& names,
                                                   ccTime interval) {
    auto loader = platform::make<LargeTextureLoader>();
    return loader->initWithDelegate(delegate, names, interval) ? loader : nullptr;
}

bool LargeTextureLoader::initWithDelegate(CCNode* delegate, const std::vector<std::string>& names,
                                          ccTime interval) {
    PLATFORM_ASSERT(dynamic_cast<LargeTextureLoaderDelegate*>(delegate),
                    "LargeTextureLoader - delegate must be a node implementing LargeTextureLoaderDelegate");
    if (!CCNode::init()) return false;
    names_ = names;
    numLeftToLoad_ = int(names_.size());
    delegate_ = delegate;
    // Being the delegate's child is what makes the scheduled selector run while the delegate is on
    // the stage.
    delegate->addChild(this);
    schedule(SEL(LargeTextureLoader, loadNextTexture), interval);
    return true;
}

void LargeTextureLoader::loadNextTexture(ccTime) {
    // The delegate is held weakly. Once it is gone, or is not a LargeTextureLoaderDelegate, the
    // tick does nothing.
    Ref<CCNode> node = delegate_.lock();
    auto* delegate = dynamic_cast<LargeTextureLoaderDelegate*>(node.get());
    if (!delegate) return;
    if (numLeftToLoad_ > 0) {
        // Names are taken front to back. With 3 names and 3 left the index is 0; with 1 left it is
        // 2.
        const std::string name = names_[names_.size() - size_t(numLeftToLoad_)];
        delegate->onBeforeTextureLoad(name);
        Ref<CCTexture2D> texture = CCTextureCache::sharedTextureCache()->addImage(name);
        delegate->onAfterTextureLoad(name, texture.get());
        --numLeftToLoad_;
    } else if (numLeftToLoad_ == 0) {
        delegate->onCompletedTextureLoad();
    }
}
