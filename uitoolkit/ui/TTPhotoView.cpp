/*
 * An image view for one photo that prefers a cached preview version before the large one, with a
 * status label, a spinner and a caption laid over it. showStatus and showProgress hide each other
 * and the caption, and each makes its subview on first need with the alpha set by hidesExtras. The
 * image view's load callbacks drive the spinner and the status, and the first loaded image gives
 * an unmeasured photo its size. layoutSubviews places the labels near the bottom of the screen.
 */
#include "uitoolkit/ui/TTPhotoView.h"

#include <cmath>

#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTPhotoSource.h"
#include "uitoolkit/ui/TTScreenMetrics.h"

using platform::Ref;

namespace {
constexpr double kFastTransitionDuration = 0.2; // seconds

Ref<TTLabel> makeLabel(TTStyle* style) {
    Ref<TTLabel> label = platform::makeView<TTLabel>(platform::RectZero);
    label->setStyle(style);
    label->setOpaque(false);
    return label;
}
} // namespace

TTPhotoView::~TTPhotoView() {
    // Cancels the main queue's requests that have this view as delegate before it goes, then
    // detaches the delegate.
    TTURLRequestQueue::mainQueue()->cancelRequestsWithDelegate(this);
    setDelegate(nullptr);
}

bool TTPhotoView::initWithFrame(platform::Rect frame) {
    if (!TTImageView::initWithFrame(frame)) return false;
    setClipsToBounds(false);
    return true;
}

bool TTPhotoView::sourceIsLoading() const {
    TTPhotoSource* source = photo_ ? photo_->photoSource() : nullptr;
    return source && source->isLoading();
}

void TTPhotoView::setPhoto(TTPhoto* photo) {
    // The same photo returns early, but null always resets; a new photo clears the version and the
    // URL path.
    if (photo && photo == photo_.get()) return;
    // Keeps this view alive while the setters below run.
    Ref<TTPhotoView> keep(this);
    photo_.reset(photo);
    photoVersion_ = TTPhotoVersionNone;
    setUrlPath("");
    showCaption(photo ? photo->caption() : std::string());
    // No photo, or a source still loading, shows the spinner; otherwise any status text is
    // cleared.
    if (!photo || sourceIsLoading())
        showProgress(0);
    else
        showStatus("");
}

bool TTPhotoView::loadVersion(TTPhotoVersion version, bool fromNetwork) {
    if (!photo_) return false;
    std::string url = photo_->URLForVersion(version);
    if (url.empty()) return false;
    // Without the network, a version counts only when the shared cache already holds its image.
    if (!fromNetwork && !TTURLCache::sharedCache()->imageForURL(url)) return false;
    photoVersion_ = version;
    setUrlPath(url);
    return true;
}

bool TTPhotoView::loadPreview(bool fromNetwork) {
    // Large, then small, come from the cache only; the thumbnail alone may come from the network,
    // when fromNetwork is set. The first success stops the chain.
    return loadVersion(TTPhotoVersionLarge, false) || loadVersion(TTPhotoVersionSmall, false) ||
           loadVersion(TTPhotoVersionThumbnail, fromNetwork);
}

void TTPhotoView::loadImage() {
    if (!photo_) return;
    // Unlike loadPreview, the large version is set with no cache check.
    photoVersion_ = TTPhotoVersionLarge;
    setUrlPath(photo_->URLForVersion(TTPhotoVersionLarge));
}

void TTPhotoView::showStatus(const std::string& text) {
    if (!text.empty()) {
        if (!statusLabel_) {
            statusLabel_ =
                makeLabel(TTStyleSheet::globalStyleSheet()->styleWithSelector("photoStatusLabel").get());
            statusLabel_->setAlpha(hidesExtras_ ? 0 : 1);
            addSubview(statusLabel_.get());
        }
        statusLabel_->setText(text);
        statusLabel_->setHidden(false);
        // A status replaces the spinner and hides the caption; showProgress(-1) does not call back
        // here, so there is no cycle.
        showProgress(-1);
        if (captionLabel_) captionLabel_->setHidden(true);
        setNeedsLayout();
    } else {
        if (statusLabel_) {
            statusLabel_->setText(text);
            statusLabel_->setHidden(true);
        }
        // Clearing the status shows the caption again and leaves the spinner as it is.
        if (captionLabel_) captionLabel_->setHidden(false);
    }
}

void TTPhotoView::showProgress(float progress) {
    if (progress >= 0) {
        if (!statusSpinner_) {
            statusSpinner_ = platform::make<platform::ActivityIndicatorView>();
            statusSpinner_->initWithActivityIndicatorStyle(platform::ActivityIndicatorViewStyle::WhiteLarge);
            statusSpinner_->setAlpha(hidesExtras_ ? 0 : 1);
            addSubview(statusSpinner_.get());
        }
        statusSpinner_->startAnimating();
        statusSpinner_->setHidden(false);
        // The spinner replaces any status, and clearing the status shows the caption again.
        showStatus("");
        setNeedsLayout();
    } else {
        if (statusSpinner_) {
            statusSpinner_->stopAnimating();
            statusSpinner_->setHidden(true);
        }
        // Hiding the spinner keeps the caption hidden while a status text shows.
        if (captionLabel_ && statusLabel_ && !statusLabel_->text().empty()) captionLabel_->setHidden(true);
    }
}

