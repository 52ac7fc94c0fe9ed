// The bundle the build wrote (<build>/bundle: the generator's files and resources/), read by every test and
// never drawn again, and a fixture that makes it the main bundle of a director test at scale 1 or 2. Tests
// only read it: one that needs other files makes its own folder (links to these and its own files).
#pragma once

#include <string>
#include <vector>

#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/TempSandbox.h"

namespace test {

// The folder, or empty (with a test failure) when the build has not drawn it.
const std::string& generatedBundle();
// The manifest lines the build's generator run wrote beside it, comments left out.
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
