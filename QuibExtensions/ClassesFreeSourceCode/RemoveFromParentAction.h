// An instant action that takes its node out of its parent, with cleanup, when it starts: placed at the end
// of a sequence it removes the node once the rest has played. The cleanup stops the node's actions, this
// one and the sequence around it included. A node without a parent is left alone.
#pragma once

#include "engine/CCInstantAction.h"

class RemoveFromParentAction : public CCInstantAction {
public:
    static platform::Ref<RemoveFromParentAction> action();

    void startWithTarget(CCNode* target) override;
    platform::Ref<CCAction> copy() const override;
};
