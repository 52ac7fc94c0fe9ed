// Loads a list of buffers into a sound engine, one after the other, reporting progress on the engine.
// The engine starts it on a thread of its own (CDSoundEngine::loadBuffersAsynchronously); it keeps the
// engine alive until it is done.
#pragma once

#include <vector>

#include "platform/foundation/Object.h"

class CDSoundEngine;
class CDBufferLoadRequest;

class CDAsynchBufferLoader : public platform::Object {
public:
    CDAsynchBufferLoader() = default;
    bool init(const std::vector<platform::Ref<CDBufferLoadRequest>>& loadRequests,
              CDSoundEngine* theSoundEngine);
    // Runs the loads on the calling thread. Progress goes from 0 to 1 in equal steps and ends at exactly
    // 1, also for an empty list; failures show only in the buffer states. After each step the main run
    // loop is woken, so a main thread waiting on it sees the progress.
    void main();

private:
    std::vector<platform::Ref<CDBufferLoadRequest>> loadRequests_;
    platform::Ref<CDSoundEngine> soundEngine_;
};
