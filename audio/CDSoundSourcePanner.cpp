/*
 * Maps a property modifier onto the sound source's pan, the x of its position; with no target,
 * reads give 0 and setting or stopping does nothing.
 */
#include "audio/CDSoundSourcePanner.h"

#include "audio/CDSoundSource.h"

void CDSoundSourcePanner::setTargetProperty(float value) {
    if (auto* target = targetAs<CDSoundSource>()) target->setPan(value);
}

float CDSoundSourcePanner::getTargetProperty() {
    auto* target = targetAs<CDSoundSource>();
    return target ? target->pan() : 0.0f;
}

void CDSoundSourcePanner::stopTarget() {
    if (auto* target = targetAs<CDSoundSource>()) target->stop();
}

const std::type_info& CDSoundSourcePanner::allowableType() const {
    return typeid(CDSoundSource);
}
