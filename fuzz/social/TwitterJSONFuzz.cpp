// Twitter answers are untrusted: any body goes through each of the five JSON kinds, which must end in one
// success call (after at most one failure) whose objects all carry the request type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Log.h"
#include "social/QJTwitterMessagesYAJLParser.h"
#include "social/QJTwitterMiscYAJLParser.h"
#include "social/QJTwitterSearchYAJLParser.h"
#include "social/QJTwitterStatusesYAJLParser.h"
#include "social/QJTwitterUsersYAJLParser.h"

namespace {

// Records how one parse ends, counting success and failure calls, and aborts on any object whose
// "source_api_request_type" is not 5, the same 5 that run passes to parserWithJSON.
struct Checker : platform::Object, QJTwitterParserDelegate {
    int successes = 0, failures = 0;
    void parsedObject(const platform::Value& object, const std::string&, int) override {
        if (object["source_api_request_type"].intValue() != 5) std::abort();
    }
    void parsingSucceededForRequest(const std::string&, int, const platform::Value& objects) override {
        ++successes;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects.at(i)["source_api_request_type"].intValue() != 5) std::abort();
    }
    void parsingFailedForRequest(const std::string&, int, platform::Error*) override {
        // A failure after a success aborts, so a failure, if any, must come before the success.
        if (successes) std::abort();
        ++failures;
    }
};

template <class P> void run(const platform::Bytes& body) {
    platform::Ref<Checker> checker = platform::make<Checker>();
    auto parser = QJTwitterYAJLParser::parserWithJSON<P>(body, checker.get(), "id", 5, 1, nullptr, 3);
    // Checked only when a parser was returned: a failure then a success passes, while two
    // successes or two failures abort.
    if (parser && (checker->successes != 1 || checker->failures > 1)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    platform::Bytes body(data, data + size);
    // Each run makes its own Checker, so counts never carry from one of the five kinds to the
    // next.
    run<QJTwitterStatusesYAJLParser>(body);
    run<QJTwitterUsersYAJLParser>(body);
    run<QJTwitterMessagesYAJLParser>(body);
    run<QJTwitterMiscYAJLParser>(body);
    run<QJTwitterSearchYAJLParser>(body);
    return 0;
}
