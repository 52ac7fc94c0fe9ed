// The fronts of the current level's toilets, drawn above the walking persons, each with its occupied dial.
// Toilets carry the tags 1 to n in table order and their dials the toilet's tag plus 10; the tag is the
// only link between the two. Positions are points of the 480 × 320 screen times the content scale factor;
// the search radius of a dial is 70 pixels whatever the scale. The level is read once, when the layer is
// made. Main thread only.
#pragma once

#include "engine/CCNode.h"

class GameForeground : public CCNode {
public:
    // A new foreground for the current level; empty (with a log line) for a level outside 1-5.
    static platform::Ref<GameForeground> foreground();
    bool init() override;

    // Turns the dial of the first toilet (in the order added) strictly closer than 70 pixels to `position`
    // (pixels): its hand winds down, rests and winds up again, `duration` seconds in all at speed 1, under
    // the play scene's speed boost as it is now. Nothing happens without such a toilet or its dial.
    void startDialAnimationNearPosition(CGPoint position, float duration);
    // The end of one dial animation: `node`, its animated sprite, leaves with clean-up.
    void dialAnimationDone(CCNode* node);

    void initIPhoneLevel1();
    void initIPhoneLevel2();
    void initIPhoneLevel3();
    void initIPhoneLevel4();
    void initIPhoneLevel5();
};
