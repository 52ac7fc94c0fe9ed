// Styled text from untrusted bytes: any input parses as markup and as plain text, with and without line
// breaks and addresses, without a crash, a hang or a leak; the node list it gives writes out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/foundation/Log.h"
#include "uitoolkit/style/TTStyledElement.h"
#include "uitoolkit/style/TTStyledTextParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (int flags = 0; flags < 4; ++flags) {
        for (bool markup : {true, false}) {
            auto parser = platform::make<TTStyledTextParser>();
            parser->setParseLineBreaks(flags & 1);
            parser->setParseURLs(flags & 2);
            if (markup) {
                parser->parseXHTML(text);
            } else {
                parser->parseText(text);
            }
            if (TTStyledNode* root = parser->rootNode()) {
                root->outerHTML();
                TTStyledElement::elementByClassNameInList(root, "c");
            }
        }
    }
    return 0;
}
