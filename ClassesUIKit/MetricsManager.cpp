/*
 * Records app usage events and session times as small XML files in a per-session folder, and
 * uploads the collected sessions to the metrics server. The shared instance is created with an
 * application key. Its set-up first sends what earlier sessions left, then starts a new session
 * with a fresh id and folder, and watches the application's terminate, background and foreground
 * notifications. LogEvent writes one file per event, and applicationWillTerminate rewrites the
 * session's start and end times. Once the upload finishes, completed deletes the sessions that the
 * server's answer names.
 */
#include "ClassesUIKit/MetricsManager.h"

#include <cstdlib>

#include "ClassesUIKit/LoadString.h"
#include "ClassesUIKit/MetricsUploads.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlCacheRequest.h"
#include "ClassesUIKit/XmlMemoryWriter.h"
#include "platform/crypto/UUID.h"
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

platform::SharedInstance<MetricsManager>& slot() {
    return platform::SharedInstance<MetricsManager>::lasting();
}

} // namespace

void MetricsManager::CreateSingleton(const std::string& applicationKey) {
    // The instance is kept only when initWithApplicationKey succeeds; otherwise the factory gives
    // nullptr.
    slot().get([&] {
        Ref<MetricsManager> manager = platform::make<MetricsManager>();
        return manager->initWithApplicationKey(applicationKey) ? manager : nullptr;
    });
}

void MetricsManager::DestroySingleton() {
    slot().purge();
}

MetricsManager* MetricsManager::shared() {
    return slot().existing();
}

bool MetricsManager::initWithApplicationKey(const std::string& applicationKey) {
    // The key is stored before SendSessionData, which puts it into the envelope.
    ApplicationKey_ = applicationKey;
    // The metrics client or the configuration makes the cache manager; without one nothing is registered.
    if (UrlCacheManager* cache = UrlCacheManager::shared())
        cache->InitCacheForFolder("UrlCacheStateAnalytics", 0x200000);
    // Sent before this session's folder is created, so the upload holds only what earlier runs
    // left.
    SendSessionData(true);
    SessionId_ = platform::newUUIDString();
    platform::createDirectory(MakeSessionFolderName(SessionId_));
    AppStartTime_ = platform::Clock::wallTime();

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, SEL(MetricsManager, applicationWillTerminate),
                       platform::kApplicationWillTerminateNotification, nullptr);
    // atoi reads the major version, so "4.2" gives 4; the background and foreground notifications
    // are watched only above 3.
    if (std::atoi(platform::Device::currentDevice()->systemVersion().c_str()) > 3) {
        center.addObserver(this, SEL(MetricsManager, applicationWillEnterBackground),
                           platform::kApplicationDidEnterBackgroundNotification, nullptr);
        center.addObserver(this, SEL(MetricsManager, applicationWillEnterForeground),
                           platform::kApplicationWillEnterForegroundNotification, nullptr);
    }
    // Lets the destructor remove the observer only when it was added.
    observing_ = true;
    return true;
}

MetricsManager::~MetricsManager() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    // A pending upload is cancelled because it was given this object as its delegate.
    if (SendSessionDataRequest_) SendSessionDataRequest_->CancelRequest();
}

std::string MetricsManager::MakeRootSessionCacheFolderName() {
    return platform::stringByAppendingPathComponent(platform::Sandbox::documents(), "analyticssessioncache");
}

std::string MetricsManager::MakeSessionFolderName(const std::string& sessionId) {
    return platform::stringByAppendingPathComponent(MakeRootSessionCacheFolderName(), sessionId);
}

std::string MetricsManager::MakeSessionDataFileName(const std::string& sessionId) {
    return platform::stringByAppendingPathComponent(MakeSessionFolderName(sessionId), "SessionData");
}

// Each event's file is named by its log id in the session folder, beside the SessionData file.
std::string MetricsManager::MakeLogFileName(const std::string& sessionId, std::int64_t logId) {
    return platform::stringByAppendingPathComponent(MakeSessionFolderName(sessionId), std::to_string(logId));
}

void MetricsManager::LogEvent(const std::string& name) {
    LogEvent(name, platform::Value());
}

void MetricsManager::LogEvent(const std::string& name, const platform::Value& parameters) {
    if (name.empty()) return;
    Ref<XmlMemoryWriter> writer = platform::make<XmlMemoryWriter>();
    writer->WriteStartElement("e");
    writer->WriteElementLongLongValue("l", LogId_);
    writer->WriteElement("n", name);
    writer->WriteElementDoubleValue("t", platform::Clock::wallTime());
    // Only string and number parameters with a non-empty key are written, each as a d element
    // holding k and v.
    for (const auto& [key, value] : parameters.asDictionary()) {
        if (key.empty() || !(value.isString() || value.isNumber())) continue;
        writer->WriteStartElement("d");
        writer->WriteElement("k", key);
        writer->WriteElement("v", value.stringValue());
        writer->WriteEndElement();
    }
    const std::string& text = writer->Close();
    if (!platform::writeFileAtomically(MakeLogFileName(SessionId_, LogId_), std::string_view(text)))
        platform::log("MetricsManager: event %lld could not be written", static_cast<long long>(LogId_));
    // Incremented even when the write fails, so each id names at most one event file in the
    // session.
    ++LogId_;
}

