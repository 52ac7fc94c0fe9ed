// The metrics client: what the user does, written as small XML event files grouped into sessions under
// Documents/analyticssessioncache2.0/<session UUID>/, and every finished session uploaded in one
// "Analytics.SendAnalytics" envelope (version "2.0"). The server answers with the sessions it stored; only
// those folders are deleted, so sessions survive failed uploads, restarts and time without network.
//
// A session runs from launch, or from each change between foreground and background, to the next such
// change; event numbers run on across sessions. An event whose guard fails (an empty name, a value outside
// its table) writes nothing and uses no number; a write that fails still uses its number.
//
// Main thread only. The upload endpoint and the salt are QuibSettings; an answer's `MetricsUrl` that is
// not an http or https URL is ignored with a log line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ClassesUIKit/UrlCacheRequestDelegate.h"
#include "platform/foundation/Object.h"

namespace platform {
class Exception;
class Notification;
} // namespace platform

class QuibMetrics : public platform::Object, public UrlCacheRequestDelegate, public UrlCacheRequestValidator {
public:
    // The shared client, made with the bundle identifier as key when there is none.
    static QuibMetrics* defaultMetrics();
    static void createSingleton(const std::string& applicationKey);
    static void destroySingleton();
    // The shared client or null; never makes one.
    static QuibMetrics* existing();

    ~QuibMetrics() override;
    bool initWithApplicationKey(const std::string& applicationKey);

    // ---- events (texts of the value tables in QuibMetrics.cpp)
    void logEvent(const std::string& name, const std::optional<std::string>& value);
    void logCustomEvent(const std::string& name, const std::optional<std::string>& value);
    void pageVisit(const std::string& name);
    // Medium 1 Facebook, 2 Twitter, 3 Email; content 1 Photo, 2 Video, 3 Application.
    void shareAction(int medium, int content);
    // 1 FacebookPost ... 10 TwitterLogout.
    void socialMediaAction(int action);
    // Kind 1 Video, 2 Audio, 3 Image, 4 Brand, 5 FullList (no source written), 6 FacebookFan, 7 CrossSell.
    void contentImpression(int kind, const std::string& source, const std::string& name,
                           bool isFullImpression);
    void videoImpression(const std::string& source, const std::string& name, bool watchedEntireVideo);
    void audioImpression(const std::string& source, const std::string& name, bool listenedToEntireAudio);
    void imageImpression(const std::string& source, const std::string& name);
    void brandImpression(const std::string& source, const std::string& name);
    void fullListImpression(const std::string& source, const std::string& name);
    void facebookFan(const std::string& source, const std::string& title);
    void crossSell(const std::string& source, const std::string& name);
    // Prompt 1 Review, 2 Upgrade; choice 1 Yes, 2 No, 3 RemindMeLater.
    void appNotification(int prompt, int choice);
    // Writes the report, ends and sends the session as at termination, then starts a "Foreground" session
    // so that later events never land in a session already sent.
    void logException(const std::string& error, const std::string& message,
                      const platform::Exception* exception);

    // ---- sessions
    void startNewSession(const std::string& type);
    void writeSessionDataFile();
    // `background`: cover the upload with a background task (one at a time).
    void sendSessionData(bool background);
    std::optional<std::string> buildBodyContents();

    void applicationWillEnterForeground(platform::Notification* notification);
    void applicationWillEnterBackground(platform::Notification* notification);
    void applicationWillTerminate(platform::Notification* notification);

    static std::string makeRootSessionCacheFolderName();
    static std::string makeSessionFolderName(const std::string& sessionId);
    static std::string makeSessionDataFileName(const std::string& sessionId);
    static std::string makeLogFileName(const std::string& sessionId, std::int64_t logId);

    bool validate(UrlCacheRequest* request, platform::Bytes& data) override;
    void completed(UrlCacheRequest* request, int resultCode, UrlCacheState* state, int level) override;

    const std::string& metricsUrl() const { return metricsUrl_; }
    const std::string& applicationKey() const { return applicationKey_; }
    const std::string& sessionId() const { return sessionId_; }
    const std::string& sessionType() const { return sessionType_; }
    std::int64_t logId() const { return logId_; }
    size_t uploadsInFlight() const { return sentSessions_.size(); }
    unsigned backgroundTaskSend() const { return backgroundTaskSend_; }

private:
    struct Child {
        const char* name;
        std::string value;
    };
    void writeEvent(const char* code, const std::vector<Child>& children);
    void endSession(bool background);

    std::string metricsUrl_, applicationKey_, sessionId_, sessionType_;
    std::int64_t logId_ = 0;
    double sessionStartTime_ = 0;
    std::vector<platform::Ref<UrlCacheRequest>> sentSessions_;
    unsigned backgroundTaskSend_ = 0;
    platform::Ref<UrlCacheRequest> backgroundSendRequest_;
    bool observing_ = false;
};
