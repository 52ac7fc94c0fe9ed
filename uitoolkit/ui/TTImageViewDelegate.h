// What an image view tells its delegate. Every operation is optional (empty by default). The implementer
// derives from platform::Object; the view holds it weakly, so a delegate that goes away is no longer told.
#pragma once

#include "platform/net/Error.h"
#include "platform/ui/Image.h"

class TTImageView;

class TTImageViewDelegate {
public:
    virtual ~TTImageViewDelegate() = default;
    // A request for the view's image started.
    virtual void imageViewDidStartLoad(TTImageView*) {}
    // A new image is shown; null when the image was cleared.
    virtual void imageView(TTImageView*, platform::Image*) {}
    // Loading failed (with its error) or was cancelled (null).
    virtual void imageView(TTImageView*, platform::Error*) {}
};
