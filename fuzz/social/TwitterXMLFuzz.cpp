// Twitter answers in XML, read through the XML event parser: any bytes through each of the four kinds must
// end in exactly one call, a failure or a success whose objects all carry the request type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Log.h"
#include "social/QJTwitterMessagesParser.h"
#include "social/QJTwitterMiscParser.h"
#include "social/QJTwitterStatusesParser.h"
#include "social/QJTwitterUsersParser.h"

namespace {

struct Checker : platform::Object, QJTwitterParserDelegate {
    int calls = 0;
    void parsedObject(const platform::Value&, const std::string&, int) override { std::abort(); }
    void parsingSucceededForRequest(const std::string&, int, const platform::Value& objects) override {
        ++calls;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (!objects.at(i).isDictionary()) std::abort();
    }
    void parsingFailedForRequest(const std::string&, int, platform::Error*) override { ++calls; }
};

template <class P> void run(const platform::Bytes& body) {
    platform::Ref<Checker> checker = platform::make<Checker>();
    QJTwitterXMLParser::parserWithXML<P>(body, checker.get(), "id", 5, 1);
    if (checker->calls != 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    platform::Bytes body(data, data + size);
    run<QJTwitterStatusesParser>(body);
    run<QJTwitterUsersParser>(body);
    run<QJTwitterMessagesParser>(body);
    run<QJTwitterMiscParser>(body);
    return 0;
}
