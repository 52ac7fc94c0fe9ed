/*
 * Reads and writes Facebook stream data through the session manager's requests, and routes each
 * answer or failure to the delegate by the "fn" parameter that the request carries. A stream read
 * is built as an FQL multiquery: the posts for each id, plus their authors' profiles. It is issued
 * only on the main thread. It is answered from a process-wide cache when the network is
 * unreachable, or when the server's first result set comes back empty. A stream keeps one
 * outstanding request, and issuing another cancels the earlier one. Fresh stream answers are
 * stored by short-lived writer threads: each adds its entry under a lock and archives a snapshot
 * of all entries to the caches directory, which loadCache reads back for the first stream that
 * uses the cache. Permission and fan errors from the service prompt the user instead of reaching
 * the delegate.
 */
#include "social/FacebookStream.h"

#include <algorithm>
#include <mutex>
#include <strings.h>

#include "ClassesUIKit/CJSONDataSerializer.h"
#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibNetworkActivity.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Thread.h"
#include "social/FBEndpoints.h"
#include "social/FacebookPermissionManager.h"
#include "social/FacebookRequest.h"

using platform::Ref;
using platform::Value;

namespace {

// fill supplies, in order, the column to match (the caller's key), one id and a trailing
// condition. For example, "source_id", "5" and "" give "... WHERE source_id IN (5) ".
const char* const kPostsQuery = "SELECT source_id, post_id, actor_id, message, attachment, comments, likes, "
                                "created_time, updated_time FROM stream WHERE %s IN (%s) %s";
// Finds the writers of the same posts through a subselect, so their profiles come back in the same
// multiquery.
const char* const kAuthorsQuery =
    "SELECT id, name, pic_square FROM profile WHERE id IN (SELECT actor_id FROM stream WHERE %s IN (%s) %s)";
const char* const kProfilesQuery = "SELECT id, name, pic_square FROM profile WHERE id IN (%s)";
// The post id is quoted as text, and the second slot takes the caller's filter verbatim.
const char* const kCommentsQuery = "SELECT post_id, fromid, time, text FROM comment WHERE post_id='%s' %s";
const char* const kCommentersQuery =
    "SELECT id, name, pic_square FROM profile where id in (SELECT fromid FROM "
    "comment WHERE post_id = '%s' %s)";
// The owner condition keeps only posts written by the id itself; the fan condition keeps only
// posts written by others. Each ends with the filter.
const char* const kOwnerCondition = "AND actor_id=%s %s";
const char* const kFanCondition = "AND actor_id<>%s %s";
// This is both the "fn" of stream reads and the prefix of their cache keys.
const char* const kStreamFn = "getStreamWithProfilesByKey";

const int kNotReachable = -1009;
// The service codes are compared only when the error is in the REST service's domain; the alert
// tag only has to differ from other alert tags.
const int kReadPermissionMissing = 612;
const int kPublishPermissionMissing = 200;
const int kNotAFan = 210;
const int kPublishAlertTag = 200;

// printf-style filling of a query with texts (the texts may hold '%').
std::string fill(const char* format, std::initializer_list<std::string> args) {
    std::string out;
    auto arg = args.begin();
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && arg != args.end()) {
            out += *arg++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string join(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

// Builds one JSON member, "name":"text". The text is escaped, but the name goes in as it is, so
// names must be plain.
std::string member(const std::string& name, const std::string& text) {
    return "\"" + name + "\":\"" + FacebookStream::jsonEscaped(text) + "\"";
}

std::string localized(const char* key) {
    return platform::Bundle::main()->localizedStringForKey(key, "", "");
}

std::string configValue(const char* key) {
    QuibConfig* config = QuibConfig::defaultConfig();
    // A missing configuration or key gives "".
    return config ? config->getValue(key).value_or("") : "";
}

// The parameters a stored answer keeps: nothing that signs or identifies a call.
Value::Dictionary storableParams(const Value::Dictionary& params) {
    // Everything else is kept, including "fn" and "cacheKeyy", so a replayed entry is routed like
    // the original answer.
    Value::Dictionary out = params;
    for (const char* secret : {"session_key", "sig", "ss", "call_id"})
        out.remove(secret);
    return out;
}

// Newest first by a field compared as text without regard to case; a field that is no text is empty.
void sortNewestFirst(Value::Array& items, const char* field) {
    // The sort is stable, so rows whose fields are equal, or are no text, keep the server's order.
    std::stable_sort(items.begin(), items.end(), [field](const Value& a, const Value& b) {
        const Value& x = a[field];
        const Value& y = b[field];
        return strcasecmp(x.isString() ? x.asString().c_str() : "",
                          y.isString() ? y.asString().c_str() : "") > 0;
    });
}

// The process-wide cache. Entries are complete before they enter and never change afterwards, so a
// snapshot (a copy of the dictionary, sharing the entries) can be archived outside the lock.
struct StreamCache {
    std::mutex lock;
    // Set once a load has been attempted in this process, even when no file was found; initCommon
    // uses it to load only once.
    bool exists = false;
    // Empty means storeEntry keeps entries in memory only and writes nothing.
    std::string path;
    Value::Dictionary entries;
    // Numbers every snapshot as it is taken, so an older snapshot that finishes late never
    // overwrites a newer file.
    std::uint64_t generation = 0;
    // Kept so that waitForCacheWriters can join them; finished threads are pruned whenever a new
    // writer starts.
    std::vector<Ref<platform::Thread>> writers;

    // Held while a snapshot is written; `written` is the newest generation on disk.
    std::mutex writeLock;
    std::uint64_t written = 0;
};

StreamCache& streamCache() {
    // Allocated once and never destroyed, so writer threads still running while the process exits
    // keep finding valid state.
    static auto* cache = new StreamCache();
    return *cache;
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs on a writer thread.
void storeEntry(Value::Dictionary params, Value response, std::string key) {
    params.set("cacheKeyyDate", Value(platform::Date{platform::Clock::wallTime()}));
    Ref<FacebookRequest> request = platform::make<FacebookRequest>();
    request->initWithFBRequest(nullptr);
    request->setParams(std::move(params));
    Ref<FacebookRequestCacheEntry> entry = platform::make<FacebookRequestCacheEntry>();
    entry->setRequest(request.get());
    entry->setResponse(std::move(response));
    entry->setKey(key);

    StreamCache& cache = streamCache();
    Value::Dictionary snapshot;
    std::uint64_t generation;
    std::string path;
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        // An answer stored under an existing key replaces the earlier entry.
        cache.entries.set(key, Value(entry));
        // The copy is taken under the lock and archived after it is released, so readers are not
        // held up while the archive is encoded.
        snapshot = cache.entries;
        generation = ++cache.generation;
        path = cache.path;
    }
    // Without a path (never loaded, or reset), the entry lives only in memory.
    if (path.empty()) return;
    platform::KeyedArchiver archiver;
    archiver.encodeValue(Value(std::move(snapshot)), "data");
    platform::Bytes bytes = archiver.finishEncoding();

    std::lock_guard<std::mutex> guard(cache.writeLock);
    // A newer snapshot already on disk stays.
    if (generation < cache.written) return;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) platform::createDirectory(path.substr(0, slash));
    // A failed write leaves `written` unchanged, so the next snapshot can still be written.
    if (platform::writeFileAtomically(path, bytes)) {
        cache.written = generation;
        platform::log("Updating cachefile %s", fileNameOf(path).c_str());
    } else {
        platform::log("Failed updating cachefile %s", path.c_str());
    }
}

} // namespace

// ---- life

FacebookStream::~FacebookStream() {
    // The delegate is cleared before the cancel, so the cancelled request can no longer call into
    // the stream being destroyed.
    if (fbRequest_) {
        fbRequest_->setDelegate(nullptr);
        fbRequest_->cancel();
    }
}

bool FacebookStream::init() {
    // With the cache on, answers to stream reads are stored. initWithNoCache skips both loading
    // the file and storing answers.
    enableCache_ = true;
    return initCommon();
}

bool FacebookStream::initWithNoCache() {
    enableCache_ = false;
    return initCommon();
}

bool FacebookStream::initCommon() {
    fbSessionManager_.reset(FacebookSessionManager::sharedInstance());
    if (enableCache_) {
        bool exists;
        {
            std::lock_guard<std::mutex> guard(streamCache().lock);
            exists = streamCache().exists;
        }
        // Only the first stream that uses the cache loads the file; later streams share what it
        // loaded.
        if (!exists) loadCache(kCacheFileName);
    }
    return true;
}

// ---- requests

void FacebookStream::issue(const std::string& method, const Value::Dictionary& params,
                           const Value& dataParam) {
    // Every call gets a fresh request on whichever session can serve it, with this stream as its
    // delegate.
    Ref<FBRequest> request = fbSessionManager_->fbRequestAnySessionWithDelegate(this);
    // Saving cancels any earlier request of this stream, so only the answer to the latest call
    // arrives.
    saveFbRequest(request.get());
    if (dataParam.isNull())
        request->call(method, params);
    else
        request->call(method, params, dataParam);
}

void FacebookStream::saveFbRequest(FBRequest* request) {
    // The earlier request is moved out and its delegate cleared before it is cancelled, so it
    // never calls back.
    if (fbRequest_ && fbRequest_.get() != request) {
        Ref<FBRequest> earlier = std::move(fbRequest_);
        earlier->setDelegate(nullptr);
        earlier->cancel();
    }
    fbRequest_.reset(request);
}

void FacebookStream::unsaveFbRequest(FBRequest* request) {
    // The request is forgotten only while it is still the saved one, so an answer from a replaced
    // request leaves the newer request in place.
    if (fbRequest_.get() == request) fbRequest_ = nullptr;
}

// The attachment is given as JSON members without outer braces; this adds the braces and, with
// viralLink, the "Posted via" member. For example, "name":"A" with viralLink true gives
// {"name":"A","properties":{"Posted via":{"text":…,"href":…}}}.
void FacebookStream::addStream(const OptString& target, const OptString& message, const OptString& attachment,
                               bool viralLink) {
    Value::Dictionary params;
    params.set("fn", "addStream");
    if (target) params.set("target_id", *target);
    if (message) params.set("message", *message);
    std::string viral;
    if (viralLink) {
        viral = "\"properties\":{\"Posted via\":{" + member("text", configValue("app.iTunesName")) + "," +
                member("href", configValue("app.iTunesHref")) + "}}";
    }
    if (attachment)
        params.set("attachment", "{" + *attachment + (viralLink ? "," : "") + viral + "}");
    else if (viralLink)
        params.set("attachment", "{" + viral + "}");
    issue("facebook.Stream.publish", params);
}

void FacebookStream::addStream(const OptString& target, const OptString& message, bool viralLink) {
    addStream(target, message, std::nullopt, viralLink);
}

void FacebookStream::addStream(const OptString& target, const OptString& message) {
    addStream(target, message, std::nullopt, false);
}

void FacebookStream::uploadPhoto(const std::string& caption, const Value& photoData) {
    // The upload carries no "fn", so its answer or failure reaches only the unknown-response log,
    // never the delegate.
    issue("facebook.Photos.upload", {{"caption", caption}}, photoData);
}

void FacebookStream::addComment(const std::string& postId, const std::string& comment) {
    issue("facebook.Stream.addComment", {{"post_id", postId}, {"comment", comment}, {"fn", "addComment"}});
}

void FacebookStream::getComments(const std::string& postId) {
    issue("facebook.Stream.getComments", {{"post_id", postId}, {"fn", "getComments"}});
}

// Sends two queries: q1 for the comments and q2 for their writers' profiles.
// deliverCommentsWithProfiles takes answer element 0 as the comments and element 1 as the
// profiles.
void FacebookStream::getCommentsWithProfiles(const std::string& postId, const OptString& filter) {
    const std::string f = filter.value_or("");
    const std::string queries = "{" + member("q1", fill(kCommentsQuery, {postId, f})) + "," +
                                member("q2", fill(kCommentersQuery, {postId, f})) + "}";
    issue("facebook.fql.multiquery",
          {{"queries", queries}, {"post_id", postId}, {"myfilter", f}, {"fn", "getCommentsWithProfiles"}});
}

// Example: key "source_id", ids {"1","2"} and filter "" give
// "getStreamWithProfilesByKeysource_id1,2". The order of the ids changes the key.
std::string FacebookStream::cacheKey(const std::string& key, const std::vector<std::string>& ids,
                                     const std::string& filter) {
    return std::string(kStreamFn) + key + join(ids, ",") + filter;
}

void FacebookStream::getStreamWithProfilesByKey(const std::string& key, const std::vector<std::string>& ids,
                                                const OptString& filter, bool useCachedResults) {
    // An empty id list is only logged; the delegate hears nothing.
    if (ids.empty()) {
        platform::log("FacebookStream: a stream read needs at least one id");
        return;
    }
    // Answers, from the server or the cache, reach the delegate on the main thread only.
    if (!platform::Thread::isMainThread()) {
        Ref<FacebookStream> self(this);
        // The call is re-posted to the main run loop, which holds the stream alive until it runs.
        platform::RunLoop::main().perform([self, key, ids, filter, useCachedResults] {
            self->getStreamWithProfilesByKey(key, ids, filter, useCachedResults);
        });
        return;
    }
    const std::string f = filter.value_or("");
    // Example: ids {"1","2"} with no flag set make allPosts false. Each q query then gets the
    // owner condition "AND actor_id=1 " (and likewise for 2), and one p0 query fetches the
    // profiles of "1,2".
    const bool allPosts =
        !getOwnerPostsOnly_ && !getFanPostsOnly_ && (ids.size() == 1 || getAllPostsForMultiFeeds_);
    const std::string joined = join(ids, ",");

    std::vector<std::string> entries;
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string condition =
            allPosts ? f : fill(getFanPostsOnly_ ? kFanCondition : kOwnerCondition, {ids[i], f});
        entries.push_back(member("q" + std::to_string(i), fill(kPostsQuery, {key, ids[i], condition})));
    }
    // Writers of all posts, or of fan posts, are not known in advance, so each id's authors come
    // from a subselect. Owner-only reads need only the ids' own profiles.
    if (allPosts || getFanPostsOnly_) {
        for (size_t j = 0; j < ids.size(); ++j)
            entries.push_back(member("p" + std::to_string(j), fill(kAuthorsQuery, {key, ids[j], f})));
    } else {
        entries.push_back(member("p0", fill(kProfilesQuery, {joined})));
    }
    const std::string cacheKeyText = cacheKey(key, ids, f);
    // Besides the queries, the parameters carry the key column with the joined ids, the filter,
    // "fn" for routing, and "cacheKeyy", so the answer is stored and found under cacheKeyText.
    Value::Dictionary params = {{"queries", "{" + join(entries, ",") + "}"},
                                {key, joined},
                                {"myfilter", f},
                                {"fn", kStreamFn},
                                {"cacheKeyy", cacheKeyText}};

