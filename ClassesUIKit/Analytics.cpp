/*
 * Routes analytics calls to the shared MetricsManager singleton. InitializeAnalytics must run
 * first to create it. Until then, each log call still writes to the platform log but forwards
 * nothing.
 */
#include "ClassesUIKit/Analytics.h"

#include "ClassesUIKit/MetricsManager.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

void Analytics::InitializeAnalytics(const std::string& applicationKey) {
    MetricsManager::CreateSingleton(applicationKey);
}

void Analytics::LogEvent(const std::string& name) {
    platform::log("Analytics::LogEvent %s", name.c_str());
    // The manager is looked up on every call, so events logged before InitializeAnalytics are lost
    // rather than queued.
    if (MetricsManager* manager = MetricsManager::shared()) manager->LogEvent(name);
}

void Analytics::LogEvent(const std::string& name, const platform::Value& parameters) {
    platform::log("Analytics::LogEvent %s with %s", name.c_str(), parameters.description().c_str());
    if (MetricsManager* manager = MetricsManager::shared()) manager->LogEvent(name, parameters);
}

void Analytics::LogException(const std::string& error, const std::string& message,
                             const platform::Exception* exception) {
    // A null exception logs empty name and reason strings and is still forwarded as null.
    platform::log("Analytics::LogException %s with %s", exception ? exception->name().c_str() : "",
                  exception ? exception->reason().c_str() : "");
    if (MetricsManager* manager = MetricsManager::shared()) manager->LogException(error, message, exception);
}