void TTPhotoView::showCaption(const std::string& caption) {
    if (!caption.empty() && !captionLabel_) {
        // A caption style set on the view wins over the sheet's photoCaption style; the label is
        // made only for a non-empty caption and reused after that.
        Ref<TTStyle> style(captionStyle_.get());
        if (!style) style = TTStyleSheet::globalStyleSheet()->styleWithSelector("photoCaption");
        captionLabel_ = makeLabel(style.get());
        captionLabel_->setAlpha(hidesCaption_ || hidesExtras_ ? 0 : 1);
        addSubview(captionLabel_.get());
    }
    if (captionLabel_) captionLabel_->setText(caption);
    setNeedsLayout();
}

void TTPhotoView::setHidesCaption(bool hides) {
    hidesCaption_ = hides;
    if (captionLabel_) captionLabel_->setAlpha(hides ? 0 : 1);
}

void TTPhotoView::setHidesExtras(bool hides) {
    if (hides == hidesExtras_) return;
    hidesExtras_ = hides;
    // apply reads the flags when it runs, and the caption stays hidden while hidesCaption is set.
    auto apply = [this] {
        float alpha = hidesExtras_ ? 0 : 1;
        if (statusSpinner_) statusSpinner_->setAlpha(alpha);
        if (statusLabel_) statusLabel_->setAlpha(alpha);
        if (captionLabel_) captionLabel_->setAlpha(!hidesExtras_ && !hidesCaption_ ? 1 : 0);
    };
    // Hiding takes effect at once; showing fades in over kFastTransitionDuration.
    if (hides)
        apply();
    else
        platform::View::animateWithDuration(kFastTransitionDuration, apply);
}

void TTPhotoView::setImage(platform::Image* image) {
    bool isDefault = image && image == defaultImage();
    if (isDefault && photo_ && !urlPath().empty() && urlPath() == photo_->URLForVersion(TTPhotoVersionLarge))
        return; // the preview stays up while the full size loads
    // The placeholder is centred at its own size; real images fill the view, keeping their aspect.
    setContentMode(isDefault ? platform::ViewContentMode::Center
                             : platform::ViewContentMode::ScaleAspectFill);
    TTImageView::setImage(image);
}

void TTPhotoView::imageViewDidStartLoad() {
    showProgress(0);
}

void TTPhotoView::imageViewDidLoadImage(platform::Image* image) {
    // While the photo source is still loading, the spinner stays.
    if (!sourceIsLoading()) {
        showProgress(-1);
        showStatus("");
    }
    // A width of 0 marks an unmeasured photo, so only the first image loaded sets its size.
    if (photo_ && image && photo_->size().width == 0) {
        photo_->setSize(image->size());
        // The scroll view refits the page to the measured size.
        if (platform::View* parent = superview()) parent->setNeedsLayout();
    }
}

void TTPhotoView::imageViewDidFailLoadWithError(platform::Error* error) {
    // The spinner shows first; with an error, showStatus then replaces it with the error's text,
    // and with null the spinner stays.
    showProgress(0);
    if (error) showStatus(TTDescriptionForError(error));
}

void TTPhotoView::layoutSubviews() {
    TTImageView::layoutSubviews();
    platform::Rect screen = TTScreenBounds();
    float toolbar = TTToolbarHeight();
    platform::Rect b = bounds();
    // Labels are screen-wide and centred on the view's centre, so they may reach past a narrower
    // view; clipping is turned off in initWithFrame.
    float cx = b.origin.x + b.size.width / 2, cy = b.origin.y + b.size.height / 2;
    for (TTLabel* label : {statusLabel_.get(), captionLabel_.get()}) {
        if (!label) continue;
        // An empty label gets a zero frame, which the spinner placement below reads as no caption.
        if (label->text().empty()) {
            label->setFrame(platform::RectZero);
            continue;
        }
        // Both labels get the same frame, one per pass: screen height 480, toolbar 44 and label
        // height 20 give y = cy + floor(240 - 64) = cy + 176.
        float h = label->sizeThatFits(platform::Size{screen.size.width, 0}).height;
        label->setFrame(platform::makeRect(cx - screen.size.width / 2,
                                           cy + std::floor(screen.size.height / 2 - (toolbar + h)),
                                           screen.size.width, h));
    }
    if (statusSpinner_) {
        platform::Size spinner = statusSpinner_->frame().size;
        float x = b.origin.x + std::floor(b.size.width / 2 - spinner.width / 2);
        float y;
        if (captionLabel_ && captionLabel_->frame().size.height > 0) {
            // With a caption showing, the spinner sits one and a half spinner heights above it:
            // height 37 puts it 55 above.
            y = captionLabel_->frame().origin.y - std::floor(1.5f * spinner.height);
        } else {
            // Otherwise it sits below the placeholder: screen 480, image 100, bounds 480 and
            // spinner 37 give y = 290 - 0 + 18 = 308.
            float imageHeight = defaultImage() ? defaultImage()->size().height : 0;
            y = (screen.size.height / 2 + imageHeight / 2) -
                std::floor(screen.size.height / 2 - b.size.height / 2) + std::floor(spinner.height / 2);
        }
        statusSpinner_->setFrame(platform::makeRect(x, y, spinner.width, spinner.height));
    }
}
