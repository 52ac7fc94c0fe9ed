/*
 * Parses a downloaded more-apps feed and sends the results to the delegate on the main run loop.
 * Start and end notices go through performOnMain. Each accepted item is posted as its own
 * parsedItem call, in feed order. The time spent parsing is then added to the parse duration.
 * Finally the data buffer is freed and the parser is marked done.
 */
#include "ClassesUIKit/AppsRssParser.h"

#include <optional>

#include <tinyxml.h>

#include "ClassesUIKit/AppInfo.h"
#include "ClassesUIKit/LoadString.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace {

// The text of the first child named `name`: its first child's text, else ""; none without such a child.
std::optional<std::string> field(TiXmlElement* item, const char* name) {
    TiXmlElement* element = item->FirstChildElement(name);
    if (!element) return std::nullopt;
    TiXmlNode* first = element->FirstChild();
    // "<title>Hi</title>" gives "Hi". "<title/>" or a non-text first child gives "". No title
    // element at all gives none, which makes the item be skipped.
    if (first && first->ToText()) return std::string(first->Value());
    return std::string();
}

} // namespace

std::string AppsRssParser::feedURL(const std::string& host, const std::string& bundleIdentifier) {
    return "http://" + host + "/" + bundleIdentifier + "/TamblewickApp.xml";
}

void AppsRssParser::connectionDidFinishLoading() {
    // Download-ended is announced before parsing, so the delegate learns of it even when parsing
    // finds nothing.
    performOnMain(&RssParser::downloadEnded);
    double began = platform::Clock::now();

    std::string buffer;
    // Missing or empty data skips parsing; the root lookup then fails and no items are posted.
    if (xmlData_) buffer.assign(xmlData_->begin(), xmlData_->end());
    TiXmlDocument document;
    // Parse errors are not fatal: whatever tree was built before the fault is read.
    if (!buffer.empty()) LoadString(document, buffer.c_str(), TIXML_ENCODING_UTF8);
    TiXmlElement* root = document.FirstChildElement("tamblewickapp");
    for (TiXmlElement* item = root ? root->FirstChildElement("item") : nullptr; item;
         item = item->NextSiblingElement("item")) {
        auto title = field(item, "title"), description = field(item, "description"),
             released = field(item, "released"), category = field(item, "category"),
             image = field(item, "image"), storeUrl = field(item, "storeurl");
        // Description is the only field that may be absent.
        if (!title || !released || !category || !image || !storeUrl) continue;
        platform::Ref<AppInfo> info = platform::make<AppInfo>();
        info->initWithData(*title, *released, *category, *image, *storeUrl);
        info->setDescription(description);
        // The raw image text is kept as the download URL as well as the bundle-relative path given
        // to initWithData.
        info->setIconUrl(*image);
        // Each posted block holds its own reference, so the parser stays alive until the main
        // thread has run it.
        platform::Ref<AppsRssParser> self(this);
        platform::RunLoop::main().perform([self, info] { self->parsedItem(info.get()); });
    }

    // The elapsed time covers only parsing and posting, not the download.
    double elapsed = platform::Clock::now() - began;
    platform::Ref<AppsRssParser> self(this);
    platform::RunLoop::main().perform([self, elapsed] { self->addToParseDuration(elapsed); });
    performOnMain(&RssParser::parseEnded);
    // Freed before setDone, so a finished parser keeps no feed bytes.
    xmlData_.reset();
    setDone();
}
