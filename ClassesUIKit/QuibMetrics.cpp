/*
 * Records analytics events as small XML files on disk, grouped into session folders, and uploads
 * the session cache to a metrics URL. One shared instance is keyed by the bundle identifier. Its
 * init makes sure the URL cache and connection managers exist, sends whatever the cache folder
 * holds and opens a session. Each event gets the next log id and is written atomically to a file
 * named by that id in the current session's folder. Lifecycle notifications end the current
 * session (write its times and type, then send) and start another; the server's answer can replace
 * the metrics URL and is handed to DeleteClosedSessions.
 */
#include "ClassesUIKit/QuibMetrics.h"

#include <algorithm>
#include <cstdlib>

#include "ClassesUIKit/LoadString.h"
#include "ClassesUIKit/MetricsUploads.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlCacheRequest.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "ClassesUIKit/XmlMemoryWriter.h"
#include "platform/crypto/UUID.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"

using platform::Ref;

namespace {

// Every static accessor goes through this one SharedInstance, so createSingleton, existing and
// destroySingleton all act on the same object.
platform::SharedInstance<QuibMetrics>& slot() {
    return platform::SharedInstance<QuibMetrics>::lasting();
}

// The value tables: index 0 is never valid.
const char* const kMedia[] = {nullptr, "Facebook", "Twitter", "Email"};
const char* const kContents[] = {nullptr, "Photo", "Video", "Application"};
const char* const kSocialActions[] = {nullptr,          "FacebookPost",  "FacebookShare",  "FacebookComment",
                                      "FacebookLike",   "FacebookLogin", "FacebookLogout", "TwitterTweet",
                                      "TwitterRetweet", "TwitterLogin",  "TwitterLogout"};
const char* const kContentKinds[] = {nullptr, "Video",    "Audio",       "Image",
                                     "Brand", "FullList", "FacebookFan", "CrossSell"};
const char* const kPrompts[] = {nullptr, "Review", "Upgrade"};
const char* const kChoices[] = {nullptr, "Yes", "No", "RemindMeLater"};

// Index 0, negatives and anything past the end give null; lookup(kMedia, 3) is "Email" and
// lookup(kMedia, 4) is null. Callers treat null as a reason to drop the event silently.
template <size_t N> const char* lookup(const char* const (&table)[N], int index) {
    return index >= 1 && index < int(N) ? table[index] : nullptr;
}

// atoi reads only the leading number: "4.3.1" gives 4, and a version string without leading digits
// gives 0.
int majorSystemVersion() {
    return std::atoi(platform::Device::currentDevice()->systemVersion().c_str());
}

bool isWebURL(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

// Made lazily, using the main bundle's identifier as the application key.
QuibMetrics* QuibMetrics::defaultMetrics() {
    if (QuibMetrics* metrics = existing()) return metrics;
    createSingleton(platform::Bundle::main()->objectForInfoDictionaryKey("CFBundleIdentifier").stringValue());
    return existing();
}

void QuibMetrics::createSingleton(const std::string& applicationKey) {
    slot().get([&] {
        Ref<QuibMetrics> metrics = platform::make<QuibMetrics>();
        return metrics->initWithApplicationKey(applicationKey) ? metrics : nullptr;
    });
}

void QuibMetrics::destroySingleton() {
    slot().purge();
}

QuibMetrics* QuibMetrics::existing() {
    return slot().existing();
}

// metricsUrl_ is set first because sendSessionData below posts to it. Both managers must exist
// before shared() is dereferenced for the cache folder.
bool QuibMetrics::initWithApplicationKey(const std::string& applicationKey) {
    metricsUrl_ = QuibSettings::metricsUrl();
    applicationKey_ = applicationKey;
    if (!UrlCacheManager::shared()) {
        platform::log("initWithApplicationKey::QuibMetrics initialized UrlCacheManager.");
        UrlCacheManager::CreateSingleton();
    }
    if (!UrlConnectionManager::shared()) {
        platform::log("initWithApplicationKey::QuibMetrics initialized UrlConnectionManager.");
        UrlConnectionManager::CreateSingleton(3);
    }
    UrlCacheManager::shared()->InitCacheForFolder("UrlCacheStateAnalytics", 0x200000);
    sentSessions_.reserve(16);
    // Runs before startNewSession, so the body is built before this run's session folder is
    // created.
    sendSessionData(false);
    startNewSession("SpringBoard");

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, SEL(QuibMetrics, applicationWillTerminate),
                       platform::kApplicationWillTerminateNotification, nullptr);
    // Below major version 4, only termination ends a session. From 4 on, resigning and regaining
    // active state also end one and open another.
    if (majorSystemVersion() > 3) {
        center.addObserver(this, SEL(QuibMetrics, applicationWillEnterBackground),
                           platform::kApplicationWillResignActiveNotification, nullptr);
        center.addObserver(this, SEL(QuibMetrics, applicationWillEnterForeground),
                           platform::kApplicationDidBecomeActiveNotification, nullptr);
    }
    // The destructor removes the observer only when this flag says registration happened.
    observing_ = true;
    return true;
}

// Cancels every upload still waiting for an answer, because their delegate (this object) is going
// away.
QuibMetrics::~QuibMetrics() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    for (const Ref<UrlCacheRequest>& request : sentSessions_)
        request->CancelRequest();
    // Nobody is left to end the task that waited for an upload.
    if (backgroundTaskSend_)
        platform::Application::sharedApplication()->endBackgroundTask(backgroundTaskSend_);
}