    // While the network is reachable, the server is always asked. The cache is read here only when
    // offline, and otherwise only after an empty answer in requestDidLoad.
    if (QuibNetworkActivity::sharedInstance()->isNetworkReachable()) {
        fbRequestCallMultiqueryOnMainThread(params);
        return;
    }
    Ref<FacebookRequestCacheEntry> entry = enableCache_ ? readCacheRequestForKey(cacheKeyText) : nullptr;
    // With useCachedResults false, an offline read reports the error even when an entry exists.
    if (entry && useCachedResults) {
        platform::log("responding with cached data since network is unreachable");
        Ref<FBRequest> request(entry->request());
        // The answer is replayed through requestDidLoad with the stored request. Its parameters
        // carry cacheKeyyDate, so the answer is delivered but not stored again.
        requestDidLoad(request.get(), entry->response());
        return;
    }
    // Without a usable entry the reader still hears of it, by "fn".
    Ref<FacebookRequest> failed = platform::make<FacebookRequest>();
    failed->initWithFBRequest(nullptr);
    failed->setParams({{"fn", kStreamFn}});
    Ref<platform::Error> error = platform::Error::make("", kNotReachable, "The network is not reachable.");
    requestDidFailWithError(failed.get(), error.get());
}

void FacebookStream::getStreamWithProfilesByKeyCached(const std::string& key,
                                                      const std::vector<std::string>& ids,
                                                      const OptString& filter) {
    // Reads from the cache only and never asks the server; when there is no entry, the delegate
    // hears nothing.
    if (!enableCache_) {
        platform::log("FacebookStream cache not enabled");
        return;
    }
    Ref<FacebookRequestCacheEntry> entry = readCacheRequestForKey(cacheKey(key, ids, filter.value_or("")));
    if (!entry) return;
    platform::log("FacebookStream responding with cached data");
    Ref<FBRequest> request(entry->request());
    requestDidLoad(request.get(), entry->response());
}

