// One buffer to load asynchronously: a sound id and the file for it.
#pragma once

#include <string>

#include "platform/foundation/Object.h"

class CDBufferLoadRequest : public platform::Object {
public:
    CDBufferLoadRequest() = default;
    bool init(const std::string& filePath, int soundId);
    static platform::Ref<CDBufferLoadRequest> make(const std::string& filePath, int soundId);

    int soundId() const { return soundId_; }
    const std::string& filePath() const { return filePath_; }

private:
    int soundId_ = 0;
    std::string filePath_;
};
