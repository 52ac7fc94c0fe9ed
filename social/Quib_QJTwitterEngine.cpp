/*
 * Turns each Twitter API operation into one HTTP request and routes its answer back to a delegate.
 * Each public operation builds a path and ordered parameters, then calls _sendRequestWithMethod.
 * That method adds client headers, Basic authorization and, for POST, a body, then starts a
 * Quib_QJTwitterHTTPURLConnection with this engine as its delegate. The connection is stored in
 * connections_ under its identifier, which the caller gets back. The connection callbacks buffer
 * the body, then hand it to the parser chosen by the response type or decode it as an image, and
 * parser callbacks map the response type to a delegate method. Each callback that ends a request
 * removes its connection and sends connectionFinished last.
 */
#include "social/Quib_QJTwitterEngine.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/URL.h"
#include "platform/net/CookieStorage.h"
#include "platform/ui/Image.h"
#include "social/NSData_Base64.h"
#include "social/QJTwitterMessagesYAJLParser.h"
#include "social/QJTwitterMiscYAJLParser.h"
#include "social/QJTwitterSearchYAJLParser.h"
#include "social/QJTwitterStatusesYAJLParser.h"
#include "social/QJTwitterUsersYAJLParser.h"
#include "social/TwitterSettings.h"
#include "social/TwitterText.h"

namespace {

// Formats an identifier as unsigned decimal through unsigned long long, so the full 64-bit range
// prints; e.g. 1234567890123 becomes "1234567890123".
std::string idText(Quib_QJTwitterEngine::ID id) {
    return platform::format("%llu", static_cast<unsigned long long>(id));
}

// Identifiers when non-zero, page and count when positive.
void addPaging(Quib_QJTwitterEngine::Parameters& parameters, Quib_QJTwitterEngine::ID sinceID,
               Quib_QJTwitterEngine::ID maxID, int page, int count, const char* countName = "count") {
    if (sinceID > 0) parameters.emplace_back("since_id", idText(sinceID));
    if (maxID > 0) parameters.emplace_back("max_id", idText(maxID));
    if (page > 0) parameters.emplace_back("page", platform::format("%d", page));
    // countName lets search send the count as "rpp". With both identifiers 0, page 2 and count 20,
    // the list gains page=2 then count=20, in that order.
    if (count > 0) parameters.emplace_back(countName, platform::format("%d", count));
}

// Appends the format suffix: json("statuses/replies") gives "statuses/replies.json".
std::string json(const std::string& pattern) {
    return pattern + ".json";
}

} // namespace

// Takes the client URL and both hosts from the current TwitterSettings; there is no failure path,
// so it always answers true. A later setClientName replaces the client URL.
bool Quib_QJTwitterEngine::initWithDelegate(QJTwitterEngineDelegate* delegate) {
    delegate_ = delegate;
    clientURL_ = TwitterSettings::current().clientURL;
    APIDomain_ = TwitterSettings::current().APIDomain;
    searchDomain_ = TwitterSettings::current().searchDomain;
    return true;
}

// Runs initWithDelegate on the new engine, so the hosts are filled; an engine made by the default
// constructor alone has empty domains until initWithDelegate or the setters run.
platform::Ref<Quib_QJTwitterEngine>
Quib_QJTwitterEngine::twitterEngineWithDelegate(QJTwitterEngineDelegate* delegate) {
    auto engine = platform::make<Quib_QJTwitterEngine>();
    engine->initWithDelegate(delegate);
    return engine;
}

Quib_QJTwitterEngine::~Quib_QJTwitterEngine() {
    // The delegate is dropped before the connections are cancelled, and closeAllConnections sends
    // no connectionFinished, so the delegate hears nothing about the requests cut off here.
    delegate_ = nullptr;
    closeAllConnections();
}

void Quib_QJTwitterEngine::setClientName(std::string name, std::string version, std::string URL,
                                         std::string token) {
    // An empty token stops the source pair from being added to POST bodies.
    clientName_ = std::move(name);
    clientVersion_ = std::move(version);
    clientURL_ = std::move(URL);
    clientSourceToken_ = std::move(token);
}

