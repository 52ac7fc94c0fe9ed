// Drives the pan of a sound source (−1 left .. 1 right); stopping stops it.
#pragma once

#include "audio/CDPropertyModifier.h"

class CDSoundSourcePanner : public CDPropertyModifier {
public:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    const std::type_info& allowableType() const override;
};