// ---- paths

std::string QuibMetrics::makeRootSessionCacheFolderName() {
    return platform::stringByAppendingPathComponent(platform::Sandbox::documents(),
                                                    "analyticssessioncache2.0");
}

std::string QuibMetrics::makeSessionFolderName(const std::string& sessionId) {
    return platform::stringByAppendingPathComponent(makeRootSessionCacheFolderName(), sessionId);
}

std::string QuibMetrics::makeSessionDataFileName(const std::string& sessionId) {
    return platform::stringByAppendingPathComponent(makeSessionFolderName(sessionId), "SessionData");
}

// The file name is the decimal log id, so event 7 of a session is "<root>/<session id>/7".
std::string QuibMetrics::makeLogFileName(const std::string& sessionId, std::int64_t logId) {
    return platform::stringByAppendingPathComponent(makeSessionFolderName(sessionId), std::to_string(logId));
}

// ---- events

void QuibMetrics::writeEvent(const char* code, const std::vector<Child>& children) {
    // Each event is one "e" element holding the log id, wall time, event code and the given
    // children in order. logId_ advances even when the write fails, and startNewSession never
    // resets it, so ids keep rising across the sessions of one run.
    Ref<XmlMemoryWriter> writer = platform::make<XmlMemoryWriter>();
    writer->WriteStartElement("e");
    writer->WriteElementLongLongValue("l", logId_);
    writer->WriteElementDoubleValue("t", platform::Clock::wallTime());
    writer->WriteElement("et", code);
    for (const Child& child : children)
        writer->WriteElement(child.name, child.value);
    const std::string& text = writer->Close();
    if (!platform::writeFileAtomically(makeLogFileName(sessionId_, logId_), std::string_view(text)))
        platform::log("QuibMetrics: event %lld could not be written", static_cast<long long>(logId_));
    ++logId_;
}

// An empty name drops the event. A "v" child is written whenever a value is given, even an empty
// one.
void QuibMetrics::logEvent(const std::string& name, const std::optional<std::string>& value) {
    if (name.empty()) return;
    std::vector<Child> children{{"k", name}};
    if (value) children.push_back({"v", *value});
    writeEvent("ge", children);
}

// Same shape as logEvent; only the event code differs.
void QuibMetrics::logCustomEvent(const std::string& name, const std::optional<std::string>& value) {
    if (name.empty()) return;
    std::vector<Child> children{{"k", name}};
    if (value) children.push_back({"v", *value});
    writeEvent("ce", children);
}

void QuibMetrics::pageVisit(const std::string& name) {
    if (name.empty()) return;
    writeEvent("pv", {{"n", name}});
}

void QuibMetrics::shareAction(int medium, int content) {
    const char* m = lookup(kMedia, medium);
    const char* c = lookup(kContents, content);
    if (!m || !c) return;
    writeEvent("sa", {{"m", m}, {"c", c}});
}