void Quib_QJTwitterEngine::setAPIDomain(const std::string& domain) {
    // The default is read from the current TwitterSettings at call time, not taken from the value
    // read in initWithDelegate.
    APIDomain_ = domain.empty() ? TwitterSettings::current().APIDomain : domain;
}

void Quib_QJTwitterEngine::setSearchDomain(const std::string& domain) {
    searchDomain_ = domain.empty() ? TwitterSettings::current().searchDomain : domain;
}

void Quib_QJTwitterEngine::setUsername(std::optional<std::string> username,
                                       std::optional<std::string> password) {
    // Credentials count only when both are present. With clearsCookies set, every cookie stored
    // for the API host is deleted too, using the scheme secureConnection_ selects at this moment.
    // If that URL does not parse, the credentials are still stored and no cookie is touched.
    username_ = std::move(username);
    password_ = std::move(password);
    if (!clearsCookies_) {
        return;
    }
    auto url = platform::URL::make((secureConnection_ ? "https://" : "http://") + APIDomain_);
    if (!url) {
        return;
    }
    auto* storage = platform::CookieStorage::sharedCookieStorage();
    for (const auto& cookie : storage->cookiesForURL(*url)) {
        storage->deleteCookie(cookie.get());
    }
}

// Copies the keys of connections_, so identifiers come out in the map's sorted order, not the
// order the requests were made.
std::vector<std::string> Quib_QJTwitterEngine::connectionIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const auto& entry : connections_) {
        identifiers.push_back(entry.first);
    }
    return identifiers;
}

void Quib_QJTwitterEngine::closeConnection(const std::string& identifier) {
    // An unknown identifier is ignored without any delegate call.
    auto it = connections_.find(identifier);
    if (it == connections_.end()) {
        return;
    }
    // This local reference keeps the connection alive after _removeConnection erases the map's
    // entry.
    platform::Ref<Quib_QJTwitterHTTPURLConnection> connection = it->second;
    _removeConnection(connection.get(), true);
    if (auto delegate = delegate_.lock()) {
        delegate->connectionFinished(identifier);
    }
}

void Quib_QJTwitterEngine::closeAllConnections() {
    // Moving the map out first leaves connections_ empty while the cancels run. clear() then puts
    // the moved-from map into a defined empty state.
    auto connections = std::move(connections_);
    connections_.clear();
    for (auto& entry : connections) {
        entry.second->cancel();
    }
}

// Requests.

std::string Quib_QJTwitterEngine::_queryStringWithBase(const std::string& base, const Parameters* parameters,
                                                       bool prefixed) {
    // Joins the pairs after base, with '?' before the first only when prefixed and '&' between the
    // rest; names go in as given, values through _encodeString. With q=cats and rpp=20, base
    // "search.json" and prefixed true give "search.json?q=cats&rpp=20". An empty base with
    // prefixed false gives "q=cats&rpp=20", the POST body form.
    std::string text = base;
    // Null parameters answer base unchanged; an empty list does too, with no '?' added.
    if (!parameters) {
        return text;
    }
    bool first = true;
    for (const auto& [name, value] : *parameters) {
        if (first) {
            if (prefixed) text += '?';
        } else {
            text += '&';
        }
        first = false;
        text += name + "=" + _encodeString(value);
    }
    return text;
}

std::string Quib_QJTwitterEngine::_encodeString(const std::string& text) {
    // Passes these reserved characters to addPercentEscapes to be escaped, so a value such as
    // "a&b" stays one value instead of splitting the pair list.
    return platform::addPercentEscapes(text, ";/?:@&=$+{}<>,");
}

std::string Quib_QJTwitterEngine::_baseURLForRequestType(int requestType) const {
    // Request types 33 and 34, used by the search and trends calls, go to searchDomain_ over plain
    // http whatever secureConnection_ says. Every other type uses the API host with the scheme
    // secureConnection_ picks.
    if (requestType == 33 || requestType == 34) {
        return "http://" + searchDomain_;
    }
    return (secureConnection_ ? "https://" : "http://") + APIDomain_;
}

