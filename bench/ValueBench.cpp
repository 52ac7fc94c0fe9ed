// Property-list values: keyed lookups in large dictionaries (sprite-frame lists hold hundreds of keys)
// and reading a frame list in both forms.
#include <benchmark/benchmark.h>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Value.h"

using namespace platform;

namespace {

// Builds a dictionary shaped like a sprite-frame list. Under "frames" there is one entry per frame
// keyed sprite_0000.png upward, each holding the same frame, offset and rotated values, plus a
// metadata dictionary.
Value frameList(int frames) {
    Value::Dictionary list;
    for (int i = 0; i < frames; ++i)
        list.set(format("sprite_%04d.png", i),
                 Value::Dictionary{{"frame", "{{2,2},{64,64}}"}, {"offset", "{0,0}"}, {"rotated", false}});
    return Value::Dictionary{{"frames", std::move(list)}, {"metadata", Value::Dictionary{{"format", 2}}}};
}

void BM_DictionaryLookup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Value list = frameList(n);
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back(format("sprite_%04d.png", (i * 7919) % n));
    std::size_t k = 0;
    for (auto _ : state) {
        // Two chained lookups are timed, first "frames" and then the frame key. Taking the address
        // avoids copying the found value.
        benchmark::DoNotOptimize(&list["frames"][keys[k]]);
        if (++k == keys.size()) k = 0;
    }
}
// Runs with 8, 64, 512 and 4096 frames.
BENCHMARK(BM_DictionaryLookup)->RangeMultiplier(8)->Range(8, 4096);

void BM_ReadFrameList(benchmark::State& state) {
    auto form = state.range(0) ? PropertyListFormat::Binary : PropertyListFormat::XML;
    // Writing happens once, outside the loop, so only reading is timed.
    Bytes bytes = writePropertyList(frameList(500), form);
    for (auto _ : state)
        benchmark::DoNotOptimize(readPropertyList(bytes));
    state.SetLabel(state.range(0) ? "binary, 500 frames" : "xml, 500 frames");
}
BENCHMARK(BM_ReadFrameList)->Arg(0)->Arg(1);

} // namespace
