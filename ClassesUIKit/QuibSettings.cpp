/*
 * Holds the deployment settings in one function-local static, built from the compiled-in constants
 * on first use. Each getter returns a reference into it and each setter replaces one field. reset
 * assigns a fresh Settings, so every field goes back to its constant, and references taken earlier
 * then read the new values.
 */
#include "ClassesUIKit/QuibSettings.h"

namespace {

// The ".invalid" hosts never resolve: until the program is deployed with its server, nothing is sent.
constexpr const char* kMetricsUrl = "http://metrics.parkdash.invalid/Index.ashx";
constexpr const char* kConfigUrl = "http://config.parkdash.invalid/Index.ashx";
constexpr const char* kCustomerUrl = "http://customer.parkdash.invalid/Index.ashx";
constexpr const char* kAppsFeedHost = "config.parkdash.invalid";
constexpr const char* kConfigurationKeyString = "com.parkdash";
constexpr const char* kMetricsSalt = "pK7#vQ2!mZ9@tR4$wL8&xB3*hN6^gF5%jC1~dY";

// The default member values are the constants, so Settings{} is the deployed configuration.
struct Settings {
    std::string metricsUrl = kMetricsUrl;
    std::string metricsSalt = kMetricsSalt;
    std::string configUrl = kConfigUrl;
    std::string configurationKeyString = kConfigurationKeyString;
    std::string customerUrl = kCustomerUrl;
    std::string appsFeedHost = kAppsFeedHost;
};

// A function-local static is built on its first call, so it is never read before its constants are
// in place.
Settings& settings() {
    static Settings values;
    return values;
}

} // namespace

const std::string& QuibSettings::metricsUrl() {
    return settings().metricsUrl;
}

void QuibSettings::setMetricsUrl(std::string url) {
    settings().metricsUrl = std::move(url);
}

const std::string& QuibSettings::metricsSalt() {
    return settings().metricsSalt;
}

void QuibSettings::setMetricsSalt(std::string salt) {
    settings().metricsSalt = std::move(salt);
}

const std::string& QuibSettings::configUrl() {
    return settings().configUrl;
}

void QuibSettings::setConfigUrl(std::string url) {
    settings().configUrl = std::move(url);
}

const std::string& QuibSettings::configurationKeyString() {
    return settings().configurationKeyString;
}

void QuibSettings::setConfigurationKeyString(std::string key) {
    settings().configurationKeyString = std::move(key);
}

const std::string& QuibSettings::customerUrl() {
    return settings().customerUrl;
}

void QuibSettings::setCustomerUrl(std::string url) {
    settings().customerUrl = std::move(url);
}

void QuibSettings::reset() {
    settings() = Settings{};
}

const std::string& QuibSettings::appsFeedHost() {
    return settings().appsFeedHost;
}

void QuibSettings::setAppsFeedHost(std::string host) {
    settings().appsFeedHost = std::move(host);
}
