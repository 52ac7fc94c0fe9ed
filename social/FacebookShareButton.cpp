/*
 * Opens the feed-publishing dialog for one stream post once Facebook is ready, repeats the press
 * after a login through the owner's login button, and passes the dialog's success or cancel on to
 * a weakly held delegate. The attachment is rebuilt as JSON text from the post. It uses the first
 * medium, or a link item made from the attachment's href. A picture address wrapped by a
 * content-delivery host is unwrapped. The name and description are cleaned by JSONString, and the
 * configured "Posted via" link is added. Small helpers split query text, undo percent escapes and
 * quote strings for that JSON.
 */
#include "social/FacebookShareButton.h"

#include "ClassesUIKit/CJSONDataSerializer.h"
#include "ClassesUIKit/QuibConfig.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "social/FacebookStream.h"
#include "social/FacebookStreamDialog.h"

using platform::Ref;
using platform::Value;

namespace {

// Reading a value makes no configuration (that would start its download).
std::optional<std::string> configValue(const char* key) {
    QuibConfig* config = QuibConfig::existing();
    return config ? config->getValue(key) : std::nullopt;
}

// A post's field of a wrong type counts as missing.
std::optional<std::string> textOf(const Value& value) {
    return value.isString() ? std::optional<std::string>(value.asString()) : std::nullopt;
}

// Splits at every separator and keeps empty pieces: "a&&b" gives "a", "", "b", and "" gives one
// empty piece.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// A value prepared by `JSONString` is inserted as it is; any other is escaped here.
std::string quoted(const std::string& escaped) {
    // Adds the quotes only; the text must already be escaped, or a quote inside it ends the JSON
    // string early.
    return "\"" + escaped + "\"";
}

std::string quotedRaw(const std::optional<std::string>& text) {
    // Missing text becomes the empty JSON string "", never null.
    return quoted(FacebookStream::jsonEscaped(text.value_or("")));
}

} // namespace

FacebookShareButton::~FacebookShareButton() {
    // The login button's delegate is cleared only while it still points at this button, so a
    // button that has since been given to another owner keeps its delegate.
    if (autoLoginBtn_ && autoLoginBtn_->delegate() == this) autoLoginBtn_->setDelegate(nullptr);
}

void FacebookShareButton::setAutoLoginBtn(FacebookLoginButton* button) {
    // Setting the same button again changes nothing, so its delegate is left as it is.
    if (button == autoLoginBtn_.get()) return;
    if (autoLoginBtn_ && autoLoginBtn_->delegate() == this) autoLoginBtn_->setDelegate(nullptr);
    autoLoginBtn_.reset(button);
}

// ---- pressing

void FacebookShareButton::touchUpInside(platform::Object*) {
    // Keeps this button alive until the call returns, whatever the calls below release.
    Ref<FacebookShareButton> self(this);
    // Shares only when facebookReadyToAct allows it; the message is passed for the case where the
    // user must log in first.
    if (facebookReadyToAct(autoLoginBtn_.get(), this,
                           "You need to login into Facebook to Share this posting."))
        shareHandler();
}

void FacebookShareButton::facebookLoginButtonDidLogin() {
    // A successful login through the auto-login button repeats the press, so the share goes ahead
    // without a second tap.
    touchUpInside(this);
}

void FacebookShareButton::facebookLoginButtonDidLoginFailed() {
    // To the delegate, a failed login counts as a cancelled share.
    if (Ref<FacebookShareButtonDelegate> delegate = delegate_.lock()) delegate->shareCanceled();
}

// ---- sharing

void FacebookShareButton::shareHandler() {
    Ref<FacebookStreamDialog> dialog = platform::make<FacebookStreamDialog>();
    dialog->init();
    // The dialog reports to this button, which passes on only the outcomes of dialogs titled
    // kFeedDialogTitle.
    dialog->setDelegate(this);
    // A missing or empty prompt leaves the dialog's own prompt in place.
    if (std::optional<std::string> prompt = configValue("facebook.sharePrompt"); prompt && !prompt->empty())
        dialog->setUserMessagePrompt(*prompt);
    // A post whose medium type is not shared still opens the dialog, only without an attachment.
    if (std::optional<std::string> attachment = attachmentForPost(stream_))
        dialog->setAttachment(*attachment);
    // The window keeps the shown dialog until it goes.
    dialog->show();
}

