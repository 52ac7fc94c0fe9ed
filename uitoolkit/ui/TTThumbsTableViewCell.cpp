/*
 * Keeps a row's thumb views in step with its photo and its column count: the view at place i shows
 * the source's photo at the row photo's index plus i, and is hidden when the source has none
 * there. Each layout places the views side by side from thumbOrigin_, each thumbSize_ wide with
 * kSpacing between them. A touch maps the view's place back to a photo index in the same way
 * before it reaches the delegate.
 */
#include "uitoolkit/ui/TTThumbsTableViewCell.h"

#include <algorithm>

#include "platform/foundation/Selector.h"

using platform::Ref;

bool TTThumbsTableViewCell::initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) {
    if (!TTTableViewCell::initWithStyle(style, std::move(reuseIdentifier))) return false;
    setAccessoryType(platform::TableViewCellAccessoryType::None);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    return true;
}

void TTThumbsTableViewCell::setPhoto(TTPhoto* photo) {
    // Setting the same photo again leaves the views untouched.
    if (photo == photo_.get()) return;
    photo_.reset(photo);
    for (size_t i = 0; i < thumbViews_.size(); ++i) {
        if (photo_)
            assignPhotoAtIndex(photo_->index() + int(i), thumbViews_[i].get());
        else
            thumbViews_[i]->setThumbURL({});
    }
}

void TTThumbsTableViewCell::assignPhotoAtIndex(int index, TTThumbView* view) {
    TTPhotoSource* source = photo_ ? photo_->photoSource() : nullptr;
    TTPhoto* photo = source ? source->photoAtIndex(index) : nullptr;
    view->setThumbURL(photo ? photo->URLForVersion(TTPhotoVersionThumbnail) : std::string());
    view->setHidden(!photo);
}

void TTThumbsTableViewCell::setThumbSize(float size) {
    thumbSize_ = size;
    setNeedsLayout();
}

void TTThumbsTableViewCell::setThumbOrigin(platform::Point origin) {
    thumbOrigin_ = origin;
    setNeedsLayout();
}

void TTThumbsTableViewCell::setColumnCount(int count) {
    if (count == columnCount_) return;
    // Growing discards every view and rebuilds from place 0, so each new view gets its photo
    // below; shrinking keeps all views, e.g. going from 4 to 3 keeps four, all still laid out and
    // still touchable.
    if (count > columnCount_) {
        for (const Ref<TTThumbView>& view : thumbViews_)
            view->removeFromSuperview();
        thumbViews_.clear();
    }
    columnCount_ = count;
    // The loop starts after the views that were kept, which is zero after a rebuild.
    for (int i = int(thumbViews_.size()); i < count; ++i) {
        Ref<TTThumbView> view = platform::makeView<TTThumbView>(platform::RectZero);
        view->addTarget(this, SEL(TTThumbsTableViewCell, thumbTouched), platform::ControlEventTouchUpInside);
        contentView()->addSubview(view.get());
        thumbViews_.push_back(view);
        // A view made before any photo is set stays empty until setPhoto fills it.
        if (photo_) assignPhotoAtIndex(photo_->index() + i, view.get());
    }
    setNeedsLayout();
}

void TTThumbsTableViewCell::thumbTouched(platform::Object* sender) {
    auto at = std::find_if(thumbViews_.begin(), thumbViews_.end(),
                           [sender](const Ref<TTThumbView>& view) { return view.get() == sender; });
    if (at == thumbViews_.end() || !photo_ || !photo_->photoSource()) return;
    // For example, place 2 in a row starting at photo 8 is photo 10.
    int index = int(at - thumbViews_.begin()) + photo_->index();
    TTPhoto* photo = photo_->photoSource()->photoAtIndex(index);
    if (photo && delegate_) delegate_->thumbsTableViewCellDidSelectPhoto(this, photo);
}

void TTThumbsTableViewCell::suspendLoading(bool suspended) {
    for (const Ref<TTThumbView>& view : thumbViews_)
        view->suspendLoadingImages(suspended);
}

void TTThumbsTableViewCell::layoutSubviews() {
    // The base lays out first, and the thumbnails are then placed over it.
    TTTableViewCell::layoutSubviews();
    layoutThumbViews();
}

void TTThumbsTableViewCell::layoutThumbViews() {
    // Place i sits at x = origin.x + i × (size + spacing); with the defaults, place 1 is at 4 + 79
    // = 83.
    for (size_t i = 0; i < thumbViews_.size(); ++i)
        thumbViews_[i]->setFrame(platform::makeRect(thumbOrigin_.x + float(i) * (thumbSize_ + kSpacing),
                                                    thumbOrigin_.y, thumbSize_, thumbSize_));
}