void MetricsManager::LogException(const std::string& error, const std::string& message,
                                  const platform::Exception* exception) {
    std::string symbols;
    if (exception)
        for (const std::string& symbol : exception->callStackSymbols())
            symbols += symbol + "\n";
    std::string text = "Error: " + error + ", Message: " + message +
                       " Name: " + (exception ? exception->name() : "") +
                       " Reason: " + (exception ? exception->reason() : "") + " Symbols:\n" + symbols;
    platform::Value parameters = platform::Value::dictionary();
    parameters.set("String", text);
    LogEvent("Exception", parameters);
    // Writes the session times at once, as on termination, so they are on disk along with the
    // exception event.
    applicationWillTerminate(nullptr);
}

std::optional<std::string> MetricsManager::BuildBodyContents() {
    return metrics::BuildBodyContents(MakeRootSessionCacheFolderName(), false);
}

void MetricsManager::SendSessionData(bool keep) {
    // Only one kept upload runs at a time; a call while it is pending does nothing.
    if (SendSessionDataRequest_) return;
    std::optional<std::string> body = BuildBodyContents();
    if (!body) return;
    std::string envelope = metrics::BuildEnvelope("1.0", ApplicationKey_, *body);
    const std::string& url = QuibSettings::metricsUrl();
    Ref<UrlCacheRequest> request = platform::make<UrlCacheRequest>();
    // With keep false, the request gets no delegate and is not stored, so its answer is never
    // checked or handled here.
    request->initWithUrlPost(url, url, 10, 0, 1, envelope, "", "", keep ? this : nullptr);
    if (keep) SendSessionDataRequest_ = request;
    request->SendRequest();
}

void MetricsManager::applicationWillEnterBackground(platform::Notification*) {
    AppSuspendStartTime_ = platform::Clock::wallTime();
    // Session times are written on going to the background, because the app may not run again to
    // write them.
    applicationWillTerminate(nullptr);
}

void MetricsManager::applicationWillEnterForeground(platform::Notification*) {
    double now = platform::Clock::wallTime();
    // Adds the time spent in the background: 100 to 160 adds 60. A start of 0, or one not before
    // now, adds nothing.
    if (AppSuspendStartTime_ > 0 && AppSuspendStartTime_ < now)
        AppSuspendTotal_ += now - AppSuspendStartTime_;
    AppSuspendStartTime_ = 0;
}

void MetricsManager::applicationWillTerminate(platform::Notification*) {
    // Posted first, so observers can log their last events before the session times are written.
    platform::NotificationCenter::defaultCenter().postNotificationName(
        kMetricsManagerWillWriteDataNotification, nullptr);
    double now = platform::Clock::wallTime();
    double end = now - AppSuspendTotal_;
    Ref<XmlMemoryWriter> writer = platform::make<XmlMemoryWriter>();
    writer->WriteElementDoubleValue("t0", AppStartTime_);
    // The end is now less the time in the background: start 1000, now 1500 and 200 suspended give
    // 1300. An end before the start falls back to now.
    writer->WriteElementDoubleValue("t1", end < AppStartTime_ ? now : end);
    if (!platform::writeFileAtomically(MakeSessionDataFileName(SessionId_),
                                       std::string_view(writer->Close())))
        platform::log("MetricsManager: the data of session %s could not be written", SessionId_.c_str());
}

bool MetricsManager::validate(UrlCacheRequest* request, platform::Bytes& data) {
    // Only the answer to the session upload is checked; other requests are accepted as they are.
    if (request != SendSessionDataRequest_.get()) return true;
    return metrics::IsAcceptedAnswer(data);
}

void MetricsManager::completed(UrlCacheRequest* request, int, UrlCacheState* state, int) {
    if (!request || request != SendSessionDataRequest_.get()) return;
    // Holds the request alive until this handler returns, since SendSessionDataRequest_ is cleared
    // at the end.
    Ref<UrlCacheRequest> keep = SendSessionDataRequest_;
    TiXmlDocument answer;
    std::string text = metrics::ParseState(state, answer);
    platform::log("MetricsManager::completed - SendSessionDataRequest: %s", text.c_str());
    metrics::DeleteClosedSessions(answer, MakeRootSessionCacheFolderName(), "MetricsManager");
    // Cleared last, so a new SendSessionData can start only after this answer has been handled.
    SendSessionDataRequest_ = nullptr;
}
