// Pull-to-refresh for a table controller: a header above the first row follows the drag, and a release
// at or past kRefreshThreshold (while the model is idle) posts kDragRefreshTableReloadNotification and
// reloads the controller's model from the network. As one of that model's delegates it shows the header's
// activity (with the table's top inset at kLoadingInset so it stays in sight) until the load ends.
//
// The delegate joins the controller's model of the time it is made and leaves that model (held weakly)
// when it goes, whichever model the controller has by then. Main thread only.
#pragma once

#include "platform/foundation/Object.h"
#include "uitoolkit/network/TTModelDelegate.h"
#include "uitoolkit/ui/TTTableHeaderDragRefreshView.h"
#include "uitoolkit/ui/TTTableViewDelegate.h"

inline constexpr const char* kDragRefreshTableReloadNotification = "DragRefreshTableReload";

class TTTableViewDragRefreshDelegate : public TTTableViewVarHeightDelegate, public TTModelDelegate {
public:
    static constexpr float kRefreshThreshold = -65; // content offset y, points
    static constexpr float kLoadingInset = 60;      // points
    static constexpr double kStartDuration = 0.2;   // seconds
    static constexpr double kEndDuration = 0.3;     // seconds

    // Places the header above the controller's table and joins the controller's model.
    explicit TTTableViewDragRefreshDelegate(TTTableViewController* controller);
    ~TTTableViewDragRefreshDelegate() override;

    TTTableHeaderDragRefreshView* headerView() const { return headerView_.get(); }
    void setHeaderView(TTTableHeaderDragRefreshView* view) { headerView_.reset(view); }
    bool isDragging() const { return isDragging_; }

    void scrollViewWillBeginDragging(platform::ScrollView* scrollView) override;
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView* scrollView, bool willDecelerate) override;

    void modelDidStartLoad(TTModel* model) override;
    void modelDidFinishLoad(TTModel* model) override;
    void model(TTModel* model, platform::Error* error) override;
    void modelDidCancelLoad(TTModel* model) override;

private:
    void loadEnded();

    platform::Ref<TTTableHeaderDragRefreshView> headerView_;
    platform::Weak<TTModel> model_; // the model joined
    bool isDragging_ = false;
};
