// Drives the pitch of a sound source; stopping stops it.
#pragma once

#include "audio/CDPropertyModifier.h"

class CDSoundSourcePitchBender : public CDPropertyModifier {
public:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    const std::type_info& allowableType() const override;
};
