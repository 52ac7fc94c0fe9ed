// One row of the thumbnail grid: a row of thumb views showing the photos from the row's photo (its first)
// onwards. Places past the source's last photo are hidden. A touched thumbnail reports its photo to the
// delegate. Lengths are points. Main thread only.
#pragma once

#include <vector>

#include "uitoolkit/ui/TTPhoto.h"
#include "uitoolkit/ui/TTPhotoSource.h"
#include "uitoolkit/ui/TTTableViewCell.h"
#include "uitoolkit/ui/TTThumbView.h"

class TTThumbsTableViewCell;

class TTThumbsTableViewCellDelegate {
public:
    virtual ~TTThumbsTableViewCellDelegate() = default;
    virtual void thumbsTableViewCellDidSelectPhoto(TTThumbsTableViewCell* cell, TTPhoto* photo) = 0;
};

class TTThumbsTableViewCell : public TTTableViewCell {
public:
    static constexpr float kSpacing = 4;

    bool initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) override;

    platform::Object* object() const override { return photo_.get(); }
    void setObject(platform::Object* object) override { setPhoto(dynamic_cast<TTPhoto*>(object)); }
    TTPhoto* photo() const { return photo_.get(); }
    void setPhoto(TTPhoto* photo);

    // Not owned.
    TTThumbsTableViewCellDelegate* delegate() const { return delegate_; }
    void setDelegate(TTThumbsTableViewCellDelegate* delegate) { delegate_ = delegate; }

    float thumbSize() const { return thumbSize_; }
    void setThumbSize(float size);
    platform::Point thumbOrigin() const { return thumbOrigin_; }
    void setThumbOrigin(platform::Point origin);
    int columnCount() const { return columnCount_; }
    // A larger count rebuilds the thumb views; a smaller one keeps the extra views where they are.
    void setColumnCount(int count);
    const std::vector<platform::Ref<TTThumbView>>& thumbViews() const { return thumbViews_; }

    void assignPhotoAtIndex(int index, TTThumbView* view);
    void thumbTouched(platform::Object* sender);
    void suspendLoading(bool suspended);

    void layoutSubviews() override;
    void layoutThumbViews();

private:
    platform::Ref<TTPhoto> photo_;
    std::vector<platform::Ref<TTThumbView>> thumbViews_;
    float thumbSize_ = 75;
    platform::Point thumbOrigin_{kSpacing, 0};
    int columnCount_ = 0;
    TTThumbsTableViewCellDelegate* delegate_ = nullptr;
};
