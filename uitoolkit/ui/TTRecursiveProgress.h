// Maps the progress of nested sub-tasks onto one overall fraction: a sub-task's progress object covers
// a slice [firstPercent, lastPercent] of its parent's range, and each `setPercent` is scaled into that
// slice and handed up, until the root tells its delegate. Fractions run from 0 to 1.
//
// The parent and the delegate are not owned: a sub-task's object lives no longer than its parent's.
// Main thread only.
#pragma once

#include "platform/foundation/Object.h"

class TTRecursiveProgressDelegate {
public:
    virtual ~TTRecursiveProgressDelegate() = default;
    // The overall fraction, 0 to 1.
    virtual void didSetProgress(float progress) = 0;
};

class TTRecursiveProgress : public platform::Object {
public:
    // A root covering 0 to 1.
    static platform::Ref<TTRecursiveProgress> progressWithDelegate(TTRecursiveProgressDelegate* delegate);
    static platform::Ref<TTRecursiveProgress> progressWithParent(TTRecursiveProgress* parent,
                                                                 float firstPercent, float lastPercent);
    bool initWithDelegate(TTRecursiveProgressDelegate* delegate);
    bool initWithParent(TTRecursiveProgress* parent, float firstPercent, float lastPercent);

    float firstPercent() const { return firstPercent_; }
    void setFirstPercent(float percent) { firstPercent_ = percent; }
    float lastPercent() const { return lastPercent_; }
    void setLastPercent(float percent) { lastPercent_ = percent; }
    TTRecursiveProgressDelegate* delegate() const { return delegate_; }
    void setDelegate(TTRecursiveProgressDelegate* delegate) { delegate_ = delegate; }
    TTRecursiveProgress* parent() const { return parent_; }

    float percentWidth() const { return lastPercent_ - firstPercent_; }
    // Nothing is kept: it always reads 0.
    float percent() const { return 0; }
    // `percent` of this slice, passed to the parent, else to the delegate.
    void setPercent(float percent);

private:
    TTRecursiveProgressDelegate* delegate_ = nullptr;
    TTRecursiveProgress* parent_ = nullptr;
    float firstPercent_ = 0, lastPercent_ = 1;
};
