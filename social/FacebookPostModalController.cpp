/*
 * Sends the screen's text to its target through the stream it is given, and passes the stream's
 * answer on to a delegate that is held weakly.
 */
#include "social/FacebookPostModalController.h"

#include "ClassesUIKit/QuibConfig.h"

void FacebookPostModalController::send(FacebookStream* stream, const std::string& text) {
    QuibConfig* config = QuibConfig::defaultConfig();
    // With no configuration or no such key, no link is attached; a present value counts only when
    // it reads as true.
    const std::optional<std::string> viral = config ? config->getValue(kViralLinkKey) : std::nullopt;
    stream->addStream(targetId_, text, viral && platform::Value(*viral).boolValue());
}

void FacebookPostModalController::addStreamResults(const platform::Value& result) {
    if (platform::Ref<FacebookPostModalDelegate> delegate = delegate_.lock())
        delegate->FacebookPostInputSuceess(result);
}
