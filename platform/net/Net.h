// The net module: HTTP and HTTPS requests on libcurl (asynchronous connections whose events reach the main
// run loop, and a synchronous call for other threads), the in-memory cookie store, the host map that sends
// named hosts to loopback servers, and the reachability of hosts and addresses.
//
// Error model: nothing here throws on network input. Every transfer ends in exactly one of "finished" or
// "failed with an Error" (URL error domain, negative codes: bad URL, unsupported scheme, host not found,
// cannot connect, not connected while the flags say there is no network, connection lost, timed out, answer
// too large, untrusted server, cancelled). An HTTP status is an answer, never a failure: callers decide
// what a 404 means. Only http and https are spoken, for requests and for redirects (each redirect is
// offered to the connection's delegate); TLS peer and host verification are always on; answers are capped
// (16 MiB by default) on the bytes actually received. A malformed or foreign cookie is ignored with a log
// line. Misuse (a connection driven off the main thread) is an assertion. Reachability answers "not
// reachable" when it cannot tell.
#pragma once

#include "platform/net/CookieStorage.h"
#include "platform/net/Error.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/Reachability.h"
#include "platform/net/URLAuthenticationChallenge.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