void FacebookStream::fbRequestCallMultiqueryOnMainThread(const Value::Dictionary& params) {
    // Reached only from getStreamWithProfilesByKey, after its main-thread check.
    issue("facebook.fql.multiquery", params);
}

// ---- answers

Value::Dictionary FacebookStream::profilesDictionary(const Value& profiles) {
    Value::Dictionary out;
    for (const Value& profile : profiles.asArray()) {
        std::string id = profile["id"].stringValue();
        // Profiles are keyed by the text of their id; rows that are no dictionary, or that have no
        // id, are skipped.
        if (profile.isDictionary() && !id.empty()) out.set(std::move(id), profile);
    }
    return out;
}

std::string FacebookStream::jsonEscaped(const std::string& text) {
    return CJSONDataSerializer::escapedString(text, false);
}

void FacebookStream::deliverStream(const Value& answer) {
    Value::Dictionary profiles;
    Value::Array posts;
    // Each result set is routed by its name: sets named from "p" hold profiles, and all others
    // hold posts, in whatever order they arrive. Posts from several ids are concatenated before
    // sorting.
    for (const Value& set : answer.asArray()) {
        const Value& rows = set["fql_result_set"];
        if (set["name"].asString().starts_with("p")) {
            for (const auto& [id, profile] : profilesDictionary(rows))
                profiles.set(id, profile);
        } else {
            posts.insert(posts.end(), rows.asArray().begin(), rows.asArray().end());
        }
    }
    sortNewestFirst(posts, "created_time");
    if (!profiles.empty()) {
        for (Value& post : posts) {
            const Value& actor = post["actor_id"];
            // The actor id may be text or a number; it is looked up in its text form, and a post
            // without a matching profile gets no actorprofile.
            if (!actor.isString() && !actor.isInteger()) continue;
            if (const Value* profile = profiles.find(actor.stringValue())) post.set("actorprofile", *profile);
        }
    }
    // With no delegate, the answer is dropped, although requestDidLoad may still store it.
    if (FacebookStreamDelegate* d = delegate()) d->getStreamWithProfilesByKeyResults(Value(std::move(posts)));
}

