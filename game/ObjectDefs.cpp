/*
 * Builds the shared table of eight figure records once, on first use, from the content scale
 * factor and the chosen level. It then hands out copies of records, or new persons built from
 * them.
 */
#include "game/ObjectDefs.h"

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSpriteFrameCache.h"
#include "game/ChooseLevelMenuu.h"
#include "game/MovingObject.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"

namespace {
platform::SharedInstance<ObjectDefs> gShared;

std::string deviceName(const char* name) {
    return name ? CCFileUtils::deviceSpecificFileName(name) : std::string();
}
} // namespace

ObjectDefs* ObjectDefs::sharedObjectDefs() {
    return gShared.get([] {
        auto defs = platform::make<ObjectDefs>();
        return defs->init() ? defs : nullptr;
    });
}

void ObjectDefs::reset() {
    gShared.purge();
}

bool ObjectDefs::init() {
    initAllObjects();
    return true;
}

void ObjectDefs::initAllObjects() {
    const float s = CCDirector::sharedDirector()->contentScaleFactor();
    // Each value is cut to whole pixels. At scale 1.5, walk is 75, roll 30 and swim 22 (from
    // 22.5).
    const float walk = int(50 * s), roll = int(20 * s), swim = int(15 * s);
    const float touch = int(40 * s), collision = int(16 * s);
    const char* warning = "proximitywarning.png";
    const char* duck = "ducky.png";
    // Level 4 loads its sprite frames and swaps in its own large-duck picture. The choice stays
    // baked in until reset.
    if (ChooseLevelMenuu::getLevel() == 4) {
        platform::log("ok um");
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("level4iphone.plist");
        duck = "2035_ducky.png";
    }
    // Rows are in type order. Panicked walkers move at 1.3 times walk (65 at scale 1, 130 at scale
    // 2), and the panicked wheelchair at twice roll.
    struct Row {
        const char* image;
        const char* warning;
        float speed, rotationSpeed, touchRadius, collisionRadius, unloadSpeed;
        int panic;
    } rows[kTypeCount] = {
        {nullptr, warning, walk, 0.3f, touch, collision, 4.0f, 0},
        {nullptr, warning, walk, 0.3f, touch, collision, 4.0f, 0},
        {nullptr, warning, roll, 0.4f, touch, collision, 7.0f, 0},
        {nullptr, warning, float(int(double(walk) * 1.3)), 0.3f, touch, collision, 4.0f, 130},
        {nullptr, warning, float(int(double(walk) * 1.3)), 0.3f, touch, collision, 4.0f, 130},
        {nullptr, warning, float(int(roll * 2)), 0.4f, touch, collision, 7.0f, 170},
        {duck, nullptr, swim, 0.4f, float(int(30 * s)), float(int(18 * s)), 0, 0},
        {"duckysm.png", nullptr, swim, 0.4f, float(int(30 * s)), float(int(10 * s)), 0, 0},
    };
    for (int type = 0; type < kTypeCount; ++type) {
        const Row& r = rows[type];
        // Persons have no image and ducks have no warning. A null name becomes an empty string
        // rather than a device-specific file name.
        objectTypes_[type] = ObjectDef{
            type,          deviceName(r.image), deviceName(r.warning), -90,    r.speed, r.rotationSpeed,
            r.touchRadius, r.collisionRadius,   r.unloadSpeed,         r.panic};
    }
}

ObjectDef ObjectDefs::getObjectDefByType(int type) const {
    // Any type outside 0-7 fails the assertion before the array is read.
    PLATFORM_ASSERT(type >= 0 && type < kTypeCount, "Object type %d is not 0-7.", type);
    return objectTypes_[type];
}

platform::Ref<MovingObject> ObjectDefs::createMovingObjectOfType(int type) const {
    return MovingObject::movingObjectWithDef(getObjectDefByType(type));
}
