/*
 * Gives out integer sound ids for file paths and has the engine load each file into its id. A path
 * keeps its id until released. Freed ids are reused before new ones are counted up from 0.
 */
#include "audio/CDBufferManager.h"

#include "audio/CDSoundEngine.h"

namespace {
constexpr size_t kInitialCapacity = 64;
}

bool CDBufferManager::initWithEngine(CDSoundEngine* theSoundEngine) {
    soundEngine_ = theSoundEngine;
    loadedBuffers_.clear();
    loadedBuffers_.reserve(kInitialCapacity);
    freedBuffers_.clear();
    nextBufferId_ = 0;
    return true;
}

int CDBufferManager::bufferForFile(const std::string& filePath, bool create) {
    auto found = loadedBuffers_.find(filePath);
    if (found != loadedBuffers_.end()) return found->second;
    if (!create) return -1;
    auto engine = soundEngine_.lock();
    if (!engine) return -1;

    int soundId;
    // Freed ids come off the back of the stack. If 2 and then 0 are released, the next two new
    // paths get 0 and then 2.
    if (!freedBuffers_.empty()) {
        soundId = freedBuffers_.back();
        freedBuffers_.pop_back();
    } else {
        soundId = nextBufferId_++;
    }
    if (!engine->loadBuffer(soundId, filePath)) {
        // The id goes back on the stack, so a failed load does not use it up.
        freedBuffers_.push_back(soundId);
        return -1;
    }
    loadedBuffers_[filePath] = soundId;
    return soundId;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath) {
    int soundId = bufferForFile(filePath, false);
    if (soundId == -1) return;
    if (auto engine = soundEngine_.lock()) engine->unloadBuffer(soundId);
    loadedBuffers_.erase(filePath);
    freedBuffers_.push_back(soundId);
}
