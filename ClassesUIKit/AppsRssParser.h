// The more-apps feed: a "tamblewickapp" root of "item" elements, each with "title", "released",
// "category", "image", "storeurl" (all needed) and "description" (optional). Items lacking a needed field
// are skipped; the rest become AppInfo objects in feed order. The feed is untrusted: it passes the XML
// depth and size guard before it is parsed, and a text cut short gives the items read before the fault.
#pragma once

#include "ClassesUIKit/QuibRssParser.h"

class AppsRssParser : public QuibRssParser {
public:
    // The feed's path on the configuration host, with the application's bundle identifier.
    static std::string feedURL(const std::string& host, const std::string& bundleIdentifier);

    double cacheExpirationAge() const override { return kReachableCacheAge; }
    void connectionDidFinishLoading() override;
};
