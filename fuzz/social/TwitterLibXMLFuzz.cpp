// Twitter answers in XML, read with the text reader: any bytes through each of the four kinds must end in
// one success call whose objects all carry the request type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Log.h"
#include "social/QJTwitterMessagesLibXMLParser.h"
#include "social/QJTwitterMiscLibXMLParser.h"
#include "social/QJTwitterStatusesLibXMLParser.h"
#include "social/QJTwitterUsersLibXMLParser.h"

namespace {

struct Checker : platform::Object, QJTwitterParserDelegate {
    int successes = 0;
    void parsedObject(const platform::Value&, const std::string&, int) override { std::abort(); }
    void parsingSucceededForRequest(const std::string&, int, const platform::Value& objects) override {
        ++successes;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects.at(i)["source_api_request_type"].intValue() != 5) std::abort();
    }
    void parsingFailedForRequest(const std::string&, int, platform::Error*) override { std::abort(); }
};

template <class P> void run(const platform::Bytes& body) {
    platform::Ref<Checker> checker = platform::make<Checker>();
    auto parser = QJTwitterLibXMLParser::parserWithXML<P>(body, checker.get(), "id", 5, 1, nullptr);
    if (parser && checker->successes != 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    platform::Bytes body(data, data + size);
    run<QJTwitterStatusesLibXMLParser>(body);
    run<QJTwitterUsersLibXMLParser>(body);
    run<QJTwitterMessagesLibXMLParser>(body);
    run<QJTwitterMiscLibXMLParser>(body);
    return 0;
}
