/*
 * Runs one signed request synchronously and reports to the delegate's selectors before returning,
 * with a ticket that holds the request, any response and a success flag.
 */
#include "social/OADataFetcher.h"

#include "platform/net/URLConnection.h"

void OADataFetcher::fetchDataWithRequest(OAMutableURLRequest* request, platform::Object* delegate,
                                         FinishSelector didFinishSelector, FailSelector didFailSelector) {
    // The delegate and request stay alive for the whole call, even if the delegate lets go meanwhile.
    platform::Ref<platform::Object> heldDelegate(delegate);
    platform::Ref<OAMutableURLRequest> heldRequest(request);
    request->prepare();
    platform::Ref<platform::URLResponse> response;
    platform::Ref<platform::Error> error;
    std::optional<platform::Bytes> data =
        platform::URLConnection::sendSynchronousRequest(request, &response, &error);
    auto ticket = platform::make<OAServiceTicket>();
    // A 401 answer that has a body and no error still reaches the finish selector, with a ticket
    // that did not succeed because 401 is not below 400.
    if (response && data && !error) {
        ticket->initWithRequest(request, response.get(), response->statusCode() < 400);
        if (delegate && didFinishSelector) {
            didFinishSelector(delegate, ticket.get(), *data);
        }
    } else {
        ticket->initWithRequest(request, response.get(), false);
        if (delegate && didFailSelector) {
            didFailSelector(delegate, ticket.get(), error.get());
        }
    }
}
