// Mutes and enables a set of audio objects together. A member added later takes on the group's current
// mute and enabled values.
//
// Ownership: the group owns its members; each must derive from platform::Object. Main thread.
#pragma once

#include <vector>

#include "audio/CDAudioInterruptProtocol.h"
#include "platform/foundation/Object.h"

class CDAudioInterruptTargetGroup : public platform::Object, public CDAudioInterruptProtocol {
public:
    CDAudioInterruptTargetGroup() = default;
    bool init();

    void addAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget);
    // Drops that very object (every time it was added).
    void removeAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget);

    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }
    void setMute(bool mute) override;
    bool mute() const override { return mute_; }

    const std::vector<platform::Ref<CDAudioInterruptProtocol>>& children() const { return children_; }

private:
    std::vector<platform::Ref<CDAudioInterruptProtocol>> children_;
    bool enabled_ = true, mute_ = false;
};
