// URLs opened through the map come from saved navigation paths and links in pages: any text opens as
// nothing or as an object made by a pattern, with every piece bound to an argument of its kind, and a
// generated URL for any title opens back to that title.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "uitoolkit/ui/TTURLMap.h"

namespace url_map_fuzz {

class Screen : public platform::Object {
public:
    bool initWithName(std::string n, long long c, double r, platform::Value::Dictionary q) {
        name = std::move(n);
        count = c;
        ratio = r;
        query = std::move(q);
        return true;
    }
    bool initWithNavigatorURL(std::string url, platform::Value::Dictionary) {
        name = std::move(url);
        return true;
    }
    bool show(bool) { return true; }
    std::string title() const { return name; }
    std::string name;
    long long count = 0;
    double ratio = 0;
    platform::Value::Dictionary query;
};

TTURLMap& map() {
    static TTURLMap* made = [] {
        platform::Class* screen =
            platform::ClassRegistry::shared()
                .define<Screen>("URLMapFuzzScreen")
                .initializer("initWithName:count:ratio:query:", &Screen::initWithName)
                .initializer("initWithNavigatorURL:query:", &Screen::initWithNavigatorURL)
                .method("show:", &Screen::show)
                .property("title", &Screen::title)
                .get();
        auto* m = new TTURLMap();
        m->fromToViewController("tt://s/(initWithName:)/(count)?r=(ratio)", screen);
        m->fromToSharedViewController("tt://shared/(initWithName:)", screen);
        m->fromToViewController("tt://s#(show:)", screen);
        m->fromToViewController("*", screen);
        m->fromToURL(screen, "tt://s/(title)/1");
        return m;
    }();
    return *made;
}

} // namespace url_map_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    TTURLMap& map = url_map_fuzz::map();
    std::string text(reinterpret_cast<const char*>(data), size);
    platform::Value::Dictionary query{{"k", text}};
    platform::Ref<platform::Object> made = map.objectForURL(text, &query);
    if (made && !dynamic_cast<url_map_fuzz::Screen*>(made.get())) std::abort();
    (void)map.navigationModeForURL(text);
    (void)map.transitionForURL(text);
    if (made) (void)map.dispatchURL(text, made.get(), nullptr);
    map.removeAllObjects();

    auto titled = platform::make<url_map_fuzz::Screen>();
    titled->name = text;
    platform::Ref<platform::Object> back = map.objectForURL(map.URLForObject(titled.get()));
    auto* screen = dynamic_cast<url_map_fuzz::Screen*>(back.get());
    // Text that does not decode as UTF-8 may not come back, nor an empty piece (it leaves the path);
    // anything else must.
    if (!screen) std::abort();
    if (!text.empty() && screen->name != text &&
        platform::removePercentEscapes(platform::addPercentEscapes(text)) == text)
        std::abort();
    return 0;
}
