// The Facebook stream cache: the main thread only looks entries up, and stays as quick while writer
// threads archive the whole cache and write its file.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "social/FacebookRequest.h"
#include "social/FacebookStream.h"

namespace {

// A cache of `entries` stream answers in a temporary home, removed (and the home restored) afterwards.
class ScratchCache {
public:
    explicit ScratchCache(int entries) {
        root_ = (std::filesystem::temp_directory_path() / "parkdash-bench-XXXXXX").string();
        if (!mkdtemp(root_.data())) return;
        if (const char* home = std::getenv("PARKDASH_HOME")) oldHome_ = home;
        setenv("PARKDASH_HOME", root_.c_str(), 1);
        FacebookStream::resetCache();
        FacebookStream::loadCache("BenchStreamCache.dat");
        for (int i = 0; i < entries; ++i) {
            keys.push_back("getStreamWithProfilesByKeysource_id" + std::to_string(1000 + i));
            store(keys.back());
        }
        FacebookStream::waitForCacheWriters();
    }
    ~ScratchCache() {
        FacebookStream::resetCache();
        if (oldHome_)
            setenv("PARKDASH_HOME", oldHome_->c_str(), 1);
        else
            unsetenv("PARKDASH_HOME");
        platform::removeItem(root_);
    }
    // One answer of a few posts stored under `key` by a writer thread.
    void store(const std::string& key) {
        platform::Ref<FacebookRequest> request = platform::make<FacebookRequest>();
        request->setParams({{"fn", "getStreamWithProfilesByKey"}, {"cacheKeyy", key}, {"queries", "{...}"}});
        platform::Value::Array posts;
        for (int p = 0; p < 8; ++p)
            posts.push_back(
                platform::Value::Dictionary{{"post_id", std::to_string(p)}, {"message", "hello park"}});
        stream_->cacheRequest(request.get(), platform::Value::Array{platform::Value::Dictionary{
                                                 {"name", "q0"}, {"fql_result_set", std::move(posts)}}});
    }

    std::vector<std::string> keys;

private:
    platform::LogCapture quiet_;
    std::string root_;
    std::optional<std::string> oldHome_;
    platform::Ref<FacebookStream> stream_ = platform::make<FacebookStream>();
};

void BM_StreamCacheLookup(benchmark::State& state) {
    ScratchCache cache(static_cast<int>(state.range(0)));
    const bool writing = state.range(1) != 0;
    std::atomic<bool> stop{false};
    std::thread writer;
    if (writing) {
        writer = std::thread([&] {
            for (std::size_t i = 0; !stop; ++i) {
                cache.store(cache.keys[i % cache.keys.size()]);
                FacebookStream::waitForCacheWriters();
            }
        });
    }
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FacebookStream::readCacheRequestForKey(cache.keys[k]));
        if (++k == cache.keys.size()) k = 0;
    }
    stop = true;
    if (writer.joinable()) writer.join();
    state.SetLabel(writing ? "while writers archive" : "idle");
}
// Every answer archives the whole cache, so filling a large one costs its size squared: sizes stay modest.
BENCHMARK(BM_StreamCacheLookup)->Args({16, 0})->Args({16, 1})->Args({64, 0})->Args({64, 1});

} // namespace
