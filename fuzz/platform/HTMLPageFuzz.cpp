// Pages come from the network: any bytes must show as a page (maybe empty) whose scripts, links and forms
// can be read and laid out.
#include <cstddef>
#include <cstdint>

#include "platform/foundation/Log.h"
#include "platform/ui/WebView.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    platform::Ref<platform::WebView> web =
        platform::makeView<platform::WebView>(platform::makeRect(0, 0, 320, 416));
    web->showPage(platform::Bytes(data, data + size), "http://www.site.test/dir/page.html");
    (void)web->stringByEvaluatingJavaScriptFromString("document.body.innerText");
    (void)web->stringByEvaluatingJavaScriptFromString("window.scrollBy(0,200)");
    (void)web->links();
    for (int form = 0; form < web->formCount(); ++form)
        web->setValueForField("q", "x", form);
    web->layoutIfNeeded();
    return 0;
}