void FacebookStream::deliverCommentsWithProfiles(const Value& answer) {
    Value::Dictionary profiles = profilesDictionary(answer.at(1)["fql_result_set"]);
    Value::Array comments = answer.at(0)["fql_result_set"].asArray();
    // Comments whose writer has no matching profile are kept without a fromprofile.
    for (Value& comment : comments) {
        const Value& from = comment["fromid"];
        // A comment without a usable fromid is logged and kept without a fromprofile.
        if (!from.isString() && !from.isInteger()) {
            platform::log("unable to match a fromid to a profile");
            continue;
        }
        if (const Value* profile = profiles.find(from.stringValue())) comment.set("fromprofile", *profile);
    }
    sortNewestFirst(comments, "time");
    if (FacebookStreamDelegate* d = delegate()) d->getCommentsWithProfilesResults(Value(std::move(comments)));
}

void FacebookStream::requestDidLoad(FBRequest* request, const Value& result) {
    // Keep this stream and the request alive while delegate callbacks run, since a callback may
    // release either.
    Ref<FacebookStream> self(this);
    Ref<FBRequest> used(request);
    // The finished request stops being current, so destroying the stream later does not cancel it.
    unsaveFbRequest(request);
    Value answer = result;
    const std::string fn = request->params()["fn"].stringValue();
    FacebookStreamDelegate* d = delegate();
    if (fn == "getStreamBySourceId") {
        platform::log("getStreamBySourceId - not completed");
    } else if (fn == kStreamFn) {
        // An empty first result set counts as no answer, and the cached answer for the same key
        // replaces it. `used` then becomes the cached request, whose cacheKeyyDate keeps it from
        // being stored again. Without an entry, the empty answer is delivered and, with the cache
        // on, stored.
        if (answer.at(0)["fql_result_set"].size() == 0) {
            Ref<FacebookRequestCacheEntry> entry =
                readCacheRequestForKey(request->params()["cacheKeyy"].stringValue());
            if (entry) {
                platform::log("FacebookStream empty results, using cache data as backup");
                used.reset(entry->request());
                answer = entry->response();
            } else {
                platform::log("FacebookStream empty results, no cache data available for backup");
            }
        }
        deliverStream(answer);
    } else if (fn == "getCommentsWithProfiles") {
        deliverCommentsWithProfiles(answer);
    } else if (fn == "getComments") {
        if (d) d->getCommentsResults(answer);
    } else if (fn == "addComment") {
        if (d) d->addCommentResults(answer);
    } else if (fn == "addStream") {
        if (d) d->addStreamResults(answer);
    } else {
        platform::log("FacebookStream Unknown response %s", request->description().c_str());
    }
    // Every handled answer goes to cacheRequest, which stores only requests that carry "cacheKeyy"
    // and no "cacheKeyyDate", that is, fresh stream reads.
    if (enableCache_ && used) cacheRequest(used.get(), answer);
}