std::optional<std::string> FacebookShareButton::attachmentForPost(const Value& post) {
    const Value& attachment = post["attachment"];
    const std::optional<std::string> href = textOf(attachment["href"]);
    const Value::Array& media = attachment["media"].asArray();
    Value item;
    // Only a first medium that is a dictionary is used. Otherwise a link item is made from the
    // attachment's href, and it has no src when there is no href.
    if (!media.empty() && media.front().isDictionary()) {
        item = media.front();
    } else {
        item.set("type", "link");
        if (href) item.set("src", *href);
    }

    std::optional<std::string> src = textOf(item["src"]);
    if (src) {
        Ref<platform::URL> url = platform::URL::make(*src);
        // For a content-delivery host, the picture's own address is taken from the query's "src",
        // or else from its "url", escapes removed. For example, a query "w=1&url=P" gives P. When
        // neither is present, the wrapping address stays.
        if (url && url->host().find(kContentDeliveryMarker) != std::string::npos) {
            const Value::Dictionary params = getSrcFromParamString(url->query());
            if (const Value* inner = params.find("src"); inner && inner->isString()) {
                src = inner->asString();
            } else if (const Value* wrapped = params.find("url"); wrapped && wrapped->isString()) {
                src = wrapped->asString();
            }
        }
    }

    // A missing type or one that is no text gives "", which falls to the last branch and yields no
    // attachment.
    const std::string type = textOf(item["type"]).value_or("");
    std::string name, description; // ready for the inside of a JSON string
    std::optional<std::string> link;
    // A photo is named after the post's actor profile ("From <name> Fan Page"). It links to the
    // attachment's href unchanged and takes its description from the medium's alt text.
    if (type == "photo") {
        name = FacebookStream::jsonEscaped("From " + textOf(post["actorprofile"]["name"]).value_or("") +
                                           " Fan Page");
        link = href;
        description = JSONString(textOf(item["alt"]));
    } else if (type == "link" || type == "video") {
        // Links and videos use the href's "u" parameter when decodeUTF finds one, and the href
        // unchanged otherwise.
        link = href ? decodeUTF(*href) : std::nullopt;
        if (!link) link = href;
        name = JSONString(textOf(attachment["name"]));
        description = JSONString(textOf(attachment["description"]));
    } else {
        return std::nullopt;
    }

    // The JSON is assembled as text. The name and description arrive already escaped; quotedRaw
    // escapes everything else. The same link serves as both the post's href and the image's href,
    // and a missing src or link becomes "".
    std::string json = "{\"name\":" + quoted(name);
    json += ",\"href\":" + quotedRaw(link);
    json += ",\"description\":" + quoted(description);
    json +=
        ",\"media\":[{\"type\":\"image\",\"src\":" + quotedRaw(src) + ",\"href\":" + quotedRaw(link) + "}]";
    // Missing configuration values give an empty "Posted via" text and href.
    json += ",\"properties\":{\"Posted via\":{\"text\":" + quotedRaw(configValue("app.iTunesName")) +
            ",\"href\":" + quotedRaw(configValue("app.iTunesHref")) + "}}}";
    return json;
}

// Example: "a=1&b&c=x%20y&d=e=f" gives a→"1" and c→"x y". The pieces "b" and "d=e=f" are skipped
// because they do not split into exactly two parts.
Value::Dictionary FacebookShareButton::getSrcFromParamString(const std::string& query) {
    Value::Dictionary params;
    params.reserve(6);
    for (const std::string& piece : split(query, '&')) {
        const std::vector<std::string> pair = split(piece, '=');
        if (pair.size() != 2) continue;
        std::optional<std::string> name = platform::removePercentEscapes(pair[0]);
        std::optional<std::string> value = platform::removePercentEscapes(pair[1]);
        // A broken escape or bytes that are no text: the piece says nothing usable.
        if (!name || !value) continue;
        params.set(std::move(*name), std::move(*value));
    }
    return params;
}

std::optional<std::string> FacebookShareButton::decodeUTF(const std::string& link) {
    std::optional<std::string> result;
    // Escapes are removed twice, first as ASCII and then as UTF-8, so a link escaped twice comes
    // back readable; any failed step gives none.
    std::optional<std::string> once = platform::removePercentEscapes(link, platform::EscapeEncoding::ASCII);
    std::optional<std::string> twice =
        once ? platform::removePercentEscapes(*once, platform::EscapeEncoding::UTF8) : std::nullopt;
    Ref<platform::URL> url = twice ? platform::URL::make(*twice) : nullptr;
    if (url) {
        for (const std::string& piece : split(url->query(), '&')) {
            // The first query piece that begins with "u=" wins, and its value is taken as it
            // stands. For example, a decoded query "u=A&h=B" gives "A".
            if (piece.rfind("u=", 0) == 0) {
                result = piece.substr(2);
                break;
            }
        }
    }
    // Every call is logged, and a result of none is logged as "(null)".
    platform::log("Decoded %s from %s", result ? result->c_str() : "(null)", link.c_str());
    return result;
}

std::string FacebookShareButton::JSONString(const std::optional<std::string>& text) {
    if (!text) return {};
    // Quotes and line breaks are dropped rather than escaped: the feed dialog shows this text on one line.
    std::string kept;
    kept.reserve(text->size());
    for (char c : *text)
        if (c != '"' && c != '\n') kept += c;
    // Example: say "hi"<line feed>there becomes say hithere before the remaining characters are
    // escaped.
    return CJSONDataSerializer::escapedString(kept);
}

// ---- the feed page's outcome

void FacebookShareButton::dialogDidSucceed(FBDialog* dialog) {
    // This button may be the delegate of other dialogs; only an outcome of the feed dialog,
    // recognised by its title, reaches the delegate.
    if (dialog->title() != kFeedDialogTitle) return;
    if (Ref<FacebookShareButtonDelegate> delegate = delegate_.lock()) delegate->sharePosted();
}

void FacebookShareButton::dialogDidCancel(FBDialog* dialog) {
    if (dialog->title() != kFeedDialogTitle) return;
    if (Ref<FacebookShareButtonDelegate> delegate = delegate_.lock()) delegate->shareCanceled();
}
