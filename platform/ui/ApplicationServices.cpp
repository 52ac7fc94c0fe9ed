// The application's services to the program: opening URLs and background tasks.
#include <algorithm>
#include <cctype>

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"

namespace platform {

namespace {
// The scheme in lower case, or "" when the text has none ("name:" before any "/", "?" or "#").
std::string schemeOf(const std::string& url) {
    // The scheme is only what comes before the first colon. A colon at index 0 or no colon gives
    // "".
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}
} // namespace

bool Application::canOpenURL(const std::string& url) const {
    std::string scheme = schemeOf(url);
    // A web link needs a host after "//".
    if (scheme == "http" || scheme == "https")
        return url.compare(scheme.size(), 3, "://") == 0 && url.size() > scheme.size() + 3;
    // A registered scheme needs at least one character after the colon: "myapp:" fails and
    // "myapp:x" passes.
    return !scheme.empty() && openableSchemes_.count(scheme) && url.size() > scheme.size() + 1;
}

void Application::registerOpenableScheme(const std::string& scheme) {
    // Appending ":" lets schemeOf both check and lower-case the name, so "My-App" is stored as
    // "my-app". An invalid name is dropped silently, and the set collapses duplicates.
    std::string lower = schemeOf(scheme + ":");
    if (!lower.empty()) openableSchemes_.insert(lower);
}

bool Application::openURL(const std::string& url) {
    if (!canOpenURL(url)) {
        log("Application: not opening \"%s\": only http and https links are opened, and registered schemes",
            url.c_str());
        return false;
    }
    log("Application: opening %s", url.c_str());
    // An installed opener's answer is returned, and the URL is not recorded in openedURLs_.
    if (urlOpener_) return urlOpener_(url);
    openedURLs_.push_back(url);
    return true;
}

Application::BackgroundTaskIdentifier
Application::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) {
    if (!backgroundTasksOffered_) return kBackgroundTaskInvalid;
    // Identifiers count up from 1. On unsigned wrap-around the counter skips 0, so begin never
    // answers kBackgroundTaskInvalid.
    BackgroundTaskIdentifier id = nextBackgroundTask_++;
    if (nextBackgroundTask_ == kBackgroundTaskInvalid) nextBackgroundTask_ = 1;
    backgroundTasks_[id] = std::move(handler);
    return id;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier) {
    backgroundTasks_.erase(identifier);
}

void Application::expireBackgroundTasks() {
    Ref<Application> keep(this);
    // Runs over a copy, so handlers may end their own or other tasks, or begin new ones, without
    // disturbing the loop. Map order by identifier gives oldest first.
    std::vector<std::pair<BackgroundTaskIdentifier, std::function<void()>>> open(backgroundTasks_.begin(),
                                                                                 backgroundTasks_.end());
    for (auto& [id, handler] : open)
        if (backgroundTasks_.count(id) && handler) handler();
}

} // namespace platform