std::string Quib_QJTwitterEngine::_sendRequestWithMethod(const std::string& method, const std::string& path,
                                                         const Parameters* parameters,
                                                         const std::optional<std::string>& body,
                                                         int requestType, int responseType) {
    // Only this query form gets a '?': e.g. path "search.json" with q=cats becomes
    // "search.json?q=cats". The next line puts the base and a slash in front of it.
    std::string fullPath = parameters ? _queryStringWithBase(path, parameters, true) : path;
    std::string urlText = _baseURLForRequestType(requestType) + "/" + fullPath;
    // A URL that fails to parse is logged and answers an empty identifier, the same answer callers
    // get for a missing argument; no connection is made.
    if (!platform::URL::make(urlText)) {
        platform::log("QJTwitterEngine: not a URL: %s", urlText.c_str());
        return {};
    }
    platform::log("QJTwitterEngine: finalURL = %s", urlText.c_str());
    auto request = platform::URLRequest::make(urlText, 25);
    if (!method.empty()) {
        request->setHTTPMethod(method);
    }
    // The request neither sends nor stores cookies; authentication rests on the Authorization
    // header and the challenge answer.
    request->setHTTPShouldHandleCookies(false);
    request->setValue(clientName_, "X-Twitter-Client");
    request->setValue(clientVersion_, "X-Twitter-Client-Version");
    request->setValue(clientURL_, "X-Twitter-Client-URL");
    // Both must be present; e.g. user "a" with password "b" encodes "a:b" as the Basic value.
    if (username_ && password_) {
        const std::string pair = *username_ + ":" + *password_;
        // One line: a header value may hold no line break.
        request->setValue("Basic " +
                              base64EncodingWithLineLength(platform::Bytes(pair.begin(), pair.end()), 0),
                          "Authorization");
    }
    // Only POST gets a body; parameters for any other method travel in the query alone.
    if (method == "POST") {
        std::string text = body.value_or("");
        if (!clientSourceToken_.empty()) {
            // With body "status=hi" and the default token this sends
            // "status=hi&source=qjtwitterengine".
            text += (body ? "&" : "?") + std::string("source=") + clientSourceToken_;
        }
        platform::log("QJTwitterEngine: finalBody = %s", text.c_str());
        request->setHTTPBody(platform::Bytes(text.begin(), text.end()));
    }
    auto connection = platform::make<Quib_QJTwitterHTTPURLConnection>();
    // The connection gets this engine as delegate plus both type codes, which the callbacks read
    // back to choose the end handling and the parser. If it fails to start, the answer is empty
    // and nothing is stored.
    if (!connection->initWithRequest(request.get(), this, requestType, responseType)) {
        return {};
    }
    return _storeConnection(std::move(connection));
}

std::string
Quib_QJTwitterEngine::_storeConnection(platform::Ref<Quib_QJTwitterHTTPURLConnection> connection) {
    // The connection's own identifier is the key; a second connection with the same identifier
    // would replace the first entry.
    std::string identifier = connection->identifier();
    connections_[identifier] = std::move(connection);
    return identifier;
}

std::string Quib_QJTwitterEngine::_timelineRequest(const std::string& path, ID sinceID, ID maxID, int page,
                                                   int count, int requestType, int responseType) {
    // Used by the timeline, replies and message lists: a GET carrying only paging parameters, each
    // left out when zero.
    Parameters parameters;
    addPaging(parameters, sinceID, maxID, page, count);
    return _sendRequestWithMethod({}, path, &parameters, std::nullopt, requestType, responseType);
}

std::string Quib_QJTwitterEngine::_userRequest(const char* pattern, const std::optional<std::string>& user,
                                               const std::string& method, int requestType, int responseType) {
    // A missing user answers an empty identifier without sending. Otherwise the name goes straight
    // into the path, e.g. "blocks/create/" and "bob" give "blocks/create/bob.json".
    if (!user) {
        return {};
    }
    return _sendRequestWithMethod(method, std::string(pattern) + *user + ".json", nullptr, std::nullopt,
                                  requestType, responseType);
}

