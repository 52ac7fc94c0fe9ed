/*
 * Adds pull-to-refresh to a table controller. The constructor places a header view just above the
 * table's content and adds this object to the controller's model's delegate list. The scroll
 * callbacks flip the header between its pull and release states around kRefreshThreshold, but only
 * while isDragging_ is set by a user drag. Ending a drag past the threshold while the model is
 * idle posts a notification and starts a load. The model callbacks then show activity under a top
 * inset, and finish, error and cancel each undo this through loadEnded.
 */
#include "uitoolkit/ui/TTTableViewDragRefreshDelegate.h"

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "uitoolkit/network/TTURLRequest.h"
#include "uitoolkit/network/TTURLRequestModel.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTTableViewController.h"

using namespace platform;

namespace {

// Only a TTURLRequestModel that reports a load time yields a date; any other model type, or one
// with no load time, gives nullopt.
std::optional<Date> loadedDate(TTModel* model) {
    if (auto* requestModel = dynamic_cast<TTURLRequestModel*>(model))
        if (std::optional<double> time = requestModel->loadedTime()) return Date{*time};
    return std::nullopt;
}

} // namespace

TTTableViewDragRefreshDelegate::TTTableViewDragRefreshDelegate(TTTableViewController* controller)
    : TTTableViewVarHeightDelegate(controller) {
    TableView* table = controller->tableView();
    Rect bounds = table->bounds();
    headerView_ = make<TTTableHeaderDragRefreshView>();
    // The header is the table's own size, placed one full height above y = 0. For a 480-point
    // table it spans -480 to 0, so it shows only when the content is pulled down.
    headerView_->initWithFrame(makeRect(0, -bounds.size.height, bounds.size.width, bounds.size.height));
    headerView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    // The background is set only if the global sheet is a TTDefaultStyleSheet that supplies a
    // color; otherwise the header keeps its own.
    if (auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet()))
        if (Ref<Color> background = sheet->tableRefreshHeaderBackgroundColor())
            headerView_->setBackgroundColor(background.get());
    // Starts with no date; it is replaced below if the model already has a load time.
    headerView_->setUpdateDate(std::nullopt);
    table->addSubview(headerView_.get());
    // Pulling past the top needs a table that bounces.
    table->setBounces(true);
    table->setAlwaysBounceVertical(true);

    TTModel* model = controller->model();
    // The model holds this object weakly. model_ remembers which model was joined, so the
    // destructor leaves that model even if the controller switches models later.
    model->delegates().emplace_back(this);
    model_ = model;
    if (std::optional<Date> date = loadedDate(model)) headerView_->setUpdateDate(date);
}

TTTableViewDragRefreshDelegate::~TTTableViewDragRefreshDelegate() {
    // If the model is already gone there is no list to leave. Every matching entry is erased, so
    // duplicates go too.
    if (Ref<TTModel> model = model_.lock()) {
        // By identity: this object's weak references already read as null.
        const void* self = static_cast<TTModelDelegate*>(this);
        auto& delegates = model->delegates();
        delegates.erase(std::remove_if(delegates.begin(), delegates.end(),
                                       [&](const Weak<TTModelDelegate>& d) { return d.identity() == self; }),
                        delegates.end());
    }
}

void TTTableViewDragRefreshDelegate::scrollViewWillBeginDragging(ScrollView* scrollView) {
    TTTableViewVarHeightDelegate::scrollViewWillBeginDragging(scrollView);
    isDragging_ = true;
}

void TTTableViewDragRefreshDelegate::scrollViewDidScroll(ScrollView* scrollView) {
    TTTableViewVarHeightDelegate::scrollViewDidScroll(scrollView);
    if (!isDragging_) return;
    float y = scrollView->contentOffset().y;
    // With kRefreshThreshold at -65: an unflipped header at y = -70 flips to release. Dragging
    // back to y = -30 flips it to pull again, unless the model is loading.
    if (headerView_->isFlipped() && y > kRefreshThreshold && y < 0 && !controller()->model()->isLoading()) {
        headerView_->flipImageAnimated(true);
        headerView_->setStatus(TTTableHeaderDragRefreshPullToReload);
    } else if (!headerView_->isFlipped() && y < kRefreshThreshold) {
        headerView_->flipImageAnimated(true);
        headerView_->setStatus(TTTableHeaderDragRefreshReleaseToReload);
    }
}

void TTTableViewDragRefreshDelegate::scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) {
    // Holds this object, and below the model, until the method returns, across the notification
    // and the load it starts.
    Ref<TTTableViewDragRefreshDelegate> keep(this);
    TTTableViewVarHeightDelegate::scrollViewDidEndDragging(scrollView, willDecelerate);
    Ref<TTModel> model(controller()->model());
    // The comparison is <=, so an offset of exactly -65 also reloads.
    if (scrollView->contentOffset().y <= kRefreshThreshold && !model->isLoading()) {
        NotificationCenter::defaultCenter().postNotificationName(kDragRefreshTableReloadNotification,
                                                                 nullptr);
        model->load(kCacheNetwork, false);
    }
    // Cleared whether or not a reload began, so scrolling during deceleration leaves the header
    // alone.
    isDragging_ = false;
}

void TTTableViewDragRefreshDelegate::modelDidStartLoad(TTModel*) {
    headerView_->showActivity(true);
    TableView* table = controller()->tableView();
    // A top inset of kLoadingInset (60) keeps the lower 60 points of the header in view while
    // loading, animated over 0.2 s.
    View::animateWithDuration(kStartDuration, [&] {
        table->setContentInset(EdgeInsets{kLoadingInset, 0, 0, 0});
    });
}

// Shared by finish, error and cancel. It unflips the arrow, resets the status, hides activity and
// animates the inset back to zero over 0.3 s.
void TTTableViewDragRefreshDelegate::loadEnded() {
    headerView_->flipImageAnimated(false);
    headerView_->setStatus(TTTableHeaderDragRefreshReleaseToReload);
    headerView_->showActivity(false);
    TableView* table = controller()->tableView();
    View::animateWithDuration(kEndDuration, [&] { table->setContentInset(EdgeInsets{}); });
}

void TTTableViewDragRefreshDelegate::modelDidFinishLoad(TTModel* model) {
    loadEnded();
    // Uses the model's own load time when known, else the current date.
    std::optional<Date> date = loadedDate(model);
    if (date)
        headerView_->setUpdateDate(date);
    else
        headerView_->setCurrentDate();
}

// A failed load only resets the header; the shown date stays as it was.
void TTTableViewDragRefreshDelegate::model(TTModel*, Error*) {
    loadEnded();
}

void TTTableViewDragRefreshDelegate::modelDidCancelLoad(TTModel*) {
    loadEnded();
}
