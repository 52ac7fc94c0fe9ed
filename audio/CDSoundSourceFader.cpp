/*
 * Lets a property modifier drive a sound source's gain, which a muted source only stores for
 * unmuting; stopping stops the source, and without a target reads give 0.
 */
#include "audio/CDSoundSourceFader.h"

#include "audio/CDSoundSource.h"

void CDSoundSourceFader::setTargetProperty(float value) {
    if (auto* target = targetAs<CDSoundSource>()) target->setGain(value);
}

float CDSoundSourceFader::getTargetProperty() {
    auto* target = targetAs<CDSoundSource>();
    return target ? target->gain() : 0.0f;
}

void CDSoundSourceFader::stopTarget() {
    if (auto* target = targetAs<CDSoundSource>()) target->stop();
}

const std::type_info& CDSoundSourceFader::allowableType() const {
    return typeid(CDSoundSource);
}