std::string Quib_QJTwitterEngine::_postTextRequest(const std::string& path, const Parameters& parameters,
                                                   int requestType, int responseType) {
    // On this path the pairs travel in the query and again as the body.
    return _sendRequestWithMethod("POST", path, &parameters, _queryStringWithBase({}, &parameters, false),
                                  requestType, responseType);
}

std::string Quib_QJTwitterEngine::getPublicTimeline() {
    // No paging; request and response type 0.
    return _sendRequestWithMethod({}, json("statuses/public_timeline"), nullptr, std::nullopt, 0, 0);
}

std::string Quib_QJTwitterEngine::getFollowedTimelineSinceID(ID sinceID, ID maxID, int page, int count) {
    return _timelineRequest(json("statuses/friends_timeline"), sinceID, maxID, page, count, 1, 0);
}

std::string Quib_QJTwitterEngine::getUserTimelineFor(const std::optional<std::string>& user, ID sinceID,
                                                     ID maxID, int page, int count) {
    if (!user) {
        // Without a user the path names no account and request type 2 is used. With one, the name
        // is appended to the path and type 3 is used; both parse as statuses.
        return _timelineRequest(json("statuses/user_timeline"), sinceID, maxID, page, count, 2, 0);
    }
    return _timelineRequest(json("statuses/user_timeline/" + *user), sinceID, maxID, page, count, 3, 0);
}

std::string Quib_QJTwitterEngine::getUpdate(ID updateID) {
    return _sendRequestWithMethod({}, json("statuses/show/" + idText(updateID)), nullptr, std::nullopt, 4, 1);
}

std::string Quib_QJTwitterEngine::sendUpdate(const std::optional<std::string>& status, ID inReplyTo) {
    if (!status) {
        return {};
    }
    // The text is cut by twitterTextCutToUnits to 140 units before sending. The reply identifier
    // is added only when above zero, so 0 means not a reply.
    Parameters parameters = {{"status", twitterTextCutToUnits(*status, 140)}};
    if (inReplyTo > 0) {
        parameters.emplace_back("in_reply_to_status_id", idText(inReplyTo));
    }
    return _postTextRequest(json("statuses/update"), parameters, 5, 1);
}

std::string Quib_QJTwitterEngine::deleteUpdate(ID updateID) {
    // The identifier travels in the path; the request carries no parameters.
    return _sendRequestWithMethod("POST", json("statuses/destroy/" + idText(updateID)), nullptr, std::nullopt,
                                  6, 1);
}

std::string Quib_QJTwitterEngine::getRepliesSinceID(ID sinceID, ID maxID, int page, int count) {
    return _timelineRequest(json("statuses/replies"), sinceID, maxID, page, count, 7, 0);
}

std::string Quib_QJTwitterEngine::getFeaturedUsers() {
    // Featured users come back as user objects, response type 2, like the friend and follower
    // lists.
    return _sendRequestWithMethod({}, json("statuses/featured"), nullptr, std::nullopt, 8, 2);
}

std::string Quib_QJTwitterEngine::getRecentlyUpdatedFriendsFor(const std::optional<std::string>& user,
                                                               int page) {
    Parameters parameters;
    // Only the page is sent, and only when positive.
    addPaging(parameters, 0, 0, page, 0);
    if (!user) {
        return _sendRequestWithMethod({}, json("statuses/friends"), &parameters, std::nullopt, 9, 2);
    }
    return _sendRequestWithMethod({}, json("statuses/friends/" + *user), &parameters, std::nullopt, 10, 2);
}

std::string Quib_QJTwitterEngine::getFollowersIncludingCurrentStatus(bool includeStatus) {
    Parameters parameters;
    // lite=true is sent only when statuses are not wanted. With includeStatus true the list stays
    // empty, so the path gets no query.
    if (!includeStatus) parameters.emplace_back("lite", "true");
    return _sendRequestWithMethod({}, json("statuses/followers"), &parameters, std::nullopt, 11, 2);
}

