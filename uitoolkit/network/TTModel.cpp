/*
 * Each notification method forwards to the like-named TTModelDelegate operation through TTPerform.
 * TTPerform calls only the observers still alive, in list order, from a snapshot taken before the
 * first call.
 */
#include "uitoolkit/network/TTModel.h"

#include "uitoolkit/network/TTObjectAdditions.h"

// Observers added or removed by a callback take effect on the next notification.

void TTModel::didStartLoad() {
    TTPerform(delegates_, &TTModelDelegate::modelDidStartLoad, this);
}

void TTModel::didFinishLoad() {
    TTPerform(delegates_, &TTModelDelegate::modelDidFinishLoad, this);
}

void TTModel::didFailLoadWithError(platform::Error* error) {
    // Holds the error for the whole fan-out, so it survives even if an observer drops the last
    // other reference to it.
    platform::Ref<platform::Error> keep(error);
    TTPerform(delegates_, &TTModelDelegate::model, this, error);
}

void TTModel::didCancelLoad() {
    TTPerform(delegates_, &TTModelDelegate::modelDidCancelLoad, this);
}

void TTModel::beginUpdates() {
    TTPerform(delegates_, &TTModelDelegate::modelDidBeginUpdates, this);
}

void TTModel::endUpdates() {
    TTPerform(delegates_, &TTModelDelegate::modelDidEndUpdates, this);
}

// The object and index path go to each observer unchanged; the model keeps no bookkeeping of its
// own.
void TTModel::didUpdateObject(platform::Object* object, platform::IndexPath path) {
    TTPerform(delegates_, &TTModelDelegate::modelDidUpdateObject, this, object, path);
}

void TTModel::didInsertObject(platform::Object* object, platform::IndexPath path) {
    TTPerform(delegates_, &TTModelDelegate::modelDidInsertObject, this, object, path);
}

void TTModel::didDeleteObject(platform::Object* object, platform::IndexPath path) {
    TTPerform(delegates_, &TTModelDelegate::modelDidDeleteObject, this, object, path);
}

void TTModel::didChange() {
    TTPerform(delegates_, &TTModelDelegate::modelDidChange, this);
}
