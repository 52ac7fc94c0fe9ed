// Test entry: every test process runs headless in a fresh, temporary sandbox home.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// Third-party libraries (Mesa, fontconfig, openal-soft) keep process-lifetime allocations.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "parkdash-test-XXXXXX").string();
    if (char* dir = mkdtemp(pattern.data())) setenv("PARKDASH_HOME", dir, 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return rc;
}
