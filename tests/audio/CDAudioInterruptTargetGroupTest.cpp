/*
 * Checks that a CDAudioInterruptTargetGroup passes its mute and enabled values to its members when
 * they join and when the values change, but not after a member is removed.
 */
#include "audio/CDAudioInterruptTargetGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace cd_audio_interrupt_target_group_test {

// Records every value it is given.
class Probe : public platform::Object, public CDAudioInterruptProtocol {
public:
    // Appends E or e for enabled and M or m for mute, so the string shows every call in order.
    void setEnabled(bool enabled) override {
        enabled_ = enabled;
        calls += enabled ? "E" : "e";
    }
    bool enabled() const override { return enabled_; }
    void setMute(bool mute) override {
        mute_ = mute;
        calls += mute ? "M" : "m";
    }
    bool mute() const override { return mute_; }
    bool enabled_ = true, mute_ = false;
    std::string calls;
};

TEST(CDAudioInterruptTargetGroupTest, MembersFollowTheGroup) {
    auto group = platform::make<CDAudioInterruptTargetGroup>();
    group->init();
    auto first = platform::make<Probe>();
    group->addAudioInterruptTarget(first.get());
    // A new member gets mute first, then enabled.
    EXPECT_EQ(first->calls, "mE"); // takes on the group's values

    group->setMute(true);
    auto late = platform::make<Probe>();
    group->addAudioInterruptTarget(late.get());
    EXPECT_TRUE(late->mute()); // a new member of a muted group is muted
    EXPECT_EQ(late->calls, "ME");

    group->setMute(true); // unchanged: nothing passed on
    group->setEnabled(false);
    EXPECT_EQ(first->calls, "mEMe");
    EXPECT_EQ(late->calls, "MEe");

    group->removeAudioInterruptTarget(first.get());
    EXPECT_EQ(group->children().size(), 1u);
    group->setMute(false);
    // The removed member keeps the mute value it last got; only the remaining child follows the
    // group.
    EXPECT_TRUE(first->mute());
    EXPECT_FALSE(late->mute());
}

} // namespace cd_audio_interrupt_target_group_test