std::string Quib_QJTwitterEngine::getUserInformationFor(const std::optional<std::string>& user) {
    // Names the user in the path. The e-mail lookup below shares request type 12 but passes the
    // address as a query pair instead.
    return _userRequest("users/show/", user, {}, 12, 3);
}

std::string Quib_QJTwitterEngine::getUserInformationForEmail(const std::optional<std::string>& email) {
    if (!email) {
        return {};
    }
    Parameters parameters = {{"email", *email}};
    return _sendRequestWithMethod({}, json("users/show"), &parameters, std::nullopt, 12, 3);
}

std::string Quib_QJTwitterEngine::getDirectMessagesSinceID(ID sinceID, ID maxID, int page, int count) {
    // Received and sent message lists share response type 4, sending and deleting use 5; both go
    // to the message parser and directMessagesReceived.
    return _timelineRequest(json("direct_messages"), sinceID, maxID, page, count, 13, 4);
}

std::string Quib_QJTwitterEngine::getSentDirectMessagesSinceID(ID sinceID, ID maxID, int page, int count) {
    return _timelineRequest(json("direct_messages/sent"), sinceID, maxID, page, count, 14, 4);
}

std::string Quib_QJTwitterEngine::sendDirectMessage(const std::optional<std::string>& message,
                                                    const std::optional<std::string>& user) {
    if (!message || !user) {
        return {};
    }
    // The message text is cut to 140 units; the recipient is sent unchanged after it.
    Parameters parameters = {{"text", twitterTextCutToUnits(*message, 140)}, {"user", *user}};
    return _postTextRequest(json("direct_messages/new"), parameters, 15, 5);
}

std::string Quib_QJTwitterEngine::deleteDirectMessage(ID messageID) {
    return _sendRequestWithMethod("POST", json("direct_messages/destroy/" + idText(messageID)), nullptr,
                                  std::nullopt, 16, 5);
}

std::string Quib_QJTwitterEngine::enableUpdatesFor(const std::optional<std::string>& user) {
    // Following and unfollowing answer user objects (response type 3), as do the notification and
    // block calls below.
    return _userRequest("friendships/create/", user, "POST", 17, 3);
}

std::string Quib_QJTwitterEngine::disableUpdatesFor(const std::optional<std::string>& user) {
    return _userRequest("friendships/destroy/", user, "POST", 18, 3);
}

std::string Quib_QJTwitterEngine::isUser(const std::optional<std::string>& user1,
                                         const std::optional<std::string>& user2) {
    if (!user1 || !user2) {
        return {};
    }
    Parameters parameters = {{"user_a", *user1}, {"user_b", *user2}};
    // Response type 8 goes to the misc parser and miscInfoReceived, as for the service test,
    // downtime schedule and rate limit calls.
    return _sendRequestWithMethod({}, json("friendships/exists"), &parameters, std::nullopt, 19, 8);
}

std::string Quib_QJTwitterEngine::checkUserCredentials() {
    return _sendRequestWithMethod({}, json("account/verify_credentials"), nullptr, std::nullopt, 20, 3);
}

std::string Quib_QJTwitterEngine::endUserSession() {
    // This path has no .json suffix and uses response type 6. connectionDidReceiveResponse ends
    // such a request as soon as a status below 400 arrives, so the body is never read or parsed.
    return _sendRequestWithMethod({}, "account/end_session", nullptr, std::nullopt, 20, 6);
}

std::string Quib_QJTwitterEngine::testService() {
    // Shares request type 20 with the credential check and session end; only the response type
    // tells them apart.
    return _sendRequestWithMethod({}, json("help/test"), nullptr, std::nullopt, 20, 8);
}

std::string Quib_QJTwitterEngine::getDowntimeSchedule() {
    return _sendRequestWithMethod({}, json("help/downtime_schedule"), nullptr, std::nullopt, 20, 8);
}

std::string Quib_QJTwitterEngine::setLocation(const std::optional<std::string>& location) {
    if (!location) {
        return {};
    }
    // The location is cut to 30 units, tighter than the 140 used for status and message text.
    Parameters parameters = {{"location", twitterTextCutToUnits(*location, 30)}};
    return _postTextRequest(json("account/update_location"), parameters, 21, 3);
}

