/*
 * Keeps one shared registry of TrueType faces and loads them on demand. A name resolves to a
 * bundle path, and the path resolves to a platform face that is stored once per path in load
 * order, so later lookups by name or by path reuse it. Creating the shared instance also routes
 * the text module's font lookups by name through the registry. A recursive mutex guards all state,
 * because the public methods call one another while already holding it.
 */
#include "external/zfont/FontManager.h"

#include "engine/CCConfiguration.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/SharedInstance.h"

namespace {

platform::SharedInstance<FontManager>& sharedSlot() {
    return platform::SharedInstance<FontManager>::lasting();
}

} // namespace

FontManager* FontManager::sharedManager() {
    bool created = false;
    // The factory runs only when the slot is empty, which is how `created` tells a first creation
    // from a later one.
    FontManager* manager = sharedSlot().get([&] {
        created = true;
        return platform::make<FontManager>();
    });
    // Outside the slot's lock: the hook's lock is taken by lookups that then ask for the registry.
    if (created) installFontLookupHook();
    return manager;
}

void FontManager::installFontLookupHook() {
    platform::Font::setLookupHook(
        [](const std::string& name, float pointSize) -> platform::Ref<platform::Font> {
            // Calling sharedManager on each lookup, instead of capturing a pointer, is what lets
            // the hook keep working after resetSharedManager.
            platform::Ref<platform::FontFace> face = sharedManager()->fontWithName(name);
            return face ? platform::Font::fontWithFace(face.get(), pointSize, name) : nullptr;
        });
}

void FontManager::resetSharedManager() {
    sharedSlot().purge();
}

std::string FontManager::pathOfURL(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (url.substr(0, scheme.size()) == scheme) url.remove_prefix(scheme.size());
    return std::string(url);
}

platform::FontFace* FontManager::fontForPath(const std::string& path) const {
    auto it = fontIndex_.find(path);
    // fontIndex_ holds positions into fonts_; these stay valid because entries are only ever
    // appended.
    return it == fontIndex_.end() ? nullptr : fonts_[it->second].second.get();
}

bool FontManager::loadFont(std::string_view name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    platform::Ref<platform::Bundle> bundle = CCConfiguration::sharedConfiguration()->loadingBundle();
    std::string path = bundle->pathForResource(name, "ttf");
    // The empty type looks for a file named exactly by `name`, such as one that already carries
    // its extension.
    if (path.empty()) path = bundle->pathForResource(name, "");
    if (path.empty()) return false;
    if (!loadFontURL(path)) return false;
    urls_[std::string(name)] = path;
    return true;
}

bool FontManager::loadFontURL(std::string_view url) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::string path = pathOfURL(url);
    if (fontForPath(path)) return true; // each file is loaded once
    platform::Ref<platform::FontFace> font = platform::FontFace::faceWithFile(path);
    if (!font) return false;
    fontIndex_.emplace(path, fonts_.size());
    fonts_.emplace_back(path, font);
    return true;
}

platform::Ref<platform::FontFace> FontManager::fontWithName(std::string_view name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = urls_.find(std::string(name));
    if (it == urls_.end()) {
        // The nested loadFont locks mutex_ again on the same thread, which the recursive mutex
        // allows.
        if (!loadFont(name)) return nullptr;
        it = urls_.find(std::string(name));
    }
    // Wraps the registry's stored face in a new reference for the caller.
    return platform::Ref<platform::FontFace>(fontForPath(it->second));
}

platform::Ref<ZFont> FontManager::zFontWithName(std::string_view name, float pointSize) {
    platform::Ref<platform::FontFace> font = fontWithName(name);
    return font ? ZFont::fontWithCGFont(font.get(), pointSize) : nullptr;
}

platform::Ref<ZFont> FontManager::zFontWithURL(std::string_view url, float pointSize) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::string path = pathOfURL(url);
    platform::FontFace* font = fontForPath(path);
    if (!font) {
        // After a successful load the path is indexed, so the second fontForPath finds it.
        if (!loadFontURL(path)) return nullptr;
        font = fontForPath(path);
    }
    return ZFont::fontWithCGFont(font, pointSize);
}

std::vector<platform::Ref<platform::FontFace>> FontManager::copyAllFonts() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<platform::Ref<platform::FontFace>> all;
    all.reserve(fonts_.size());
    for (const auto& entry : fonts_)
        all.push_back(entry.second);
    return all;
}
