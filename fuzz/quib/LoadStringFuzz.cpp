// Server answers reach TinyXML only through LoadString: any bytes must be read or refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ClassesUIKit/LoadString.h"
#include "platform/foundation/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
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
