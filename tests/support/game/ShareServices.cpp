/*
 * Returns the share manager and the social clients under it to a new process's state. Each
 * singleton is purged or destroyed, the Facebook session is cleared and its stream cache reset,
 * and the QuibNetworkActivity instance is deleted. The Facebook endpoints, Twitter settings and
 * mail composer settings go back to their defaults, and the shared cookie storage is purged.
 */
#include "tests/support/game/ShareServices.h"

#include "ClassesUIKit/QuibNetworkActivity.h"
#include "platform/net/CookieStorage.h"
#include "platform/services/MailComposeViewController.h"
#include "social/FBEndpoints.h"
#include "social/FBSession.h"
#include "social/FacebookConnect.h"
#include "social/FacebookSessionManager.h"
#include "social/FacebookStream.h"
#include "social/QuibShareManager.h"
#include "social/TwitterManager.h"
#include "social/TwitterSettings.h"

namespace test {

void resetShareServices() {
    QuibShareManager::purgeSharedInstance();
    TwitterManager::DestroySingleton();
    FacebookConnect::purgeSharedInstance();
    FacebookSessionManager::purgeSharedInstance();
    FBSession::setSession(nullptr);
    FacebookStream::resetCache();
    QuibNetworkActivity::deleteSharedInstance();
    FBEndpoints::reset();
    TwitterSettings::reset();
    platform::MailComposeViewController::resetSettings();
    // The sign-in pages' cookies.
    platform::CookieStorage::purgeSharedCookieStorage();
}

} // namespace test
