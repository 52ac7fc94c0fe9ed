// The first metrics client (envelope version "1.0"): one session per run under
// Documents/analyticssessioncache/<session UUID>/, named events with string parameters, and one upload of
// the earlier runs' sessions when it starts. Its session file is rewritten on every entry to the
// background and at termination, after "MetricsManagerWillWriteData" lets the analytics recorder flush
// into it; time spent in the background is taken off the session's end.
//
// Main thread only. The upload endpoint and salt are the metrics client's (QuibSettings); the answer's
// closed sessions are deleted as that client deletes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ClassesUIKit/UrlCacheRequestDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {
class Exception;
class Notification;
} // namespace platform

inline constexpr const char* kMetricsManagerWillWriteDataNotification = "MetricsManagerWillWriteData";

class MetricsManager : public platform::Object,
                       public UrlCacheRequestDelegate,
                       public UrlCacheRequestValidator {
public:
    static void CreateSingleton(const std::string& applicationKey);
    static void DestroySingleton();
    // The shared manager or null.
    static MetricsManager* shared();

    ~MetricsManager() override;
    bool initWithApplicationKey(const std::string& applicationKey);

    void LogEvent(const std::string& name);
    // String and number parameters become `d` elements (key and value text); others are skipped.
    void LogEvent(const std::string& name, const platform::Value& parameters);
    void LogException(const std::string& error, const std::string& message,
                      const platform::Exception* exception);
    // `keep`: wait for the answer and delete the sessions it closes. One upload at a time.
    void SendSessionData(bool keep);
    std::optional<std::string> BuildBodyContents();

    void applicationWillEnterBackground(platform::Notification* notification);
    void applicationWillEnterForeground(platform::Notification* notification);
    void applicationWillTerminate(platform::Notification* notification);

    static std::string MakeRootSessionCacheFolderName();
    static std::string MakeSessionFolderName(const std::string& sessionId);
    static std::string MakeSessionDataFileName(const std::string& sessionId);
    static std::string MakeLogFileName(const std::string& sessionId, std::int64_t logId);

    bool validate(UrlCacheRequest* request, platform::Bytes& data) override;
    void completed(UrlCacheRequest* request, int resultCode, UrlCacheState* state, int level) override;

    const std::string& SessionId() const { return SessionId_; }
    std::int64_t LogId() const { return LogId_; }
    double AppStartTime() const { return AppStartTime_; }
    double AppSuspendTotal() const { return AppSuspendTotal_; }
    UrlCacheRequest* SendSessionDataRequest() const { return SendSessionDataRequest_.get(); }

private:
    std::string ApplicationKey_, SessionId_;
    std::int64_t LogId_ = 0;
    double AppStartTime_ = 0, AppSuspendStartTime_ = 0, AppSuspendTotal_ = 0;
    platform::Ref<UrlCacheRequest> SendSessionDataRequest_;
    bool observing_ = false;
};
