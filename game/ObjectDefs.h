// The table of the eight kinds of walking figure (0 man, 1 woman, 2 wheelchair user, 3-5 the same in panic,
// 6 duck, 7 small duck): look, speed, radii, time in a toilet and panic countdown. Lengths and speeds are
// pixels (per second) of the GL surface, times seconds, the panic countdown ticks of 0.1 s.
//
// The table bakes the content scale factor and the level-4 duck frame in when it is first used, and keeps
// them for the life of the process (tests drop it with `reset`). Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Object.h"

class MovingObject;

struct ObjectDef {
    int type = 0;
    std::string imageFileName;            // the duck's picture; empty for persons
    std::string proximityWarningFileName; // the warning ring; empty for ducks
    int imageOrientation = -90;           // degrees added to the walking direction
    float speed = 0;
    float rotationSpeed = 0; // seconds per turn
    float touchRadius = 0;
    float collisionRadius = 0;
    float unloadSpeed = 0; // seconds inside a toilet
    int panic = 0;         // 0: does not panic
};

class ObjectDefs : public platform::Object {
public:
    static constexpr int kTypeCount = 8;

    static ObjectDefs* sharedObjectDefs();
    // Drops the table, so the next use bakes the scale and level in again (tests).
    static void reset();

    bool init();
    // A copy of the type's record; the type must be 0-7.
    ObjectDef getObjectDefByType(int type) const;
    // A new person of the type, built from a copy of its record.
    platform::Ref<MovingObject> createMovingObjectOfType(int type) const;

private:
    void initAllObjects();

    ObjectDef objectTypes_[kTypeCount];
};
