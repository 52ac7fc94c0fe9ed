/*
 * Creates the shared audio manager on whichever thread calls main.
 */
#include "audio/CDAsynchInitialiser.h"

#include "audio/CDAudioManager.h"

void CDAsynchInitialiser::main() {
    CDAudioManager::sharedManager();
}
