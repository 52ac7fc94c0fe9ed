/*
 * Turns a permission name into an FQL query for the session's uid on the permissions table. It
 * turns the reply, the permission dialog's result, or any failure into a succeed or cancel call on
 * the delegate. Requests carry "fn" in their params so that replies can be routed.
 */
#include "social/FacebookPermissionManager.h"

#include <cinttypes>
#include <cstdio>

#include "platform/foundation/Log.h"
#include "social/FBPermissionDialog.h"
#include "social/FacebookSessionManager.h"

using platform::Ref;
using platform::Value;

FacebookPermissionManager::FacebookPermissionManager() = default;
FacebookPermissionManager::~FacebookPermissionManager() = default;

bool FacebookPermissionManager::init() {
    fbSessionManager_.reset(FacebookSessionManager::sharedInstance());
    return true;
}

void FacebookPermissionManager::obtainPermissions(const std::string& permission) {
    // Works without init: the shared session manager is fetched on first use.
    if (!fbSessionManager_) init();
    char uid[32];
    // The uid is written as a decimal string; 32 bytes hold any signed 64-bit value, which needs
    // at most 20 characters.
    std::snprintf(uid, sizeof uid, "%" PRId64, static_cast<std::int64_t>(fbSessionManager_->fbuid()));
    Ref<FBRequest> request = fbSessionManager_->fbRequestAnySessionWithDelegate(this);
    request->call(
        kQueryMethod,
        Value::Dictionary{{"query", "SELECT " + permission + " FROM permissions WHERE uid = '" + uid + "'"},
                          {"permission", permission},
                          {"fn", "obtainPermissions"}});
}

void FacebookPermissionManager::requestDidLoad(FBRequest* request, const Value& result) {
    Ref<FacebookPermissionManager> self(this);
    const std::string fn = request->params()["fn"].stringValue();
    if (fn == "obtainPermissions") {
        const std::string permission = request->params()["permission"].stringValue();
        // A result that is not an array, or is empty, uses the null value in place of a row.
        const Value& row = result.isArray() && result.size() > 0 ? result.at(0) : Value::null();
        // Only the string "1" counts as granted; anything else opens the permission dialog.
        if (row[permission].stringValue() == "1") {
            if (Ref<FacebookPermissionDelegate> delegate = delegate_.lock())
                delegate->obtainPermissionsSucceedResults(Value());
            return;
        }
        Ref<FBPermissionDialog> dialog = platform::make<FBPermissionDialog>();
        dialog->init();
        dialog->setDelegate(this);
        dialog->setPermission(permission);
        dialog->show();
    } else if (fn == "isFan") {
        if (Ref<FacebookPermissionDelegate> delegate = delegate_.lock())
            delegate->isFanResult(result.stringValue() == "1", request->params()["page_id"].stringValue());
    }
}

void FacebookPermissionManager::requestDidFailWithError(FBRequest*, platform::Error* error) {
    platform::log("FacebookPermissionManager FBRequest didFailWithError\nerror: %s",
                  error->description().c_str());
    cancelled();
}

void FacebookPermissionManager::dialogDidSucceed(FBDialog*) {
    if (Ref<FacebookPermissionDelegate> delegate = delegate_.lock())
        delegate->obtainPermissionsSucceedResults(Value());
}

void FacebookPermissionManager::dialogDidCancel(FBDialog*) {
    cancelled();
}

void FacebookPermissionManager::dialogDidFailWithError(FBDialog* dialog, platform::Error* error) {
    platform::log("FacebookPermissionManager FBDialog%s \nerror: %s", dialog->title().c_str(),
                  error->description().c_str());
    cancelled();
}

void FacebookPermissionManager::cancelled() {
    // Keeps the manager alive while the delegate reacts, in case the delegate releases it.
    Ref<FacebookPermissionManager> self(this);
    if (Ref<FacebookPermissionDelegate> delegate = delegate_.lock())
        delegate->obtainPermissionsCancelResults(Value());
}
