// Makes the shared audio manager on the thread that runs it (CDAudioManager::initAsynchronously starts
// one on a worker).
#pragma once

#include "platform/foundation/Object.h"

class CDAsynchInitialiser : public platform::Object {
public:
    CDAsynchInitialiser() = default;
    void main();
};