void FacebookStream::requestDidFailWithError(FBRequest* request, platform::Error* error) {
    Ref<FacebookStream> self(this);
    Ref<FBRequest> keep(request);
    unsaveFbRequest(request);
    const std::string description = error ? error->description() : "none";
    platform::log("FacebookStream FBRequest didFailWithError\nerror: %s", description.c_str());

    // Permission and fan errors come from the REST service itself, by their code.
    const bool fromService = error && error->domain() == FBEndpoints::errorDomain();
    const int serviceCode = fromService ? error->code() : 0;
    if (serviceCode == kReadPermissionMissing) {
        platform::log("Prompting for facebook read_stream permissions.");
        // A missing read permission asks for read_stream, and the delegate is told nothing.
        askPermission("read_stream");
        return;
    }
    if (serviceCode == kPublishPermissionMissing) {
        Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
        // This stream is the alert's delegate; alertView asks for publish_stream once the tagged
        // alert is dismissed.
        alert->initWithTitle(localized("Facebook Connect"),
                             localized("You have not authorized this application to post to your wall.  "
                                       "Please authorize and try again."),
                             this, localized("OK"), {});
        alert->setTag(kPublishAlertTag);
        alert->show();
        return;
    }
    if (serviceCode == kNotAFan) {
        Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
        alert->initWithTitle(localized("Facebook Connect"),
                             localized("You are currently not a fan of this Facebook page. Become a fan to "
                                       "write and like postings."),
                             nullptr, localized("OK"), {});
        alert->show();
        return;
    }

    // Delegates see only two codes: kNotReachable (-1009), whatever the error's domain, and -1 for
    // everything else.
    const int code = error && error->code() == kNotReachable ? kNotReachable : -1;
    const std::string requestText =
        request ? request->description() + " " + FBRequest::maskedDescription(request->params()) : "none";
    // Only errors other than not-reachable log the error and the request, with its parameters
    // passed through FBRequest::maskedDescription.
    if (code == -1) platform::log("%s\n%s", description.c_str(), requestText.c_str());
    const std::string fn = request ? request->params()["fn"].stringValue() : "";
    FacebookStreamDelegate* d = delegate();
    if (fn == "getStreamBySourceId")
        platform::log("getStreamBySourceId - not completed");
    else if (fn == kStreamFn) {
        if (d) d->getStreamWithProfilesByKeyError(code);
    } else if (fn == "getCommentsWithProfiles") {
        if (d) d->getCommentsWithProfilesError(code);
    } else if (fn == "getComments") {
        if (d) d->getCommentsError(code);
    } else if (fn == "addComment") {
        if (d) d->addCommentError(code);
    } else if (fn == "addStream") {
        if (d) d->addStreamError(code);
    } else {
        platform::log("FacebookStream Unknown error response %s", requestText.c_str());
    }
}

