// A model of photos for the browser and the thumbnail grid: its loading state and observers are the
// model's. Clients implement it.
#pragma once

#include <string>

#include "uitoolkit/network/TTModel.h"
#include "uitoolkit/ui/TTPhoto.h"

class TTPhotoSource : public TTModel {
public:
    // All photos; -1 when the source cannot tell.
    virtual int numberOfPhotos() const = 0;
    // The highest index loaded so far; -1 when none is.
    virtual int maxPhotoIndex() const = 0;
    // Null when the photo is not loaded (or the index is out of range).
    virtual TTPhoto* photoAtIndex(int index) const = 0;
    virtual std::string title() const = 0;
    // A URL for the screen `name` ("TTThumbsViewController"); empty when there is none.
    virtual std::string URLValueWithName(const std::string& name) const {
        (void)name;
        return {};
    }
};
