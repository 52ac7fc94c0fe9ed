// The XML event parser takes untrusted bytes: any input must end in success or one error, with element
// starts and ends balanced on success and never deeper than the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/XMLParser.h"

namespace {

struct Checker : platform::Object, platform::XMLParserDelegate {
    int depth = 0, errors = 0;
    void parserDidStartElement(platform::XMLParser*, const std::string&,
                               const platform::Value::Dictionary&) override {
        if (++depth > platform::XMLParser::kMaximumDepth) std::abort();
    }
    void parserDidEndElement(platform::XMLParser*, const std::string&) override {
        if (--depth < 0) std::abort();
    }
    void parserParseErrorOccurred(platform::XMLParser*, platform::Error*) override { ++errors; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Ref<Checker> checker = platform::make<Checker>();
    platform::Ref<platform::XMLParser> parser = platform::XMLParser::make(platform::Bytes(data, data + size));
    parser->setDelegate(checker.get());
    bool ok = parser->parse();
    if (ok && (checker->errors != 0 || checker->depth != 0)) std::abort();
    if (!ok && (checker->errors != 1 || !parser->parserError())) std::abort();
    return 0;
}
