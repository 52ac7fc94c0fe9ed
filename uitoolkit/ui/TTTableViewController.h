// A model screen shown through a table: a data source (whose model the controller watches) fills the
// table, a table delegate made by `createDelegate` answers it, and the loading, empty and error states are
// views laid over the table in an overlay container. The model's row changes become the table's row
// operations while the model shows; a banner can sit along the table's bottom and a menu can slide in
// under a row. The scroll offset is saved as "scrollOffsetY". Main thread only.
#pragma once

#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/TableView.h"
#include "uitoolkit/ui/TTModelViewController.h"
#include "uitoolkit/ui/TTTableViewDataSource.h"

class TTTableViewDelegate;

class TTTableViewController : public TTModelViewController {
public:
    static constexpr float kBannerHeight = 22;         // points
    static constexpr double kMenuDuration = 0.2;       // seconds
    static constexpr double kTransitionDuration = 0.3; // seconds: fade-outs, the banner
    static constexpr const char* kScrollOffsetYKey = "scrollOffsetY";

    TTTableViewController();
    ~TTTableViewController() override;
    // Plain (0) or grouped (1).
    bool initWithStyle(platform::TableViewStyle style);
    platform::TableViewStyle tableViewStyle() const { return tableViewStyle_; }

    // ---- hooks
    // A TTTableViewVarHeightDelegate with variableHeightRows, else a TTTableViewDelegate.
    virtual platform::Ref<TTTableViewDelegate> createDelegate();
    virtual bool shouldOpenURL(const std::string& URL) {
        (void)URL;
        return true;
    }
    // Opens the object's URL value, when it has one, through the navigator.
    virtual void didSelectObject(const platform::Value& object, platform::IndexPath indexPath);
    // Hides the menu.
    virtual void didBeginDragging();
    virtual void didEndDragging() {}
    virtual std::string defaultTitleForLoading();

    // ---- the table (a TTTableView in the view's bounds, made on first use)
    platform::TableView* tableView();
    // Null also drops the banner and the overlay.
    void setTableView(platform::TableView* tableView);
    TTTableViewDelegate* tableDelegate() const { return tableDelegate_.get(); }

    TTTableViewDataSource* dataSource() const { return dataSource_.get(); }
    // Holds the source, takes its model and shows nothing until the model shows.
    virtual void setDataSource(TTTableViewDataSource* dataSource);
    void createInterstitialModel() override;
    bool variableHeightRows() const { return variableHeightRows_; }
    void setVariableHeightRows(bool variable);
    bool showTableShadows() const { return showTableShadows_; }
    void setShowTableShadows(bool show) { showTableShadows_ = show; }

    // ---- the views over the table (held)
    platform::View* tableBannerView() const { return tableBannerView_.get(); }
    void setTableBannerView(platform::View* view) { setTableBannerView(view, true); }
    void setTableBannerView(platform::View* view, bool animated);
    platform::View* tableOverlayView() const { return tableOverlayView_.get(); }
    void setTableOverlayView(platform::View* view) { tableOverlayView_.reset(view); }
    // The view becomes the overlay container, framed over the table (the old one goes, faded when
    // animated).
    void setTableOverlayView(platform::View* view, bool animated);
    platform::View* loadingView() const { return loadingView_.get(); }
    void setLoadingView(platform::View* view);
    platform::View* errorView() const { return errorView_.get(); }
    void setErrorView(platform::View* view);
    platform::View* emptyView() const { return emptyView_.get(); }
    void setEmptyView(platform::View* view);
    platform::View* menuView() const { return menuView_.get(); }

    virtual platform::Rect rectForOverlayView();
    platform::Rect rectForBannerView();
    void layoutOverlayView();
    void layoutBannerView();
    void addToOverlayView(platform::View* view);
    // Drops the container once it is empty.
    void resetOverlayView();
    // Fades the view out over kTransitionDuration, then removes it.
    void fadeOutView(platform::View* view);

    // ---- the menu under a row
    void showMenu(platform::View* view, platform::TableViewCell* cell, bool animated);
    void hideMenu(bool animated);

    // ---- the model
    bool canShowModel() override;
    void showLoading(bool show) override;
    void showEmpty(bool show) override;
    void showError(bool show) override;
    void showModel(bool show) override;
    void didShowModel(bool firstTime) override;
    void didLoadModel(bool firstTime) override;
    void modelDidInsertObject(TTModel* model, platform::Object* object,
                              platform::IndexPath indexPath) override;
    void modelDidUpdateObject(TTModel* model, platform::Object* object,
                              platform::IndexPath indexPath) override;
    void modelDidDeleteObject(TTModel* model, platform::Object* object,
                              platform::IndexPath indexPath) override;
    void beginUpdates() override;
    void endUpdates() override;

    // ---- saving
    bool persistView(platform::Value& state) override;
    void restoreView(const platform::Value& state) override;

    // ---- keyboard
    void keyboardDidAppear(bool animated, platform::Rect bounds) override;
    void keyboardWillDisappear(bool animated, platform::Rect bounds) override;
    void keyboardDidDisappear(bool animated, platform::Rect bounds) override;

    // ---- the view's life
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);

private:
    enum class Change { Insert, Update, Delete };
    // A data source's answer whose row is negative names its section alone.
    void modelDidChangeObject(Change change, TTModel* model, platform::Object* object,
                              platform::IndexPath indexPath);
    void updateTableDelegate();
    void setStateView(platform::Ref<platform::View>& slot, platform::View* view);
    // The error view (or none) for a state's texts and image.
    platform::Ref<platform::View> stateView(const std::string& title, const std::string& subtitle,
                                            platform::Image* image);
    void detachTable();

    platform::Ref<platform::TableView> tableView_;
    platform::Ref<platform::View> tableBannerView_, tableOverlayView_;
    platform::Ref<platform::View> loadingView_, errorView_, emptyView_;
    platform::Ref<platform::Timer> bannerTimer_;
    platform::Ref<platform::View> menuView_;
    platform::Ref<platform::TableViewCell> menuCell_;
    platform::TableViewStyle tableViewStyle_ = platform::TableViewStyle::Plain;
    platform::InterfaceOrientation lastInterfaceOrientation_{};
    bool variableHeightRows_ = false, showTableShadows_ = false, editing_ = false;
    platform::Ref<TTTableViewDataSource> dataSource_;
    platform::Ref<TTTableViewDelegate> tableDelegate_;
};
