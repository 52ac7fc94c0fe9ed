/*
 * Lets a property modifier drive a sound engine's master gain and stop all of its sounds; with no
 * engine as target, reads give 0 and setting or stopping does nothing.
 */
#include "audio/CDSoundEngineFader.h"

#include "audio/CDSoundEngine.h"

void CDSoundEngineFader::setTargetProperty(float value) {
    if (auto* target = targetAs<CDSoundEngine>()) target->setMasterGain(value);
}

float CDSoundEngineFader::getTargetProperty() {
    auto* target = targetAs<CDSoundEngine>();
    return target ? target->masterGain() : 0.0f;
}

void CDSoundEngineFader::stopTarget() {
    if (auto* target = targetAs<CDSoundEngine>()) target->stopAllSounds();
}

const std::type_info& CDSoundEngineFader::allowableType() const {
    return typeid(CDSoundEngine);
}
