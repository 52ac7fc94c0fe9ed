// The program TTLauncherItemTest starts to read saved launcher items as an application does at start: in
// a process that has made no item and registered nothing itself.
//
// LauncherItemReader <archive> reads the archive's root, a list of items, and writes one line per item:
// title, image, URL, style, canDelete (0 or 1) and badge number, separated by tabs. Exit status 1 when the
// root is not a list of items.
#include <cstdio>

#include "platform/foundation/KeyedArchiver.h"
#include "uitoolkit/ui/TTLauncherItem.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    platform::Value root = platform::KeyedUnarchiver::unarchiveObjectWithFile(argv[1]);
    if (!root.isArray()) return 1;
    for (const platform::Value& entry : root.asArray()) {
        platform::Ref<TTLauncherItem> item = entry.objectAs<TTLauncherItem>();
        if (!item) return 1;
        std::printf("%s\t%s\t%s\t%s\t%d\t%d\n", item->title().c_str(), item->image().c_str(),
                    item->URL().c_str(), item->style().c_str(), item->canDelete() ? 1 : 0,
                    item->badgeNumber());
    }
    return 0;
}
