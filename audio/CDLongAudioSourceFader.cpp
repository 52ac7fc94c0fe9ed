/*
 * Points the generic property modifier at a long audio source's volume: fades write the volume,
 * and finishing pauses the source.
 */
#include "audio/CDLongAudioSourceFader.h"

#include "audio/CDLongAudioSource.h"

void CDLongAudioSourceFader::setTargetProperty(float value) {
    if (auto* target = targetAs<CDLongAudioSource>()) target->setVolume(value);
}

float CDLongAudioSourceFader::getTargetProperty() {
    auto* target = targetAs<CDLongAudioSource>();
    return target ? target->volume() : 0.0f;
}

void CDLongAudioSourceFader::stopTarget() {
    if (auto* target = targetAs<CDLongAudioSource>()) target->pause();
}

const std::type_info& CDLongAudioSourceFader::allowableType() const {
    return typeid(CDLongAudioSource);
}
