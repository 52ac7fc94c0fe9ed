// One square thumbnail of the grid: a button whose normal-state image is the thumbnail's URL, in the
// style sheet's "thumbView:" styles over its thumbnail background. Main thread only.
#pragma once

#include <string>

#include "uitoolkit/ui/TTButton.h"

class TTThumbView : public TTButton {
public:
    bool initWithFrame(platform::Rect frame) override;

    std::string thumbURL() { return imageForState(platform::ControlStateNormal); }
    void setThumbURL(const std::string& url) { setImage(url, platform::ControlStateNormal); }
};
