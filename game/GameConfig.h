// The rules that steer a run as the score grows: when a person must be spawned at once, how the spawn
// interval shrinks, and the chances that a new person is a man, a wheelchair user or in panic. The score is
// the run's (GameHUD); the persons are the children of the current play scene's persons layer.
//
// `handiOccured_` (the guaranteed early wheelchair user was granted) holds for the life of the process;
// tests drop it with `reset`. Main thread only.
#pragma once

#include "platform/foundation/Object.h"

class GameConfig : public platform::Object {
public:
    static GameConfig* sharedInstance();
    static void reset();

    float createMale() const { return 0.5f; }
    float createHandicap();
    float createPanic() const;
    // `count`: the figures on the persons layer.
    bool shouldForceSpawn(int count) const;
    // The next interval in ticks (never below 0).
    int increaseSpawnInterval(int interval) const;

    bool handiOccured() const { return handiOccured_; }

private:
    bool handiOccured_ = false;
};
