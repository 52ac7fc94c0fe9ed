/*
 * Holds owning references to interrupt targets and forwards enable and mute changes to each of
 * them. A target receives the group's current mute and enabled values when it is added. A change
 * equal to the stored value is not forwarded.
 */
#include "audio/CDAudioInterruptTargetGroup.h"

#include <algorithm>

namespace {
constexpr size_t kInitialCapacity = 32;
}

bool CDAudioInterruptTargetGroup::init() {
    children_.clear();
    children_.reserve(kInitialCapacity);
    enabled_ = true;
    mute_ = false;
    return true;
}

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget) {
    // Refuses null and any target for which objectOf finds no platform object, because the Ref
    // stored in children_ needs one.
    if (!interruptibleTarget || !platform::detail::objectOf(interruptibleTarget)) return;
    interruptibleTarget->setMute(mute_);
    interruptibleTarget->setEnabled(enabled_);
    children_.emplace_back(interruptibleTarget);
}

void CDAudioInterruptTargetGroup::removeAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget) {
    // Compares identity, so every entry for that pointer is removed. A target that was never added
    // leaves the list unchanged.
    std::erase_if(children_, [&](const auto& child) { return child.get() == interruptibleTarget; });
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // A member may change the group from its callback: pass the value along a copy.
    auto members = children_;
    for (auto& child : members)
        child->setEnabled(enabled);
}

void CDAudioInterruptTargetGroup::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    auto members = children_;
    for (auto& child : members)
        child->setMute(mute);
}
