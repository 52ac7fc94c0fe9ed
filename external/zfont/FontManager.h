// The registry of TrueType fonts shipped in the bundle: each file is loaded once and kept for the
// registry's life.
//
// Fonts are found by name in the engine configuration's loading bundle (type "ttf", or a file named exactly
// by the name) or given by file path ("URL" in the names below: a file path, or a "file://" URL). A missing
// or unreadable file answers false or null and records nothing, so a later call looks again. Loads and
// lookups are made on the main thread (the text module's lookup hook may ask from any thread, so the registry
// locks itself); the shared registry is created under a lock.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "external/zfont/ZFont.h"
#include "platform/ui/Font.h"
#include "platform/foundation/Object.h"

class FontManager : public platform::Object {
public:
    // Creating the shared registry also installs the text module's font lookup hook.
    static FontManager* sharedManager();
    // Tests: drops the shared registry and everything it loaded (the hook stays, asking the next one).
    static void resetSharedManager();
    // Makes every text lookup by font name (labels, text textures) ask the shared registry first, so the
    // bundle's fonts win over system fonts of the same name. The application calls it at start-up.
    static void installFontLookupHook();

    bool loadFont(std::string_view name);
    bool loadFontURL(std::string_view url);

    // The registry keeps the platform font; the caller gets a reference of its own.
    platform::Ref<platform::FontFace> fontWithName(std::string_view name);
    // A new ZFont on each call; the platform font is shared.
    platform::Ref<ZFont> zFontWithName(std::string_view name, float pointSize);
    platform::Ref<ZFont> zFontWithURL(std::string_view url, float pointSize);

    // Every loaded platform font, in load order.
    std::vector<platform::Ref<platform::FontFace>> copyAllFonts() const;

private:
    static std::string pathOfURL(std::string_view url);
    platform::FontFace* fontForPath(const std::string& path) const;

    mutable std::recursive_mutex mutex_;

    // File path -> font, in load order (fonts_ keeps the order, fontIndex_ finds them).
    std::vector<std::pair<std::string, platform::Ref<platform::FontFace>>> fonts_;
    std::unordered_map<std::string, size_t> fontIndex_;
    // Font name -> file path.
    std::unordered_map<std::string, std::string> urls_;
};
