// A post's fields come from the network: any text read as a query, as a redirecting link, as a text for a
// JSON string and as a post's attachment (link, name, description, picture address, type) gives either no
// attachment or an attachment that reads as JSON; never a crash or an assertion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClassesUIKit/NSDictionary_JSONExtensions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringEncodings.h"
#include "social/FacebookShareButton.h"

namespace {

bool readsAsJSON(const std::string& text) {
    platform::Bytes bytes(text.begin(), text.end());
    return dictionaryWithJSONData(&bytes, nullptr).has_value();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    FacebookShareButton::getSrcFromParamString(text);
    FacebookShareButton::decodeUTF(text);
    // JSON is text: the checks hold for inputs that are UTF-8.
    const bool utf8 = platform::stringFromBytes(data, size, platform::kUTF8StringEncoding).has_value();
    if (utf8 && !readsAsJSON("[\"" + FacebookShareButton::JSONString(text) + "\"]")) std::abort();

    // The input's lines, in order: the type, the picture address, the link, the name, the description.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() < 5) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    lines.resize(5);
    platform::Value medium = platform::Value::dictionary();
    medium.set("type", lines[0]);
    medium.set("src", lines[1]);
    medium.set("alt", lines[4]);
    platform::Value attachment = platform::Value::dictionary();
    attachment.set("href", lines[2]);
    attachment.set("name", lines[3]);
    attachment.set("description", lines[4]);
    attachment.set("media", platform::Value(platform::Value::Array{medium}));
    platform::Value post = platform::Value::dictionary();
    post.set("attachment", attachment);
    platform::Value profile = platform::Value::dictionary();
    profile.set("name", lines[3]);
    post.set("actorprofile", profile);
    if (auto json = FacebookShareButton::attachmentForPost(post); utf8 && json && !readsAsJSON(*json))
        std::abort();
    return 0;
}