std::string Quib_QJTwitterEngine::setNotificationsDeliveryMethod(const std::optional<std::string>& method) {
    // A missing or empty method is sent as "none".
    Parameters parameters = {{"device", method && !method->empty() ? *method : "none"}};
    return _sendRequestWithMethod("POST", json("account/update_delivery_device"), &parameters, std::nullopt,
                                  22, 3);
}

std::string Quib_QJTwitterEngine::getRateLimitStatus() {
    return _sendRequestWithMethod({}, json("account/rate_limit_status"), nullptr, std::nullopt, 23, 8);
}

std::string Quib_QJTwitterEngine::getFavoriteUpdatesFor(const std::optional<std::string>& user, int page) {
    Parameters parameters;
    addPaging(parameters, 0, 0, page, 0);
    if (!user) {
        // Without a user request type 24 is used, with one 25; both parse as statuses.
        return _sendRequestWithMethod({}, json("favorites"), &parameters, std::nullopt, 24, 0);
    }
    return _sendRequestWithMethod({}, json("favorites/" + *user), &parameters, std::nullopt, 25, 0);
}

std::string Quib_QJTwitterEngine::markUpdate(ID updateID, bool favorite) {
    const std::string path = (favorite ? "favorites/create/" : "favorites/destroy/") + idText(updateID);
    // favorite true gives favorites/create with request type 26; false gives favorites/destroy
    // with 27.
    return _sendRequestWithMethod("POST", json(path), nullptr, std::nullopt, favorite ? 26 : 27, 1);
}

std::string Quib_QJTwitterEngine::enableNotificationsFor(const std::optional<std::string>& user) {
    return _userRequest("notifications/follow/", user, "POST", 28, 3);
}

std::string Quib_QJTwitterEngine::disableNotificationsFor(const std::optional<std::string>& user) {
    return _userRequest("notifications/leave/", user, "POST", 29, 3);
}

std::string Quib_QJTwitterEngine::block(const std::optional<std::string>& user) {
    return _userRequest("blocks/create/", user, "POST", 30, 3);
}

std::string Quib_QJTwitterEngine::unblock(const std::optional<std::string>& user) {
    return _userRequest("blocks/destroy/", user, "POST", 31, 3);
}

std::string Quib_QJTwitterEngine::getImageAtURL(const std::string& url) {
    // The whole URL is percent-escaped and used as given, with no API host, client headers or
    // authorization. Response type 7 makes connectionDidFinishLoading decode the body as an image
    // instead of parsing it.
    const std::string escaped = platform::addPercentEscapes(url);
    if (!platform::URL::make(escaped)) {
        return {};
    }
    auto request = platform::URLRequest::make(escaped, 25);
    auto connection = platform::make<Quib_QJTwitterHTTPURLConnection>();
    if (!connection->initWithRequest(request.get(), this, 32, 7)) {
        return {};
    }
    return _storeConnection(std::move(connection));
}

std::string Quib_QJTwitterEngine::getSearchResultsForQuery(const std::optional<std::string>& query,
                                                           ID sinceID, int page, int count,
                                                           const std::optional<std::string>& geocode) {
    // Pairs go out in this order: q, since_id, page, rpp, geocode. A missing query or geocode and
    // zero values are left out, so getSearchResultsForQuery("cats") sends "search.json?q=cats".
    Parameters parameters;
    if (query) parameters.emplace_back("q", *query);
    addPaging(parameters, sinceID, 0, page, count, "rpp");
    if (geocode) parameters.emplace_back("geocode", *geocode);
    return _sendRequestWithMethod({}, json("search"), &parameters, std::nullopt, 33, 9);
}

std::string Quib_QJTwitterEngine::getCurrentTrends() {
    // Request type 34 sends trends to the search host; response type 9 parses them with the search
    // parser.
    return _sendRequestWithMethod({}, json("trends/current"), nullptr, std::nullopt, 34, 9);
}

// Answers.

