/*
 * Archives an entry as its request's parameters, its answer and its key, and rebuilds it from an
 * archive around a FacebookRequest that is never sent. Only the parameters and the key are checked
 * on decoding; the response is kept as decoded, whatever it holds.
 */
#include "social/FacebookRequestCacheEntry.h"

#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "social/FacebookRequest.h"

using platform::Value;

void FacebookRequestCacheEntry::registerCodingClass() {
    // call_once registers the class exactly once, even when constructors on several threads race
    // to do it.
    static std::once_flag once;
    std::call_once(
        once, [] { platform::registerCodingClass<FacebookRequestCacheEntry>("FacebookRequestCacheEntry"); });
}

FacebookRequestCacheEntry::FacebookRequestCacheEntry() {
    registerCodingClass();
}

void FacebookRequestCacheEntry::encodeWithCoder(platform::KeyedArchiver& coder) const {
    Value::Dictionary params = request_ ? request_->params() : Value::Dictionary{};
    // The stamp marks the parameters as coming from the cache; FacebookStream::cacheRequest skips
    // any request that carries it, so a replayed entry is not stored again.
    params.set("cacheKeyyDate", Value(platform::Date{platform::Clock::wallTime()}));
    coder.encodeValue(Value(std::move(params)), "requestParams");
    coder.encodeValue(response_, "response");
    coder.encodeValue(Value(key_), "key");
}

bool FacebookRequestCacheEntry::initWithCoder(platform::KeyedUnarchiver& coder) {
    Value params = coder.decodeValue("requestParams");
    Value key = coder.decodeValue("key");
    if (!params.isDictionary() || !key.isString()) {
        platform::log("FacebookRequestCacheEntry: refused an archived entry without parameters or key");
        return false;
    }
    platform::Ref<FacebookRequest> request = platform::make<FacebookRequest>();
    // A null source gives an empty request with no session, whose parameters are then replaced by
    // the archived ones.
    request->initWithFBRequest(nullptr);
    request->setParams(params.asDictionary());
    request_ = std::move(request);
    response_ = coder.decodeValue("response");
    key_ = key.asString();
    return true;
}
