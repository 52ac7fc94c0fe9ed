// Server answers reach TinyXML only through LoadString: any bytes must be read or refused, never crash.
// TinyXML is not instrumented, so what it is handed is checked here: well-formed UTF-8 and the zero bytes
// that keep its steps inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ClassesUIKit/LoadString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t length = std::strlen(text.c_str());
    std::string handed = XmlTextForParsing(text.c_str(), length);
    std::size_t end = handed.size() - (kXmlTextPadding - 1);
    if (handed.size() < kXmlTextPadding - 1 || handed.find('\0') != end ||
        handed.find_first_not_of('\0', end) != std::string::npos ||
        !platform::isValidUtf8(std::string_view(handed).substr(0, end)))
        std::abort();
    TiXmlDocument document;
    if (LoadString(document, text.c_str())) {
        // Walk what was read the way the clients do.
        TiXmlHandle handle(&document);
        for (TiXmlElement* e = handle.FirstChild("Zorvex").FirstChild().Element(); e;
             e = e->NextSiblingElement())
            (void)e->GetText();
    }
    return 0;
}