void Quib_QJTwitterEngine::_removeConnection(Quib_QJTwitterHTTPURLConnection* connection, bool cancel) {
    // The local reference keeps the connection alive through cancel and erase, since the map may
    // hold its last reference. Cancel is asked for only while the transfer still runs, not after
    // it finished or failed.
    platform::Ref<Quib_QJTwitterHTTPURLConnection> hold(connection);
    if (cancel) {
        connection->cancel();
    }
    connections_.erase(connection->identifier());
}

std::optional<platform::URLCredential>
Quib_QJTwitterEngine::connectionCredentialForChallenge(platform::URLConnection*, platform::URLResponse*) {
    // The connection offers a challenge once, so this is never a repeat after a failure.
    if (username_ && password_) {
        return platform::URLCredential{*username_, *password_};
    }
    // Without both parts the challenge gets no credential.
    return std::nullopt;
}

void Quib_QJTwitterEngine::connectionDidReceiveResponse(platform::URLConnection* c,
                                                        platform::URLResponse* response) {
    // Holding the engine and the connection keeps both alive while delegate calls run, even if the
    // delegate releases the engine or closes the request meanwhile.
    platform::Ref<Quib_QJTwitterEngine> self(this);
    platform::Ref<Quib_QJTwitterHTTPURLConnection> connection(
        static_cast<Quib_QJTwitterHTTPURLConnection*>(c));
    // Buffered data is reset on each response, so only the bytes after the last response reach the
    // parser.
    connection->resetDataLength();
    const std::string identifier = connection->identifier();
    const int status = response->statusCode();
    // Any status of 400 or more ends the request before its body is read: requestFailed, then
    // cancel and removal, then connectionFinished.
    if (status >= 400) {
        auto error = platform::Error::make("HTTP", status, platform::format("HTTP status %d", status));
        if (auto delegate = delegate_.lock()) {
            delegate->requestFailed(identifier, error.get());
        }
        _removeConnection(connection.get(), true);
        if (auto delegate = delegate_.lock()) {
            delegate->connectionFinished(identifier);
        }
    } else if (status == 304 || connection->responseType() == 6) {
        if (auto delegate = delegate_.lock()) {
            delegate->requestSucceeded(identifier);
        }
        if (status == 304) {
            // A 304 reaches the delegate as an empty array through the normal result route. For
            // example, a statuses request (response type 0) gives statusesReceived with no
            // entries.
            parsingSucceededForRequest(identifier, connection->responseType(), platform::Value::array());
        }
        _removeConnection(connection.get(), true);
        if (auto delegate = delegate_.lock()) {
            delegate->connectionFinished(identifier);
        }
    }
}

void Quib_QJTwitterEngine::connectionDidReceiveData(platform::URLConnection* c, const platform::Bytes& data) {
    // Chunks are appended to the connection's own buffer; the engine keeps no data of its own.
    static_cast<Quib_QJTwitterHTTPURLConnection*>(c)->appendData(data);
}

void Quib_QJTwitterEngine::connectionDidFinishLoading(platform::URLConnection* c) {
    platform::Ref<Quib_QJTwitterEngine> self(this);
    platform::Ref<Quib_QJTwitterHTTPURLConnection> connection(
        static_cast<Quib_QJTwitterHTTPURLConnection*>(c));
    const std::string identifier = connection->identifier();
    // requestSucceeded comes before the decoded result, so the delegate hears of success first and
    // of the objects after.
    if (auto delegate = delegate_.lock()) {
        delegate->requestSucceeded(identifier);
    }
    if (connection->responseType() == 7) {
        auto image = platform::Image::imageWithData(connection->data());
        if (auto delegate = delegate_.lock()) {
            delegate->imageReceived(image.get(), identifier);
        }
    } else {
        _parseDataForConnection(connection.get());
    }
    // No cancel, since the transfer has finished. Removal comes before connectionFinished, so the
    // delegate sees a connection count that no longer includes this one.
    _removeConnection(connection.get(), false);
    if (auto delegate = delegate_.lock()) {
        delegate->connectionFinished(identifier);
    }
}

