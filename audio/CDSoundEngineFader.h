// Drives the master gain of a sound engine; stopping stops every sound.
#pragma once

#include "audio/CDPropertyModifier.h"

class CDSoundEngineFader : public CDPropertyModifier {
public:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    const std::type_info& allowableType() const override;
};