void QuibMetrics::socialMediaAction(int action) {
    if (const char* a = lookup(kSocialActions, action)) writeEvent("sma", {{"a", a}});
}

// Kind 5 (FullList) needs no source and never writes one; any other kind is dropped when the
// source is empty. Only kinds 1 and 2 carry "f". videoImpression("menu", "intro", true) writes
// Video, menu, intro and True, while fullListImpression("menu", "") writes only FullList.
void QuibMetrics::contentImpression(int kind, const std::string& source, const std::string& name,
                                    bool isFullImpression) {
    const char* i = lookup(kContentKinds, kind);
    if (!i || (kind != 5 && source.empty())) return;
    std::vector<Child> children{{"i", i}};
    if (kind != 5 && !source.empty()) children.push_back({"s", source});
    if (!name.empty()) children.push_back({"n", name});
    if (kind == 1 || kind == 2) children.push_back({"f", isFullImpression ? "True" : "False"});
    writeEvent("ci", children);
}

void QuibMetrics::videoImpression(const std::string& source, const std::string& name,
                                  bool watchedEntireVideo) {
    contentImpression(1, source, name, watchedEntireVideo);
}

void QuibMetrics::audioImpression(const std::string& source, const std::string& name,
                                  bool listenedToEntireAudio) {
    contentImpression(2, source, name, listenedToEntireAudio);
}

void QuibMetrics::imageImpression(const std::string& source, const std::string& name) {
    contentImpression(3, source, name, false);
}

void QuibMetrics::brandImpression(const std::string& source, const std::string& name) {
    contentImpression(4, source, name, false);
}

void QuibMetrics::fullListImpression(const std::string& source, const std::string& name) {
    contentImpression(5, source, name, false);
}

void QuibMetrics::facebookFan(const std::string& source, const std::string& title) {
    contentImpression(6, source, title, false);
}

void QuibMetrics::crossSell(const std::string& source, const std::string& name) {
    contentImpression(7, source, name, false);
}

// Both the prompt and the choice must map to table entries, or nothing is written.
void QuibMetrics::appNotification(int prompt, int choice) {
    const char* n = lookup(kPrompts, prompt);
    const char* c = lookup(kChoices, choice);
    if (!n || !c) return;
    writeEvent("an", {{"n", n}, {"c", c}});
}

// Dropped unless all three are given. After the event is written, the session is closed as on
// termination (session data written, upload started) and a new Foreground session is opened, so
// the exception's session goes out straight away.
void QuibMetrics::logException(const std::string& error, const std::string& message,
                               const platform::Exception* exception) {
    if (error.empty() || message.empty() || !exception) return;
    std::vector<Child> children{
        {"e", error}, {"m", message}, {"n", exception->name()}, {"r", exception->reason()}};
    std::string stack;
    for (const std::string& symbol : exception->callStackSymbols())
        stack += symbol + "\n";
    if (!stack.empty()) children.push_back({"s", stack});
    writeEvent("ex", children);
    applicationWillTerminate(nullptr);
    startNewSession("Foreground");
}

// ---- sessions

void QuibMetrics::startNewSession(const std::string& type) {
    // The folder is created before anything can log into the new id. The notification follows, so
    // observers see the new session in place.
    sessionType_ = type;
    sessionStartTime_ = platform::Clock::wallTime();
    sessionId_ = platform::newUUIDString();
    platform::createDirectory(makeSessionFolderName(sessionId_));
    platform::NotificationCenter::defaultCenter().postNotificationName("QuibMetrics_SessionStarted", nullptr);
}

// Records start time, end time (now) and session type in the session's SessionData file.
void QuibMetrics::writeSessionDataFile() {
    Ref<XmlMemoryWriter> writer = platform::make<XmlMemoryWriter>();
    writer->WriteElementDoubleValue("t0", sessionStartTime_);
    writer->WriteElementDoubleValue("t1", platform::Clock::wallTime());
    writer->WriteElement("st", sessionType_);
    if (!platform::writeFileAtomically(makeSessionDataFileName(sessionId_),
                                       std::string_view(writer->Close())))
        platform::log("QuibMetrics: the data of session %s could not be written", sessionId_.c_str());
}

