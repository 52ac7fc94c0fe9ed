// Tweens a float property of its target, named by key (CCNode::setValue): from `from` at the start to `to`
// at the end. A key the target does not have throws NSUnknownKeyException at the first update.
#pragma once

#include <string>

#include "engine/CCIntervalAction.h"
#include "engine/ccTypes.h"

class CCPropertyAction : public CCIntervalAction {
public:
    static platform::Ref<CCPropertyAction> actionWithDuration(ccTime duration, const std::string& key,
                                                              float from, float to);
    bool initWithDuration(ccTime duration, const std::string& key, float from, float to);
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override;
    // From and to exchanged.
    platform::Ref<CCFiniteTimeAction> reverse() const override;
    platform::Ref<CCAction> copy() const override;

    const std::string& key() const { return key_; }

private:
    std::string key_;
    float from_ = 0, to_ = 0, delta_ = 0;
};
