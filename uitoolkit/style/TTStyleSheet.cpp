/*
 * Keeps the global sheet in a process-lasting shared slot, made lazily by the default maker or as
 * a TTDefaultStyleSheet. Each sheet serves styles by name through its operation table and its
 * cache. A sheet registers for memory warnings when built and unregisters when destroyed, and a
 * warning empties its cache.
 */
#include "uitoolkit/style/TTStyleSheet.h"

#include "platform/foundation/SharedInstance.h"
#include "platform/ui/Application.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"

namespace {
platform::SharedInstance<TTStyleSheet>& globalSlot() {
    return platform::SharedInstance<TTStyleSheet>::lasting();
}

std::function<platform::Ref<TTStyleSheet>()>& defaultMaker() {
    // Allocated on the heap and never deleted, so the maker outlives static destruction.
    static auto* maker = new std::function<platform::Ref<TTStyleSheet>()>();
    return *maker;
}
} // namespace

TTStyleSheet::TTStyleSheet() {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, SEL(TTStyleSheet, didReceiveMemoryWarning),
        platform::kApplicationDidReceiveMemoryWarningNotification, nullptr);
}

TTStyleSheet::~TTStyleSheet() {
    platform::NotificationCenter::defaultCenter().removeObserver(
        this, platform::kApplicationDidReceiveMemoryWarningNotification, nullptr);
}

TTStyleSheet* TTStyleSheet::globalStyleSheet() {
    return globalSlot().get([] {
        const auto& maker = defaultMaker();
        platform::Ref<TTStyleSheet> sheet = maker ? maker() : nullptr;
        // A maker that answers null also falls back to a TTDefaultStyleSheet.
        return sheet ? sheet : platform::Ref<TTStyleSheet>(platform::make<TTDefaultStyleSheet>());
    });
}

void TTStyleSheet::setGlobalStyleSheet(TTStyleSheet* sheet) {
    // The reference is taken before the slot is emptied, so passing in the current global sheet
    // keeps it alive to be installed again.
    platform::Ref<TTStyleSheet> kept(sheet); // the caller's sheet may be the global one
    // The previous sheet is held in old until this function returns.
    platform::Ref<TTStyleSheet> old = globalSlot().take();
    // Null leaves the slot empty, so the next globalStyleSheet call builds a new sheet.
    if (kept) globalSlot().install(kept);
}

void TTStyleSheet::setDefaultStyleSheetMaker(std::function<platform::Ref<TTStyleSheet>()> maker) {
    defaultMaker() = std::move(maker);
}

platform::Ref<TTStyle> TTStyleSheet::styleWithSelector(std::string_view name) {
    return styleWithSelector(name, 0);
}

platform::Ref<TTStyle> TTStyleSheet::styleWithSelector(std::string_view name, unsigned state) {
    std::string key(name);
    if (state != 0) key += std::to_string(state);
    // The cache is checked before the operation table, so a cached style is answered without
    // calling the member again.
    if (auto cached = styles_.find(key); cached != styles_.end()) return cached->second;
    // Because the table uses std::less<>, the string_view looks up directly without building a
    // string.
    auto operation = operations_.find(name);
    if (operation == operations_.end()) return nullptr;
    platform::Ref<TTStyle> style = operation->second(this, state);
    if (!style) return nullptr;
    // The style is cached under the state-suffixed key, while the operation was found by the bare
    // name.
    styles_[std::move(key)] = style;
    return style;
}

void TTStyleSheet::didReceiveMemoryWarning(platform::Notification*) {
    freeMemory();
}

void TTStyleSheet::freeMemory() {
    styles_.clear();
}
