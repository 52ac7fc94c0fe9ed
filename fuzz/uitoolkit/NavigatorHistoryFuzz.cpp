// The saved navigation path comes back from the user defaults, a file anyone may edit: any property list
// (a dictionary of the three keys, or the path itself) restores as the screens its valid entries name (and
// their parents) and nothing else, never leaving a delay open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "uitoolkit/ui/TTNavigator.h"

namespace navigator_history_fuzz {

class Screen : public platform::ViewController {
public:
    bool initWithRow(int r) {
        row = r;
        return true;
    }
    int row = 0;
};

TTNavigator& navigator() {
    static TTNavigator* made = [] {
        fuzzing::folder();
        platform::Class* screen = platform::ClassRegistry::shared()
                                      .define<Screen>("NavigatorHistoryFuzzScreen")
                                      .initializer("initWithRow:", &Screen::initWithRow)
                                      .get();
        auto* n = new TTNavigator();
        n->URLMap()->fromToViewController("tt://list", screen);
        n->URLMap()->fromToViewController("tt://row/(initWithRow:)", screen);
        n->URLMap()->fromToSharedViewController("tt://shared", screen);
        n->URLMap()->fromParentToSharedViewController("tt://child", "tt://shared", screen);
        n->URLMap()->fromToModalViewController("tt://modal", screen);
        return n;
    }();
    return *made;
}

} // namespace navigator_history_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    TTNavigator& navigator = navigator_history_fuzz::navigator();
    platform::Value saved = platform::readPropertyList(data, size);
    platform::Ref<platform::UserDefaults> defaults = platform::UserDefaults::standardUserDefaults();
    if (saved.isDictionary()) {
        for (const char* key :
             {kTTNavigatorHistoryKey, kTTNavigatorHistoryTimeKey, kTTNavigatorHistoryImportantKey})
            defaults->setObject(saved[key], key);
        navigator.setPersistenceMode(saved["mode"].intValue());
        navigator.setPersistenceExpirationAge(saved["age"].doubleValue());
    } else {
        defaults->setObject(saved, kTTNavigatorHistoryKey);
        navigator.setPersistenceMode(TTNavigatorPersistenceModeAll);
        navigator.setPersistenceExpirationAge(0);
    }
    platform::Ref<platform::ViewController> last = navigator.restoreViewControllers();
    if (last && !dynamic_cast<navigator_history_fuzz::Screen*>(last.get())) std::abort();
    if (navigator.isDelayed()) std::abort();
    // What was restored saves again as a path of mapped URLs only.
    navigator.persistViewControllers();
    for (const platform::Value& state : defaults->objectForKey(kTTNavigatorHistoryKey).asArray())
        if (!navigator.URLMap()->objectForURL(state[kTTNavigatorURLKey].asString())) std::abort();
    navigator.removeAllViewControllers();
    navigator.resetDefaults();
    return 0;
}
