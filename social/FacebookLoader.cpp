/*
 * Wires a stream client to a profile picture cache: a load asks the stream for posts, and each set
 * of posts it delivers sends every author's square picture URL on to the cache.
 */
#include "social/FacebookLoader.h"

#include "platform/foundation/Log.h"

bool FacebookLoader::init() {
    fbStream_ = platform::make<FacebookStream>();
    fbStream_->init();
    fbStream_->setDelegate(this);
    fbImageCache_ = platform::make<FacebookImageCache>();
    return true;
}

void FacebookLoader::loadStreamWithProfilesByKey(const std::string& key, const std::vector<std::string>& ids,
                                                 const std::optional<std::string>& filter) {
    fbStream_->getStreamWithProfilesByKey(key, ids, filter, false);
}

void FacebookLoader::getStreamWithProfilesByKeyResults(const platform::Value& posts) {
    platform::log("Updating FacebookStream.dat");
    for (const platform::Value& post : posts.asArray()) {
        const platform::Value& picture = post["actorprofile"]["pic_square"];
        // A post is skipped when its author's picture is missing, not a string, or empty.
        if (picture.isString() && !picture.asString().empty())
            fbImageCache_->loadUIImage(nullptr, picture.asString());
    }
}
