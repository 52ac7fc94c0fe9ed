/*
 * Sends the isFan query through any available session, with this manager as the request delegate.
 * The page id and "fn" travel in the request's parameters, so the answer carries what is needed to
 * route it and to name the page.
 */
#include "social/FacebookFanManager.h"

#include "platform/foundation/Log.h"
#include "social/FacebookSessionManager.h"

using platform::Ref;
using platform::Value;

void FacebookFanManager::becomeFan(const std::string& pageId) {
    Ref<FBRequest> request = FacebookSessionManager::sharedInstance()->fbRequestAnySessionWithDelegate(this);
    request->call(kIsFanMethod, Value::Dictionary{{"page_id", pageId}, {"fn", "isFan"}});
}

void FacebookFanManager::requestDidLoad(FBRequest* request, const Value& result) {
    // A delegate call may drop other references to this manager; the local reference keeps it
    // alive until the method returns.
    Ref<FacebookFanManager> self(this);
    // Answers to any call other than isFan are ignored.
    if (request->params()["fn"].stringValue() != "isFan") return;
    if (Ref<FacebookFanDelegate> delegate = delegate_.lock())
        delegate->isFanResult(result.stringValue() == "1", request->params()["page_id"].stringValue());
}

void FacebookFanManager::requestDidFailWithError(FBRequest*, platform::Error* error) {
    Ref<FacebookFanManager> self(this);
    platform::log("FacebookFanManager FBRequest didFailWithError\nerror: %s", error->description().c_str());
    if (Ref<FacebookFanDelegate> delegate = delegate_.lock()) delegate->obtainFanCancelResults(Value());
}

void FacebookFanManager::dialogDidSucceed(FBDialog*) {
    if (Ref<FacebookFanDelegate> delegate = delegate_.lock()) delegate->obtainFanSucceedResults(Value());
}

void FacebookFanManager::dialogDidCancel(FBDialog*) {
    if (Ref<FacebookFanDelegate> delegate = delegate_.lock()) delegate->obtainFanCancelResults(Value());
}

// Only logged: the delegate hears nothing about a failed dialog.
void FacebookFanManager::dialogDidFailWithError(FBDialog* dialog, platform::Error* error) {
    platform::log("FacebookFanManager FBDialog%s \nerror: %s", dialog->title().c_str(),
                  error->description().c_str());
}
