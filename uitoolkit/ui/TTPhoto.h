// One photo of a photo source, as the browser and the thumbnail grid see it. Clients implement it.
#pragma once

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "uitoolkit/ui/TTPhotoVersion.h"

class TTPhotoSource;

class TTPhoto : public platform::Object {
public:
    // The source the photo belongs to (not owned: a source keeps its photos), and its place there.
    virtual TTPhotoSource* photoSource() const = 0;
    virtual int index() const = 0;
    // The URL of a version; empty when there is none.
    virtual std::string URLForVersion(TTPhotoVersion version) const = 0;
    // Empty when there is none.
    virtual std::string caption() const { return {}; }
    // Natural size in points; a width of 0 means not measured yet, and the photo view then stores the
    // size of the first image it loads.
    virtual platform::Size size() const = 0;
    virtual void setSize(platform::Size size) = 0;
    // A URL for the screen `name` shows the photo in ("TTPhotoViewController"); empty when there is none.
    virtual std::string URLValueWithName(const std::string& name) const {
        (void)name;
        return {};
    }
};