void FacebookStream::alertView(platform::AlertView* alertView, int) {
    // Any other alert is ignored; for the publish alert, the button pressed does not matter.
    if (alertView->tag() != kPublishAlertTag) return;
    platform::log("Prompting for facebook publish_stream permissions.");
    askPermission("publish_stream");
}

void FacebookStream::askPermission(const std::string& permission) {
    // The permission manager is made once per stream, on first need, and kept for the later
    // prompts.
    if (!permissionManager_) {
        permissionManager_ = platform::make<FacebookPermissionManager>();
        permissionManager_->init();
    }
    permissionManager_->obtainPermissions(permission);
}

// ---- the cache

void FacebookStream::cacheRequest(FBRequest* request, const Value& response) {
    const Value::Dictionary& params = request->params();
    // Requests without "cacheKeyy" (everything but stream reads), and requests already stamped by
    // the cache, are not stored.
    if (!params.contains("cacheKeyy") || params.contains("cacheKeyyDate")) return;
    Value::Dictionary stored = storableParams(params);
    std::string key = params["cacheKeyy"].stringValue();
    Value answer = response;
    // Each stored answer gets its own thread, because storeEntry archives the whole cache; the
    // main thread is left free while that happens.
    Ref<platform::Thread> writer = platform::Thread::start(
        [stored = std::move(stored), answer = std::move(answer), key = std::move(key)](platform::Thread*) {
            storeEntry(stored, answer, key);
        },
        "FacebookStreamCache");
    StreamCache& cache = streamCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    // Finished writers are dropped here, so the list holds only threads that may still need
    // joining.
    std::erase_if(cache.writers, [](const Ref<platform::Thread>& t) { return t->isFinished(); });
    cache.writers.push_back(std::move(writer));
}

