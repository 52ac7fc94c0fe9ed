/*
 * Runs a batch of buffer loads against a sound engine it holds by reference. After each load it
 * publishes progress on the engine and wakes the main run loop, so code waiting there sees the new
 * value.
 */
#include "audio/CDAsynchBufferLoader.h"

#include "audio/CDBufferLoadRequest.h"
#include "audio/CDSoundEngine.h"
#include "platform/foundation/RunLoop.h"

bool CDAsynchBufferLoader::init(const std::vector<platform::Ref<CDBufferLoadRequest>>& loadRequests,
                                CDSoundEngine* theSoundEngine) {
    loadRequests_ = loadRequests;
    soundEngine_.reset(theSoundEngine);
    return true;
}

void CDAsynchBufferLoader::main() {
    if (!soundEngine_) return;
    soundEngine_->setAsynchLoadProgress(0.0f);
    if (!loadRequests_.empty()) {
        float increment = 1.0f / static_cast<float>(loadRequests_.size());
        for (const auto& request : loadRequests_) {
            soundEngine_->loadBuffer(request->soundId(), request->filePath());
            soundEngine_->setAsynchLoadProgress(soundEngine_->asynchLoadProgress() + increment);
            platform::RunLoop::main().perform([] {});
        }
    }
    // Set to exactly 1 because adding equal float steps, such as three thirds, need not land on 1.
    soundEngine_->setAsynchLoadProgress(1.0f);
    platform::RunLoop::main().perform([] {});
}
