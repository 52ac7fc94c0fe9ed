/*
 * Holds the file path and sound id for one buffer load. make builds and initialises a request in a
 * single step.
 */
#include "audio/CDBufferLoadRequest.h"

bool CDBufferLoadRequest::init(const std::string& filePath, int soundId) {
    filePath_ = filePath;
    soundId_ = soundId;
    return true;
}

platform::Ref<CDBufferLoadRequest> CDBufferLoadRequest::make(const std::string& filePath, int soundId) {
    auto request = platform::make<CDBufferLoadRequest>();
    request->init(filePath, soundId);
    return request;
}
