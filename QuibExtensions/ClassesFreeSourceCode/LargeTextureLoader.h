// Loads a list of textures one per interval, so that a long list does not stall a single frame, and tells
// its delegate about each: before the load (with the name) and after it (with the texture, null when the
// image could not be loaded). Once all are loaded the delegate hears onCompletedTextureLoad on every tick,
// for as long as the loader stays scheduled; remove the loader to stop it.
//
// The loader adds itself as a child of the delegate, so it ticks while the delegate is on the stage.
// Ownership: the delegate is not owned. Units: seconds. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCTexture2D.h"

class LargeTextureLoaderDelegate {
public:
    virtual ~LargeTextureLoaderDelegate() = default;
    virtual void onBeforeTextureLoad(const std::string& name) = 0;
    // The texture is borrowed: the shared texture cache holds it.
    virtual void onAfterTextureLoad(const std::string& name, CCTexture2D* texture) = 0;
    virtual void onCompletedTextureLoad() = 0;
};

class LargeTextureLoader : public CCNode {
public:
    // The delegate must be a node implementing LargeTextureLoaderDelegate (assertion).
    static platform::Ref<LargeTextureLoader>
    largeTextureLoaderWithDelegate(CCNode* delegate, const std::vector<std::string>& names, ccTime interval);
    bool initWithDelegate(CCNode* delegate, const std::vector<std::string>& names, ccTime interval);

    // One texture per call while some are left; afterwards the completion on every call.
    void loadNextTexture(ccTime dt);

    int numLeftToLoad() const { return numLeftToLoad_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    platform::Weak<CCNode> delegate_;
    std::vector<std::string> names_;
    int numLeftToLoad_ = 0;
};
