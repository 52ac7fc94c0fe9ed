/*
 * Drives a view controller from a model. It obtains the model, joins the model's delegates,
 * decides whether to load, reload or load more, and turns the model's callbacks into flag bits.
 * The flags record which callbacks are pending and which of four states (model, loading, error,
 * empty) are shown. invalidateView marks the view stale. updateView, run when the view is
 * appearing and updates are not suspended, replays the pending callbacks and shows or hides each
 * state once per change.
 */
#include "uitoolkit/ui/TTModelViewController.h"

#include <algorithm>

#include "uitoolkit/network/TTURLRequest.h"
#include "uitoolkit/ui/TTScreenMetrics.h"

using namespace platform;

// Leaves the model so it keeps no delegate entry for this controller.
TTModelViewController::~TTModelViewController() {
    leaveModel();
}

// ---- the model

void TTModelViewController::leaveModel() {
    if (!model_) return;
    // By identity: the controller may be going, and then its weak references read as null.
    const void* self = static_cast<TTModelDelegate*>(this);
    // Every entry for this controller is removed, so a duplicate registration is cleared too.
    auto& delegates = model_->delegates();
    delegates.erase(std::remove_if(delegates.begin(), delegates.end(),
                                   [&](const Weak<TTModelDelegate>& d) { return d.identity() == self; }),
                    delegates.end());
}

// The model is made lazily: createModel is skipped while the global navigator is delayed. If no
// model exists afterwards, an empty TTModel stands in until delayDidEnd invalidates it.
TTModel* TTModelViewController::model() {
    if (!model_) {
        TTNavigatorQueries* navigator = TTGlobalNavigatorQueries();
        if (!navigator || !navigator->isDelayed()) createModel();
        if (!model_) createInterstitialModel();
    }
    return model_.get();
}

void TTModelViewController::setModel(TTModel* model) {
    if (model == model_.get()) return;
    // Keeps this controller alive through leaving the old model and through refresh.
    Ref<TTModelViewController> keep(this);
    leaveModel();
    // old holds the previous model until return, so it is released only after this controller has
    // left it.
    Ref<TTModel> old = std::exchange(model_, Ref<TTModel>(model));
    if (model_) model_->delegates().emplace_back(this);
    modelError_ = nullptr;
    // A new model has no pending willLoad or didLoad, and its next show counts as the first.
    if (model_) {
        flags_.isModelWillLoadInvalid = false;
        flags_.isModelDidLoadInvalid = false;
        flags_.isModelDidLoadFirstTimeInvalid = false;
        flags_.isModelDidShowFirstTimeInvalid = true;
    }
    refresh();
}

void TTModelViewController::setModelError(Error* error) {
    // Setting the same error again does nothing; a different one, or null, invalidates the view.
    if (error == modelError_.get()) return;
    modelError_.reset(error);
    invalidateView();
}

void TTModelViewController::createInterstitialModel() {
    setModel(make<TTModel>().get());
}

void TTModelViewController::invalidateModel() {
    Ref<TTModelViewController> keep(this);
    // A new model is fetched through model() only when there was one before.
    bool hadModel = model_.get() != nullptr;
    resetViewStates();
    leaveModel();
    Ref<TTModel> old = std::move(model_);
    if (hadModel) model();
}

void TTModelViewController::delayDidEnd() {
    invalidateModel();
}

// ---- loading decisions

bool TTModelViewController::shouldLoad() {
    // Calls model(), so this may create the model.
    return !model()->isLoaded();
}

bool TTModelViewController::shouldReload() {
    // Not while an error is set, so a failing model is not reloaded on every view update.
    return !modelError_ && model()->isOutdated();
}

// ---- driving

void TTModelViewController::refresh() {
    flags_.isViewInvalid = true;
    flags_.isModelDidRefreshInvalid = true;
    Ref<TTModel> model(this->model());
    bool loading = model->isLoading(), loaded = model->isLoaded();
    if (!loading && !loaded && shouldLoad()) {
        model->load(kCacheDefault, false);
    } else if (!loading && loaded && shouldReload()) {
        model->load(kCacheNetwork, false);
    } else if (!loading && shouldLoadMore()) {
        model->load(kCacheDefault, true);
    } else {
        flags_.isModelDidLoadInvalid = true;
        if (isViewAppearing()) updateView();
    }
}

// Always loads from the network, whatever the model's state.
void TTModelViewController::reload() {
    flags_.isViewInvalid = true;
    Ref<TTModel> model(this->model());
    model->load(kCacheNetwork, false);
}

void TTModelViewController::reloadIfNeeded() {
    // Skipped while the model is loading, so reloads do not stack.
    if (shouldReload() && !model()->isLoading()) reload();
}

void TTModelViewController::invalidateView() {
    flags_.isViewInvalid = true;
    if (isViewAppearing()) updateView();
}

void TTModelViewController::updateView() {
    // Guards against re-entry and does nothing between beginUpdates and endUpdates.
    if (!flags_.isViewInvalid || flags_.isViewSuspended || flags_.isUpdatingView) return;
    Ref<TTModelViewController> keep(this);
    flags_.isUpdatingView = true;
    // Makes sure both the model and the view exist before states are computed.
    model();
    view();
    updateViewStates();
    // A frozen state is restored only once the model is showing, then cleared so it applies once.
    if (!frozenState().isNull() && flags_.isShowingModel) {
        Value state = frozenState();
        setFrozenState(Value());
        restoreView(state);
    }
    flags_.isViewInvalid = false;
    flags_.isUpdatingView = false;
    // Runs after isUpdatingView is cleared, so updates the reload triggers are not dropped by the
    // guard.
    reloadIfNeeded();
}