void Quib_QJTwitterEngine::connectionDidFailWithError(platform::URLConnection* c, platform::Error* error) {
    platform::Ref<Quib_QJTwitterEngine> self(this);
    platform::Ref<Quib_QJTwitterHTTPURLConnection> connection(
        static_cast<Quib_QJTwitterHTTPURLConnection*>(c));
    const std::string identifier = connection->identifier();
    if (auto delegate = delegate_.lock()) {
        delegate->requestFailed(identifier, error);
    }
    // The connection has already failed, so it is only removed, not cancelled.
    _removeConnection(connection.get(), false);
    if (auto delegate = delegate_.lock()) {
        delegate->connectionFinished(identifier);
    }
}

void Quib_QJTwitterEngine::_parseDataForConnection(Quib_QJTwitterHTTPURLConnection* connection) {
    // The data is copied out first. The parser gets it with both type codes, the request URL and
    // deliveryOptions_, and reports back through the parser callbacks below.
    const platform::Bytes data = connection->data();
    const std::string identifier = connection->identifier();
    const int requestType = connection->requestType(), responseType = connection->responseType();
    auto url = platform::URL::make(connection->URL());
    // Response types share parsers in pairs: 0 and 1 statuses, 2 and 3 users, 4 and 5 messages; 8
    // misc and 9 search stand alone. Types 6 and 7, and any other value, are not parsed here.
    switch (responseType) {
    case 0:
    case 1:
        QJTwitterYAJLParser::parserWithJSON<QJTwitterStatusesYAJLParser>(
            data, this, identifier, requestType, responseType, url.get(), deliveryOptions_);
        break;
    case 2:
    case 3:
        QJTwitterYAJLParser::parserWithJSON<QJTwitterUsersYAJLParser>(
            data, this, identifier, requestType, responseType, url.get(), deliveryOptions_);
        break;
    case 4:
    case 5:
        QJTwitterYAJLParser::parserWithJSON<QJTwitterMessagesYAJLParser>(
            data, this, identifier, requestType, responseType, url.get(), deliveryOptions_);
        break;
    case 8:
        QJTwitterYAJLParser::parserWithJSON<QJTwitterMiscYAJLParser>(
            data, this, identifier, requestType, responseType, url.get(), deliveryOptions_);
        break;
    case 9:
        QJTwitterYAJLParser::parserWithJSON<QJTwitterSearchYAJLParser>(
            data, this, identifier, requestType, responseType, url.get(), deliveryOptions_);
        break;
    default:
        break;
    }
}

void Quib_QJTwitterEngine::parsedObject(const platform::Value& object, const std::string& identifier, int) {
    // Forwards each single parsed object with its request identifier; the response type is not
    // used.
    if (auto delegate = delegate_.lock()) {
        delegate->receivedObject(object, identifier);
    }
}

void Quib_QJTwitterEngine::parsingSucceededForRequest(const std::string& identifier, int responseType,
                                                      const platform::Value& parsedObjects) {
    auto delegate = delegate_.lock();
    // Without a delegate the results are dropped.
    if (!delegate) {
        return;
    }
    // Groups response types the same way as _parseDataForConnection, so each parser's results
    // reach the matching delegate method; other types send nothing.
    switch (responseType) {
    case 0:
    case 1:
        delegate->statusesReceived(parsedObjects, identifier);
        break;
    case 2:
    case 3:
        delegate->userInfoReceived(parsedObjects, identifier);
        break;
    case 4:
    case 5:
        delegate->directMessagesReceived(parsedObjects, identifier);
        break;
    case 8:
        delegate->miscInfoReceived(parsedObjects, identifier);
        break;
    case 9:
        delegate->searchResultsReceived(parsedObjects, identifier);
        break;
    default:
        break;
    }
}

void Quib_QJTwitterEngine::parsingFailedForRequest(const std::string& identifier, int,
                                                   platform::Error* error) {
    // The parser's own error is passed on unchanged.
    if (auto delegate = delegate_.lock()) {
        delegate->requestFailed(identifier, error);
    }
}
