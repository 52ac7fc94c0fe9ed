// Drives the volume of a long audio source; stopping pauses it.
#pragma once

#include "audio/CDPropertyModifier.h"

class CDLongAudioSourceFader : public CDPropertyModifier {
public:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    const std::type_info& allowableType() const override;
};
