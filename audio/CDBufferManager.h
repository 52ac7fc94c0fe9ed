// Maps sound file paths to buffer ids of a sound engine, loading each file the first time it is asked
// for. Ids given back are handed out again, the last one given back first.
//
// Ownership: the engine is not owned; once it is gone nothing loads. Main thread.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Object.h"

class CDSoundEngine;

class CDBufferManager : public platform::Object {
public:
    CDBufferManager() = default;
    bool initWithEngine(CDSoundEngine* theSoundEngine);

    // The path's buffer id (paths compare as strings, as given). With `create`, a path not loaded yet is
    // loaded into a new id. −1 when there is none or the file could not be loaded; a failed path is not
    // remembered, so the next request tries it again.
    int bufferForFile(const std::string& filePath, bool create);
    // Unloads the path's buffer and gives its id back. Unknown paths are ignored.
    void releaseBufferForFile(const std::string& filePath);

private:
    std::unordered_map<std::string, int> loadedBuffers_;
    std::vector<int> freedBuffers_;
    platform::Weak<CDSoundEngine> soundEngine_;
    int nextBufferId_ = 0;
};
