/*
 * Maps a property modifier onto the sound source's OpenAL pitch, read back from OpenAL each time;
 * with no target, reads give 0 while setting or stopping does nothing.
 */
#include "audio/CDSoundSourcePitchBender.h"

#include "audio/CDSoundSource.h"

void CDSoundSourcePitchBender::setTargetProperty(float value) {
    if (auto* target = targetAs<CDSoundSource>()) target->setPitch(value);
}

float CDSoundSourcePitchBender::getTargetProperty() {
    auto* target = targetAs<CDSoundSource>();
    return target ? target->pitch() : 0.0f;
}

void CDSoundSourcePitchBender::stopTarget() {
    if (auto* target = targetAs<CDSoundSource>()) target->stop();
}

const std::type_info& CDSoundSourcePitchBender::allowableType() const {
    return typeid(CDSoundSource);
}
