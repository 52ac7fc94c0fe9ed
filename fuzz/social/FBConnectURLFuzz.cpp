// Pages end a dialog with any "fbconnect:" URL they like: none is ever loaded, "fbconnect:cancel" cancels,
// any other succeeds, and a sign-in success without a token logs and changes nothing (no session, no
// call, the dialog still open).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "social/FBLoginDialog.h"

namespace {
struct Outcome : platform::Object, FBDialogDelegate {
    void dialogDidSucceed(FBDialog*) override { ++succeeded; }
    void dialogDidCancel(FBDialog*) override { ++cancelled; }
    void dialogDidFailWithError(FBDialog*, platform::Error*) override { std::abort(); }
    int succeeded = 0, cancelled = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzzing::folder();
    platform::LogCapture quiet;
    platform::RunLoop::main().adoptCurrentThread();
    const std::string rest(reinterpret_cast<const char*>(data), size);
    const std::string url = "fbconnect:" + rest;

    platform::Ref<FBSession> session = platform::make<FBSession>();
    session->initWithKey("KEY", std::string("SECRET"), std::nullopt);
    platform::Ref<Outcome> outcome = platform::make<Outcome>();
    // A URL with a token would start the session call: the base dialog checks its outcome instead.
    const bool hasToken = !FBLoginDialog::authTokenOf(url).empty();
    platform::Ref<FBDialog> dialog = hasToken ? platform::make<FBDialog>() : platform::make<FBLoginDialog>();
    dialog->initWithSession(session.get());
    dialog->setDelegate(outcome.get());
    if (dialog->webViewShouldStartLoadWithRequest(dialog->webView(), platform::URLRequest::make(url).get(),
                                                  platform::WebViewNavigationTypeLinkClicked))
        std::abort();
    const bool cancel = rest == "cancel";
    if (cancel != (outcome->cancelled == 1) || dialog->isDismissed() != (cancel || hasToken)) std::abort();
    if (!cancel && hasToken != (outcome->succeeded == 1)) std::abort();
    if (!cancel && !hasToken && !quiet.contains("without a sign-in token")) std::abort();
    if (session->isConnected()) std::abort();
    if (!hasToken && static_cast<FBLoginDialog*>(dialog.get())->getSessionRequest()) std::abort();
    if (hasToken && FBLoginDialog::authTokenOf(url).find('&') != std::string::npos) std::abort();
    platform::RunLoop::main().reset();
    if (FBSession::session() == session.get()) FBSession::setSession(nullptr);
    return 0;
}
