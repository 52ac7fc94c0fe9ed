#include "uitoolkit/network/TTModel.h"

#include <vector>

template <class Call> void TTModel::notify(Call&& call) {
    // Observers added or removed by a callback take effect on the next notification.
    std::vector<platform::Ref<TTModelDelegate>> live;
    for (const auto& weak : delegates_)
        if (platform::Ref<TTModelDelegate> delegate = weak.lock()) live.push_back(std::move(delegate));
    for (const auto& delegate : live)
        call(delegate.get());
}

void TTModel::didStartLoad() {
    notify([this](TTModelDelegate* d) { d->modelDidStartLoad(this); });
}

void TTModel::didFinishLoad() {
    notify([this](TTModelDelegate* d) { d->modelDidFinishLoad(this); });
}

void TTModel::didFailLoadWithError(platform::Error* error) {
    platform::Ref<platform::Error> keep(error);
    notify([this, error](TTModelDelegate* d) { d->model(this, error); });
}

void TTModel::didCancelLoad() {
    notify([this](TTModelDelegate* d) { d->modelDidCancelLoad(this); });
}

void TTModel::beginUpdates() {
    notify([this](TTModelDelegate* d) { d->modelDidBeginUpdates(this); });
}

void TTModel::endUpdates() {
    notify([this](TTModelDelegate* d) { d->modelDidEndUpdates(this); });
}

void TTModel::didUpdateObject(platform::Object* object, platform::IndexPath path) {
    notify([&](TTModelDelegate* d) { d->modelDidUpdateObject(this, object, path); });
}

void TTModel::didInsertObject(platform::Object* object, platform::IndexPath path) {
    notify([&](TTModelDelegate* d) { d->modelDidInsertObject(this, object, path); });
}

void TTModel::didDeleteObject(platform::Object* object, platform::IndexPath path) {
    notify([&](TTModelDelegate* d) { d->modelDidDeleteObject(this, object, path); });
}

void TTModel::didChange() {
    notify([this](TTModelDelegate* d) { d->modelDidChange(this); });
}
