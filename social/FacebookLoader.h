// Preloads a stream read and its authors' pictures: the posts go through a caching stream client (always
// online, so the cache is refreshed), and each author's "pic_square" through an own profile picture cache,
// so that the pictures land in the HTTP client's cache before anything shows them. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "social/FacebookImageCache.h"
#include "social/FacebookStream.h"

class FacebookLoader : public platform::Object, public FacebookStreamDelegate {
public:
    bool init();

    void loadStreamWithProfilesByKey(const std::string& key, const std::vector<std::string>& ids,
                                     const std::optional<std::string>& filter);
    void getStreamWithProfilesByKeyResults(const platform::Value& posts) override;

    FacebookStream* stream() const { return fbStream_.get(); }
    FacebookImageCache* imageCache() const { return fbImageCache_.get(); }

private:
    platform::Ref<FacebookStream> fbStream_;
    platform::Ref<FacebookImageCache> fbImageCache_;
};
