// Test entry: every test process runs headless in a fresh, temporary sandbox home.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// Leaks are checked at exit, so a program run by hand checks them as ctest does. The suppressions name only
// third-party libraries that keep allocations for the life of the process; their file is compiled in.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1";
}

extern "C" const char* __lsan_default_options() {
    return "suppressions='" PARKDASH_LSAN_SUPPRESSIONS "':print_suppressions=0";
}

namespace {

// ctest runs the tests with --gtest_brief, which prints only failures: say the shuffled order's seed too, so
// a failure found in one order can be run again in that order.
class SeedLine : public testing::EmptyTestEventListener {
    void OnTestIterationStart(const testing::UnitTest& unit, int) override {
        if (GTEST_FLAG_GET(shuffle))
            std::printf("Shuffled with --gtest_random_seed=%d\n", unit.random_seed());
    }
};

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "parkdash-test-XXXXXX").string();
    if (char* dir = mkdtemp(pattern.data())) setenv("PARKDASH_HOME", dir, 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(brief)) testing::UnitTest::GetInstance()->listeners().Append(new SeedLine);
    int rc = RUN_ALL_TESTS();
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return rc;
}
