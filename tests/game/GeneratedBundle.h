// The generator's whole bundle, drawn once per test program into a temporary folder that is removed when the
// program ends, and a fixture that makes it the main bundle of a director test at scale 1 or 2.
#pragma once

#include <string>
#include <vector>

#include "tests/support/DirectorFixture.h"
#include "tests/support/TempSandbox.h"

namespace test {

// The folder, or empty (with a test failure) when the generator failed.
const std::string& generatedBundle();
// The generator's manifest lines of that run.
const std::vector<std::string>& generatedManifest();

struct ManifestEntry {
    std::string kind, name, list; // list: the frame list of a "frame" entry
};
std::vector<ManifestEntry> manifestEntries(const std::vector<std::string>& lines);

// A director of 480 × 320 points at the test's scale with the generated bundle as the main bundle; the
// engine's caches start empty and are emptied again afterwards.
class GeneratedBundleFixture : public DirectorFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the director with one of `scale` pixels per point (caches emptied).
    void useScale(float scale);
    static void purgeCaches();

    fixtures::TempSandbox sandbox;
};

} // namespace test
