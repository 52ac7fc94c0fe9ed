// Deployment settings the services share with the maker's servers. Tests point them at loopback servers
// and put them back with `reset`. Main thread.
#pragma once

#include <string>

class QuibSettings {
public:
    // The metrics upload endpoint (an http URL whose path is "Index.ashx").
    static const std::string& metricsUrl();
    static void setMetricsUrl(std::string url);
    // The 38 printable characters mixed into every metrics session identifier.
    static const std::string& metricsSalt();
    static void setMetricsSalt(std::string salt);
    // The configuration server's endpoint ("Config.GetConfig").
    static const std::string& configUrl();
    static void setConfigUrl(std::string url);
    // The customer server's endpoint ("Customer.SendBasicInfo"), used when the configuration names none.
    static const std::string& customerUrl();
    static void setCustomerUrl(std::string url);
    // The key string of the encrypted property-list files (12 characters, reverse-domain form); it must be
    // the one the server's ".enc" files were made with.
    static const std::string& configurationKeyString();
    static void setConfigurationKeyString(std::string key);
    // The configuration host serving the more-apps feed ("name" or "name:port").
    static const std::string& appsFeedHost();
    static void setAppsFeedHost(std::string host);
    // Every setting back to its deployed value.
    static void reset();
};
