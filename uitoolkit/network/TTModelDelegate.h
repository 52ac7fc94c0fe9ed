// What a model tells its observers. Every operation is optional (empty by default). The implementer
// derives from platform::Object; models hold their observers weakly.
#pragma once

#include "platform/foundation/Object.h"
#include "platform/net/Error.h"
#include "platform/ui/TableView.h"

class TTModel;

class TTModelDelegate {
public:
    virtual ~TTModelDelegate() = default;
    virtual void modelDidStartLoad(TTModel*) {}
    virtual void modelDidFinishLoad(TTModel*) {}
    virtual void model(TTModel*, platform::Error*) {}
    virtual void modelDidCancelLoad(TTModel*) {}
    virtual void modelDidChange(TTModel*) {}
    // An object of the model changed, arrived or went, at the index path.
    virtual void modelDidUpdateObject(TTModel*, platform::Object*, platform::IndexPath) {}
    virtual void modelDidInsertObject(TTModel*, platform::Object*, platform::IndexPath) {}
    virtual void modelDidDeleteObject(TTModel*, platform::Object*, platform::IndexPath) {}
    virtual void modelDidBeginUpdates(TTModel*) {}
    virtual void modelDidEndUpdates(TTModel*) {}
};
