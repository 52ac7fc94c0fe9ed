// One asynchronous texture request: the path to load and whom to tell. The target and the path are kept
// until the request is destroyed. Any thread may read or set the fields (each access is locked).
#pragma once

#include <mutex>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"

class CCTexture2D;

class CCAsyncObject : public platform::Object {
public:
    // The target's operation that receives the texture (null when loading failed).
    platform::Selector<CCTexture2D*> selector() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return selector_;
    }
    void setSelector(platform::Selector<CCTexture2D*> selector) {
        std::lock_guard<std::mutex> lock(mutex_);
        selector_ = selector;
    }
    platform::Ref<platform::Object> target() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return target_;
    }
    void setTarget(platform::Object* target) {
        std::lock_guard<std::mutex> lock(mutex_);
        target_.reset(target);
    }
    // The path to load.
    std::string data() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return data_;
    }
    void setData(std::string data) {
        std::lock_guard<std::mutex> lock(mutex_);
        data_ = std::move(data);
    }

private:
    mutable std::mutex mutex_;
    platform::Selector<CCTexture2D*> selector_;
    platform::Ref<platform::Object> target_;
    std::string data_;
};
