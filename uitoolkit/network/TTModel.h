// A source of data for a screen: it can be loaded, may load more, may be outdated, and tells its observers
// what it does. The base answers neutrally (loaded, never loading or outdated; loading does nothing) and
// fans the notifications out to its observers in the order they were added.
//
// Ownership: observers are held weakly; one that has gone is skipped. Main thread only.
#pragma once

#include "platform/foundation/Object.h"
#include "platform/net/Error.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTModelDelegate.h"

class TTModel : public platform::Object {
public:
    TTNonRetainingArray<TTModelDelegate>& delegates() { return delegates_; }

    virtual bool isLoaded() const { return true; }
    virtual bool isLoading() const { return false; }
    virtual bool isLoadingMore() const { return false; }
    virtual bool isOutdated() const { return false; }
    // `cachePolicy`: the request cache-policy flags.
    virtual void load(int cachePolicy, bool more) {
        (void)cachePolicy;
        (void)more;
    }
    virtual void cancel() {}
    virtual void invalidate(bool erase) { (void)erase; }

    void didStartLoad();
    void didFinishLoad();
    void didFailLoadWithError(platform::Error* error);
    void didCancelLoad();
    void beginUpdates();
    void endUpdates();
    void didUpdateObject(platform::Object* object, platform::IndexPath path);
    void didInsertObject(platform::Object* object, platform::IndexPath path);
    void didDeleteObject(platform::Object* object, platform::IndexPath path);
    void didChange();

private:
    TTNonRetainingArray<TTModelDelegate> delegates_;
};
