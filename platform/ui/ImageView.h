// A view that shows an image, placed by its content mode (scaled to fill by default); stretchable images
// stretch their middle. It takes no touches unless told to. See Responder.h for the UI layer's error
// model; main thread only.
#pragma once

#include "platform/ui/View.h"

namespace platform {

class Image;

class ImageView : public View {
public:
    // Out of line: the members' classes are only declared here.
    ImageView();
    ~ImageView() override;
    bool initWithFrame(Rect frame) override;
    // The frame is the image's size at the origin (zero without an image).
    bool initWithImage(Image* image);

    Image* image() const { return image_.get(); }
    void setImage(Image* image);
    // Shown instead of the image while highlighted, when there is one.
    Image* highlightedImage() const { return highlightedImage_.get(); }
    void setHighlightedImage(Image* image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // The image's size (the current size without an image).
    Size sizeThatFits(Size size) const override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

    // Where an image of `imageSize` goes in `bounds` under `mode`.
    static Rect contentRect(ViewContentMode mode, Size imageSize, Rect bounds);

private:
    Ref<Image> image_, highlightedImage_;
    bool highlighted_ = false;
};

} // namespace platform
