// What sits above a table's first row for pull-to-refresh: an arrow, a status line, an activity indicator
// while loading and the time of the last update. Fonts, colours and the arrow come from the global style
// sheet at creation. Main thread only.
#pragma once

#include <optional>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

enum TTTableHeaderDragRefreshStatus : int {
    TTTableHeaderDragRefreshReleaseToReload = 0,
    TTTableHeaderDragRefreshPullToReload = 1,
    TTTableHeaderDragRefreshLoading = 2,
};

class TTTableHeaderDragRefreshView : public platform::View {
public:
    static constexpr double kFlipDuration = 0.18; // seconds

    ~TTTableHeaderDragRefreshView() override;
    // Builds the labels (status: pull), the arrow (turned half a circle) and the indicator along the
    // bottom of the frame.
    bool initWithFrame(platform::Rect frame) override;

    // Other values leave the status line as it is.
    void setStatus(int status);
    // None: "Last updated: never".
    void setUpdateDate(std::optional<platform::Date> date);
    void setCurrentDate();
    const std::optional<platform::Date>& lastUpdatedDate() const { return lastUpdatedDate_; }
    // On: the indicator runs in place of the arrow, status loading.
    void showActivity(bool shown);
    // Turns the arrow the other way (over kFlipDuration when animated).
    void flipImageAnimated(bool animated);
    bool isFlipped() const { return isFlipped_; }
    void setIsFlipped(bool flipped) { isFlipped_ = flipped; }

    // The subviews, owned by the view.
    platform::Label* lastUpdatedLabel() const { return lastUpdatedLabel_.get(); }
    platform::Label* statusLabel() const { return statusLabel_.get(); }
    platform::ImageView* arrowImage() const { return arrowImage_.get(); }
    platform::ActivityIndicatorView* activityView() const { return activityView_.get(); }

private:
    std::optional<platform::Date> lastUpdatedDate_;
    platform::Ref<platform::Label> lastUpdatedLabel_, statusLabel_;
    platform::Ref<platform::ImageView> arrowImage_;
    platform::Ref<platform::ActivityIndicatorView> activityView_;
    bool isFlipped_ = false;
};
