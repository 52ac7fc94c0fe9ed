/*
 * Every factory ends in the three-argument topic, which makes the object and fills the topic and
 * both references through initWithTopic; the shorter factories pass an empty topic or null
 * references for what they leave out.
 */
#include "uitoolkit/network/TTUserInfo.h"

platform::Ref<TTUserInfo> TTUserInfo::topic(std::string topic, platform::Object* strongRef,
                                            platform::Object* weakRef) {
    platform::Ref<TTUserInfo> info = platform::make<TTUserInfo>();
    info->initWithTopic(std::move(topic), strongRef, weakRef);
    return info;
}

platform::Ref<TTUserInfo> TTUserInfo::topic(std::string topic) {
    return TTUserInfo::topic(std::move(topic), nullptr, nullptr);
}

platform::Ref<TTUserInfo> TTUserInfo::weakRef(platform::Object* weakRef) {
    return TTUserInfo::topic(std::string(), nullptr, weakRef);
}

bool TTUserInfo::initWithTopic(std::string topic, platform::Object* strongRef, platform::Object* weakRef) {
    setTopic(std::move(topic));
    setStrongRef(strongRef);
    setWeakRef(weakRef);
    // Always reports success: no argument is checked, so null references and an empty topic are
    // stored as given.
    return true;
}
