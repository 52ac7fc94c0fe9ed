/*
 * Builds progress slices and hands each reported fraction up the chain: every level scales it into
 * its own slice, until a root gives the overall value to its delegate.
 */
#include "uitoolkit/ui/TTRecursiveProgress.h"

using namespace platform;

Ref<TTRecursiveProgress> TTRecursiveProgress::progressWithDelegate(TTRecursiveProgressDelegate* delegate) {
    Ref<TTRecursiveProgress> progress = make<TTRecursiveProgress>();
    progress->initWithDelegate(delegate);
    return progress;
}

Ref<TTRecursiveProgress> TTRecursiveProgress::progressWithParent(TTRecursiveProgress* parent,
                                                                 float firstPercent, float lastPercent) {
    Ref<TTRecursiveProgress> progress = make<TTRecursiveProgress>();
    progress->initWithParent(parent, firstPercent, lastPercent);
    return progress;
}

bool TTRecursiveProgress::initWithDelegate(TTRecursiveProgressDelegate* delegate) {
    delegate_ = delegate;
    parent_ = nullptr;
    firstPercent_ = 0;
    lastPercent_ = 1;
    return true;
}

bool TTRecursiveProgress::initWithParent(TTRecursiveProgress* parent, float firstPercent, float lastPercent) {
    delegate_ = nullptr;
    parent_ = parent;
    firstPercent_ = firstPercent;
    lastPercent_ = lastPercent;
    return true;
}

void TTRecursiveProgress::setPercent(float percent) {
    // Example: a child covering 0.5 to 0.75 and given 0.4 sends 0.5 + 0.25 × 0.4 = 0.6 to its
    // parent; a node with neither parent nor delegate drops the value.
    float value = firstPercent_ + percentWidth() * percent;
    if (parent_)
        parent_->setPercent(value);
    else if (delegate_)
        delegate_->didSetProgress(value);
}
