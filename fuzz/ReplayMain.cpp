// Replays fuzz inputs without libFuzzer: `<program> <Name>Fuzz input...` sends every file named (folders:
// every file in them, in name order; missing ones are passed over) through that target once. One program
// per library holds all its targets, so the tests link one program there, not one per target.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/ReplayTargets.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fuzzing::ReplayTarget* target = nullptr;
    for (std::size_t i = 0; argc > 1 && i < fuzzing::replayTargetCount; ++i)
        if (std::strcmp(fuzzing::replayTargets[i].name, argv[1]) == 0) target = &fuzzing::replayTargets[i];
    if (!target) {
        std::fprintf(stderr, "usage: %s TARGET [file or folder...]; its targets:\n", argv[0]);
        for (std::size_t i = 0; i < fuzzing::replayTargetCount; ++i)
            std::fprintf(stderr, "  %s\n", fuzzing::replayTargets[i].name);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        fs::path p(argv[i]);
        if (!fs::exists(p)) continue; // a target with no committed inputs has no folder
        if (fs::is_directory(p)) {
            for (const auto& entry : fs::directory_iterator(p))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else {
            inputs.push_back(p);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs for %s\n", target->name);
        return 1;
    }
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        target->testOneInput(bytes.data(), bytes.size());
    }
    std::printf("%s: replayed %zu inputs\n", target->name, inputs.size());
    return 0;
}