Ref<FacebookRequestCacheEntry> FacebookStream::readCacheRequestForKey(const std::string& key) {
    StreamCache& cache = streamCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    const Value* entry = cache.entries.find(key);
    // A value of another type under the key gives null, through objectAs.
    return entry ? entry->objectAs<FacebookRequestCacheEntry>() : nullptr;
}

// Earlier entries are dropped before the file is read. A file that is missing, unreadable, not a
// dictionary, or holding any value that is no entry leaves the cache empty but with its path set,
// so later answers rewrite the file.
void FacebookStream::loadCache(const std::string& fileName) {
    // Registration comes first, so the unarchiver can build entries.
    FacebookRequestCacheEntry::registerCodingClass();
    const std::string path = platform::Sandbox::caches() + "/" + fileName;
    StreamCache& cache = streamCache();
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        // Loading under another name points all later writes at the new file.
        if (!cache.path.empty() && cache.path != path)
            platform::log("Warning requestResultCache loaded with different requestResultCachefile");
        cache.path = path;
        cache.exists = true;
        cache.entries.clear();
    }
    if (!platform::fileExists(path)) return;

    Value::Dictionary entries;
    std::optional<platform::Bytes> bytes = platform::readFile(path);
    platform::KeyedUnarchiver unarchiver;
    if (!bytes || !unarchiver.initForReadingWithData(*bytes)) {
        platform::log("FacebookStream cache %s does not read; starting empty", path.c_str());
        return;
    }
    Value data = unarchiver.decodeValue("data");
    bool usable = data.isDictionary();
    // One value that is no entry rejects the whole file, not just that value.
    for (const auto& [key, entry] : data.asDictionary())
        usable = usable && entry.objectAs<FacebookRequestCacheEntry>();
    if (!usable) {
        platform::log("FacebookStream cache %s holds no dictionary of entries; starting empty", path.c_str());
        return;
    }
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.entries = data.asDictionary();
    platform::log("Load FacebookStream cache with %d entiries from %s",
                  static_cast<int>(cache.entries.size()), path.c_str());
}

std::string FacebookStream::cacheFilePath() {
    std::lock_guard<std::mutex> guard(streamCache().lock);
    return streamCache().path;
}

std::size_t FacebookStream::cacheEntryCount() {
    std::lock_guard<std::mutex> guard(streamCache().lock);
    return streamCache().entries.size();
}

void FacebookStream::waitForCacheWriters() {
    // Repeats until no writers are left, so threads started while earlier ones were being joined
    // are joined too.
    for (;;) {
        std::vector<Ref<platform::Thread>> writers;
        {
            std::lock_guard<std::mutex> guard(streamCache().lock);
            writers.swap(streamCache().writers);
        }
        if (writers.empty()) return;
        for (auto& writer : writers)
            writer->join();
    }
}

void FacebookStream::resetCache() {
    // Writers are joined first, so none writes to the old path after it is cleared. Afterwards the
    // cache is empty and unloaded, and the next stream that uses the cache loads the file again.
    waitForCacheWriters();
    StreamCache& cache = streamCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.exists = false;
    cache.path.clear();
    cache.entries.clear();
    // writeLock is taken inside lock only here; storeEntry never holds both at once.
    std::lock_guard<std::mutex> writeGuard(cache.writeLock);
    cache.written = 0;
    cache.generation = 0;
}
