// A screen bound to a model: it loads the model when it needs to and shows the model's condition through
// four hooks (showLoading, showModel, showEmpty, showError, each with a show flag) that subclasses
// implement. Changes only mark the view invalid; `updateView` brings it up to date while the view is
// appearing (or when it comes to appear), never nested and never between beginUpdates and endUpdates.
//
// The model is made on first use by `createModel`; while the global navigator holds a delay open none is
// made, and a plain TTModel stands in (the interstitial model) until `delayDidEnd`. The controller is one
// of its model's delegates while it holds it, and only its own model's callbacks count.
//
// A failed load is kept as `modelError` (and shown) until a load finishes; while it is kept the model is
// not reloaded. Main thread only.
#pragma once

#include "platform/net/Error.h"
#include "uitoolkit/network/TTModel.h"
#include "uitoolkit/network/TTModelDelegate.h"
#include "uitoolkit/ui/TTViewController.h"

class TTModelViewController : public TTViewController, public TTModelDelegate {
public:
    // What is pending and what is shown. Initially only isViewInvalid.
    struct Flags {
        bool isModelDidRefreshInvalid = false;
        bool isModelWillLoadInvalid = false;
        bool isModelDidLoadInvalid = false;
        bool isModelDidLoadFirstTimeInvalid = false;
        bool isModelDidShowFirstTimeInvalid = false;
        bool isViewInvalid = true;
        bool isViewSuspended = false;
        bool isUpdatingView = false;
        bool isShowingEmpty = false;
        bool isShowingLoading = false;
        bool isShowingModel = false;
        bool isShowingError = false;
    };

    TTModelViewController() = default;
    // Leaves its model's delegates.
    ~TTModelViewController() override;

    // ---- the model
    // The model, made when there is none (see above); never null.
    TTModel* model();
    // Joins the new model's delegates and refreshes; null leaves the controller without one until asked.
    void setModel(TTModel* model);
    platform::Error* modelError() const { return modelError_.get(); }
    // Invalidates the view when the error changes.
    void setModelError(platform::Error* error);
    // Empty: subclasses make their model here with setModel.
    virtual void createModel() {}
    // A plain TTModel: loaded, never loading.
    virtual void createInterstitialModel();
    bool isModelCreated() const { return model_.get() != nullptr; }
    // Hides what shows, drops the model and, when there was one, makes the next.
    void invalidateModel();
    // The navigator's delay ended: the real model can be made now.
    virtual void delayDidEnd();

    // ---- loading decisions
    // The model is not loaded.
    virtual bool shouldLoad();
    // No error is kept and the model is outdated.
    virtual bool shouldReload();
    virtual bool shouldLoadMore() { return false; }
    virtual bool canShowModel() { return true; }

    // ---- driving
    // Loads what the decisions call for, else marks the model loaded and updates the view.
    void refresh();
    // Loads from the network.
    void reload();
    void reloadIfNeeded();
    void invalidateView();
    void updateView();
    virtual void updateViewStates();
    void resetViewStates();
    virtual void beginUpdates();
    virtual void endUpdates();

    const Flags& flags() const { return flags_; }

    // ---- hooks (empty here)
    virtual void didRefreshModel() {}
    virtual void willLoadModel() {}
    virtual void didLoadModel(bool firstTime) { (void)firstTime; }
    virtual void didShowModel(bool firstTime) { (void)firstTime; }
    virtual void showLoading(bool show) { (void)show; }
    virtual void showModel(bool show) { (void)show; }
    virtual void showEmpty(bool show) { (void)show; }
    virtual void showError(bool show) { (void)show; }

    // ---- the model's callbacks
    void modelDidStartLoad(TTModel* model) override;
    void modelDidFinishLoad(TTModel* model) override;
    void model(TTModel* model, platform::Error* error) override;
    void modelDidCancelLoad(TTModel* model) override;
    void modelDidChange(TTModel* model) override;
    void modelDidBeginUpdates(TTModel* model) override;
    void modelDidEndUpdates(TTModel* model) override;

    // ---- the platform's calls
    void viewWillAppear(bool animated) override;
    // Off screen: freezes the view's state, then refreshes.
    void didReceiveMemoryWarning() override;

private:
    void leaveModel();

    platform::Ref<TTModel> model_;
    platform::Ref<platform::Error> modelError_;
    Flags flags_;
};