// Hides happen as each state is decided, while shows are collected and run last, in the order
// model, empty, error, loading. So every hide precedes any show.
void TTModelViewController::updateViewStates() {
    Flags& f = flags_;
    if (f.isModelDidRefreshInvalid) {
        didRefreshModel();
        f.isModelDidRefreshInvalid = false;
    }
    if (f.isModelWillLoadInvalid) {
        willLoadModel();
        f.isModelWillLoadInvalid = false;
    }
    if (f.isModelDidLoadInvalid) {
        didLoadModel(f.isModelDidLoadFirstTimeInvalid);
        f.isModelDidLoadInvalid = false;
        f.isModelDidLoadFirstTimeInvalid = false;
        // After each didLoad the model counts as hidden, so a model that can be shown gets
        // showModel(true) again.
        f.isShowingModel = false;
    }

    Ref<TTModel> model(this->model());
    bool toShowModel = false, toShowLoading = false, toShowError = false, toShowEmpty = false;
    // Example: an unloaded model whose shouldLoad is true is hidden. Once it is loaded and
    // canShowModel holds, toShowModel is set only if the model was hidden.
    if ((!model->isLoaded() && shouldLoad()) || !canShowModel()) {
        if (f.isShowingModel) showModel(false);
        f.isShowingModel = false;
    } else {
        toShowModel = !f.isShowingModel;
        f.isShowingModel = true;
    }
    if (model->isLoading()) {
        toShowLoading = !f.isShowingLoading;
        f.isShowingLoading = true;
    } else if (f.isShowingLoading) {
        showLoading(false);
        f.isShowingLoading = false;
    }
    if (modelError_) {
        toShowError = !f.isShowingError;
        f.isShowingError = true;
    } else if (f.isShowingError) {
        showError(false);
        f.isShowingError = false;
    }
    // Empty is shown only when none of loading, model or error is showing.
    if (f.isShowingLoading || f.isShowingModel || f.isShowingError) {
        if (f.isShowingEmpty) {
            showEmpty(false);
            f.isShowingEmpty = false;
        }
    } else {
        toShowEmpty = !f.isShowingEmpty;
        f.isShowingEmpty = true;
    }

    if (toShowModel) {
        showModel(true);
        didShowModel(f.isModelDidShowFirstTimeInvalid);
        f.isModelDidShowFirstTimeInvalid = false;
    }
    if (toShowEmpty) showEmpty(true);
    if (toShowError) showError(true);
    if (toShowLoading) showLoading(true);
}

// Hides every shown state; no pending callback is replayed.
void TTModelViewController::resetViewStates() {
    Flags& f = flags_;
    if (f.isShowingLoading) {
        showLoading(false);
        f.isShowingLoading = false;
    }
    if (f.isShowingModel) {
        showModel(false);
        f.isShowingModel = false;
    }
    if (f.isShowingError) {
        showError(false);
        f.isShowingError = false;
    }
    if (f.isShowingEmpty) {
        showEmpty(false);
        f.isShowingEmpty = false;
    }
}

void TTModelViewController::beginUpdates() {
    flags_.isViewSuspended = true;
}

void TTModelViewController::endUpdates() {
    flags_.isViewSuspended = false;
    // Ending the suspension applies any invalidation at once.
    updateView();
}

// ---- the model's callbacks

void TTModelViewController::modelDidStartLoad(TTModel* model) {
    // Callbacks from any model other than the current one are ignored.
    if (model != model_.get()) return;
    flags_.isModelWillLoadInvalid = true;
    flags_.isModelDidLoadFirstTimeInvalid = true;
    invalidateView();
}

void TTModelViewController::modelDidFinishLoad(TTModel* model) {
    if (model != model_.get()) return;
    // The error is cleared directly, so the view is invalidated only once.
    modelError_ = nullptr;
    flags_.isModelDidLoadInvalid = true;
    invalidateView();
}

void TTModelViewController::model(TTModel* model, Error* error) {
    if (model != model_.get()) return;
    setModelError(error);
}

void TTModelViewController::modelDidCancelLoad(TTModel* model) {
    if (model != model_.get()) return;
    invalidateView();
}

void TTModelViewController::modelDidChange(TTModel* model) {
    if (model != model_.get()) return;
    refresh();
}

void TTModelViewController::modelDidBeginUpdates(TTModel* model) {
    if (model != model_.get()) return;
    beginUpdates();
}

void TTModelViewController::modelDidEndUpdates(TTModel* model) {
    if (model != model_.get()) return;
    endUpdates();
}

// ---- the platform's calls

void TTModelViewController::viewWillAppear(bool animated) {
    // The view is updated before the base class's viewWillAppear runs.
    setViewAppearing(true);
    setHasViewAppeared(true);
    updateView();
    TTViewController::viewWillAppear(animated);
}

void TTModelViewController::didReceiveMemoryWarning() {
    // Read before the base class handles the warning. A view that has appeared but is not
    // appearing now is refreshed afterwards.
    bool frozen = hasViewAppeared() && !isViewAppearing();
    TTViewController::didReceiveMemoryWarning();
    if (frozen) refresh();
}