std::optional<std::string> QuibMetrics::buildBodyContents() {
    return metrics::BuildBodyContents(makeRootSessionCacheFolderName(), true);
}

// Nothing is sent when there is no body. Each request stays in sentSessions_ until completed,
// which is how validate and completed tell their own answers apart. At most one background task is
// held: a background send while another is outstanding gets none. The task begins before
// SendRequest so it covers the whole upload.
void QuibMetrics::sendSessionData(bool background) {
    std::optional<std::string> body = buildBodyContents();
    if (!body) return;
    std::string envelope = metrics::BuildEnvelope("2.0", applicationKey_, *body);
    Ref<UrlCacheRequest> request = platform::make<UrlCacheRequest>();
    request->initWithUrlPost(metricsUrl_, metricsUrl_, 10, 0, 1, envelope, "", "", this);
    sentSessions_.push_back(request);
    platform::Application* application = platform::Application::sharedApplication();
    if (background && !backgroundSendRequest_ && application->backgroundTasksOffered()) {
        backgroundTaskSend_ = application->beginBackgroundTaskWithExpirationHandler(nullptr);
        backgroundSendRequest_ = request;
    }
    request->SendRequest();
}

void QuibMetrics::endSession(bool background) {
    platform::NotificationCenter::defaultCenter().postNotificationName("QuibMetrics_SessionWillEnd", nullptr);
    // The data file is written before sending, so the upload built next can include the ending
    // session.
    writeSessionDataFile();
    sendSessionData(background);
}

void QuibMetrics::applicationWillEnterForeground(platform::Notification*) {
    // Ends the session without asking for a background task, then starts a Foreground one.
    endSession(false);
    startNewSession("Foreground");
}

void QuibMetrics::applicationWillEnterBackground(platform::Notification*) {
    endSession(true);
    startNewSession("Background");
}

void QuibMetrics::applicationWillTerminate(platform::Notification*) {
    endSession(true);
}

// ---- the answer

bool QuibMetrics::validate(UrlCacheRequest* request, platform::Bytes& data) {
    auto sent = std::find_if(sentSessions_.begin(), sentSessions_.end(),
                             [&](const Ref<UrlCacheRequest>& r) { return r.get() == request; });
    if (sent == sentSessions_.end()) return true;
    return metrics::IsAcceptedAnswer(data);
}

void QuibMetrics::completed(UrlCacheRequest* request, int, UrlCacheState* state, int) {
    auto sent = std::find_if(sentSessions_.begin(), sentSessions_.end(),
                             [&](const Ref<UrlCacheRequest>& r) { return r.get() == request; });
    if (sent == sentSessions_.end()) return;
    // Holds a reference so the request outlives its erase from sentSessions_ and can still be
    // compared with backgroundSendRequest_ below.
    Ref<UrlCacheRequest> keep = *sent;
    TiXmlDocument answer;
    std::string text = metrics::ParseState(state, answer);
    platform::log("QuibMetrics::completed - sendSessionDataRequest: %s", text.c_str());
    // An http or https MetricsUrl in the answer replaces the URL for later sends; anything else is
    // logged and ignored.
    if (const TiXmlElement* url = answer.FirstChildElement("MetricsUrl")) {
        std::string next = url->GetText() ? url->GetText() : "";
        if (isWebURL(next))
            metricsUrl_ = next;
        else
            platform::log("QuibMetrics: ignored a MetricsUrl that is no http or https URL: %s", next.c_str());
    }
    metrics::DeleteClosedSessions(answer, makeRootSessionCacheFolderName(), "QuibMetrics");
    sentSessions_.erase(sent);
    // The background task ends only when this answer belongs to the upload that began it. Zeroing
    // backgroundTaskSend_ keeps the destructor from ending the task a second time.
    if (keep == backgroundSendRequest_) {
        backgroundSendRequest_ = nullptr;
        platform::Application* application = platform::Application::sharedApplication();
        if (application->backgroundTasksOffered()) {
            application->endBackgroundTask(backgroundTaskSend_);
            backgroundTaskSend_ = 0;
        }
    }
}
