/*
 * Keeps one process-wide slot per service seam. Every static accessor reads its slot, install
 * swaps in a new object through replace, and reset purges the slot. resetServiceSeams resets all
 * five slots together. The availability and sign-in queries are answered by the virtuals of
 * whatever object the slot holds.
 */
#include "game/ServiceSeams.h"

#include "platform/foundation/SharedInstance.h"

namespace game {

namespace {
platform::SharedInstance<QuibGameCenterManager> gGameCenter;
platform::SharedInstance<QuibMetrics> gMetrics;
platform::SharedInstance<QuibConfig> gConfig;
platform::SharedInstance<QuibConfiguration> gConfiguration;
platform::SharedInstance<QuibShareManager> gShareManager;

// Purges before installing, so installing a null Ref leaves the slot purged, exactly as reset
// does; install(nullptr) and reset() therefore end the same way.
template <class T> void replace(platform::SharedInstance<T>& slot, platform::Ref<T> instance) {
    slot.purge();
    if (instance) slot.install(std::move(instance));
}
} // namespace

// The answer comes from the installed object's available(), so an adapter or a test double decides
// it.
bool QuibGameCenterManager::isGameCenterAvailable() {
    return sharedManager()->available();
}

QuibGameCenterManager* QuibGameCenterManager::sharedManager() {
    return gGameCenter.get();
}

bool QuibGameCenterManager::isAuthenticated() {
    return sharedManager()->localPlayerAuthenticated();
}

void QuibGameCenterManager::install(platform::Ref<QuibGameCenterManager> manager) {
    replace(gGameCenter, std::move(manager));
}

void QuibGameCenterManager::reset() {
    gGameCenter.purge();
}

QuibMetrics* QuibMetrics::defaultMetrics() {
    return gMetrics.get();
}

void QuibMetrics::install(platform::Ref<QuibMetrics> metrics) {
    replace(gMetrics, std::move(metrics));
}

void QuibMetrics::reset() {
    gMetrics.purge();
}

QuibConfig* QuibConfig::defaultConfig() {
    return gConfig.get();
}

void QuibConfig::install(platform::Ref<QuibConfig> config) {
    replace(gConfig, std::move(config));
}

void QuibConfig::reset() {
    gConfig.purge();
}

QuibConfiguration* QuibConfiguration::sharedInstance() {
    return gConfiguration.get();
}

void QuibConfiguration::install(platform::Ref<QuibConfiguration> configuration) {
    replace(gConfiguration, std::move(configuration));
}

void QuibConfiguration::reset() {
    gConfiguration.purge();
}

QuibShareManager* QuibShareManager::sharedInstance() {
    return gShareManager.get();
}

void QuibShareManager::install(platform::Ref<QuibShareManager> manager) {
    replace(gShareManager, std::move(manager));
}

void QuibShareManager::reset() {
    gShareManager.purge();
}

// All five seams; a test that installs one should call this so the next test starts from purged
// slots.
void resetServiceSeams() {
    QuibGameCenterManager::reset();
    QuibMetrics::reset();
    QuibConfig::reset();
    QuibConfiguration::reset();
    QuibShareManager::reset();
}

} // namespace game
