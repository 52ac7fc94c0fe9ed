// A more-apps feed is a network answer: any bytes must give items or nothing and then the end, never a
// crash, and every item handed over carries the fields a row needs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ClassesUIKit/AppInfo.h"
#include "ClassesUIKit/AppsRssParser.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace {

// Finishes a download of the given bytes, as the toolkit's answer would.
struct FeedParser : AppsRssParser {
    void finish(platform::Bytes bytes) {
        xmlData_ = std::move(bytes);
        connectionDidFinishLoading();
    }
};

struct Client : platform::Object, RssParserDelegate {
    void parser(RssParser*, std::vector<platform::Ref<platform::Object>>& items) override {
        if (items.empty() || items.size() > RssParser::kBatchSize || ended) std::abort();
        for (const auto& item : items)
            if (!dynamic_cast<AppInfo*>(item.get())) std::abort();
    }
    void parserDidEndParsingData(RssParser*) override { ended = true; }
    bool ended = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzzing::folder();
    platform::LogCapture quiet;
    platform::Ref<FeedParser> parser = platform::make<FeedParser>();
    platform::Ref<Client> client = platform::make<Client>();
    parser->setDelegate(client.get());
    parser->finish(platform::Bytes(data, data + size));
    while (platform::RunLoop::main().runOnce()) {
    }
    if (!parser->done() || !client->ended) std::abort();
    return 0;
}
