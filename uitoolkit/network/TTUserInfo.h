// What a caller puts in a request's user information: a topic, an object the request keeps alive and one
// it only refers to (the queue cancels the requests whose weak reference is a given object).
#pragma once

#include <string>

#include "platform/foundation/Object.h"

class TTUserInfo : public platform::Object {
public:
    static platform::Ref<TTUserInfo> topic(std::string topic, platform::Object* strongRef,
                                           platform::Object* weakRef);
    static platform::Ref<TTUserInfo> topic(std::string topic);
    static platform::Ref<TTUserInfo> weakRef(platform::Object* weakRef);

    bool initWithTopic(std::string topic, platform::Object* strongRef, platform::Object* weakRef);

    const std::string& topic() const { return topic_; }
    void setTopic(std::string topic) { topic_ = std::move(topic); }
    platform::Object* strongRef() const { return strongRef_.get(); }
    void setStrongRef(platform::Object* object) { strongRef_.reset(object); }
    // Null once the object has gone.
    platform::Object* weakRef() const { return weakRef_.get(); }
    void setWeakRef(platform::Object* object) { weakRef_ = object; }

private:
    std::string topic_;
    platform::Ref<platform::Object> strongRef_;
    platform::Weak<platform::Object> weakRef_;
};
