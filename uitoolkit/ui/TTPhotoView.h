// One page of the photo browser: a URL image view that shows the best version of its photo the cache
// holds, then the full size, with a spinner while loading, a status line for errors and empty sets, and
// the photo's caption above the toolbar. The extras (spinner, status, caption) fade out while the page is
// zoomed or turned, and the caption while the bars are hidden.
//
// Styles come from the global style sheet: "photoStatusLabel" and, unless a caption style is given,
// "photoCaption". Main thread only.
#pragma once

#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "uitoolkit/ui/TTImageView.h"
#include "uitoolkit/ui/TTLabel.h"
#include "uitoolkit/ui/TTPhoto.h"

class TTPhotoView : public TTImageView {
public:
    ~TTPhotoView() override;
    bool initWithFrame(platform::Rect frame) override;

    TTPhoto* photo() const { return photo_.get(); }
    // A different photo (or none) starts over: no version, no image URL, its caption, and a spinner while
    // its source loads.
    void setPhoto(TTPhoto* photo);
    TTPhotoVersion photoVersion() const { return photoVersion_; }
    TTStyle* captionStyle() const { return captionStyle_.get(); }
    void setCaptionStyle(TTStyle* style) { captionStyle_.reset(style); }
    bool hidesExtras() const { return hidesExtras_; }
    // Hiding is immediate; showing fades in.
    void setHidesExtras(bool hides);
    bool hidesCaption() const { return hidesCaption_; }
    void setHidesCaption(bool hides);

    // Shows that version when it has a URL and either the cache holds its image or the network may be
    // used; answers whether it did.
    bool loadVersion(TTPhotoVersion version, bool fromNetwork);
    // The full size or the small version from the cache, else the thumbnail (from the network if
    // allowed); answers whether one was shown or asked for.
    bool loadPreview(bool fromNetwork);
    // Loads the full size.
    void loadImage();

    // Non-empty text shows the status line (and stops the spinner); empty text hides it.
    void showStatus(const std::string& text);
    // 0 or more shows the spinner (and hides the status); below 0 hides it.
    void showProgress(float progress);
    void showCaption(const std::string& caption);

    // The default image is shown centred, photos fill the page. While the full size loads, the default
    // image does not replace the preview.
    void setImage(platform::Image* image) override;
    void imageViewDidStartLoad() override;
    void imageViewDidLoadImage(platform::Image* image) override;
    void imageViewDidFailLoadWithError(platform::Error* error) override;
    void layoutSubviews() override;

    // Made on first use; null until then.
    platform::ActivityIndicatorView* statusSpinner() const { return statusSpinner_.get(); }
    TTLabel* statusLabel() const { return statusLabel_.get(); }
    TTLabel* captionLabel() const { return captionLabel_.get(); }

private:
    bool sourceIsLoading() const;

    platform::Ref<TTPhoto> photo_;
    TTPhotoVersion photoVersion_ = TTPhotoVersionNone;
    platform::Ref<platform::ActivityIndicatorView> statusSpinner_;
    platform::Ref<TTLabel> statusLabel_, captionLabel_;
    platform::Ref<TTStyle> captionStyle_;
    bool hidesExtras_ = false, hidesCaption_ = false;
};
