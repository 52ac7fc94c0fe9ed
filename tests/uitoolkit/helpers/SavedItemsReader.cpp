// The program the item tests start to read saved launcher and table items as an application does at start:
// in a process that has made no item and registered nothing itself.
//
// SavedItemsReader <archive> reads the archive's root, a list of items, and writes one line per item, its
// fields separated by tabs. A launcher item: title, image, URL, style, canDelete (0 or 1) and badge number.
// A table item: its class, its URL, and its text (a styled text's description: the text of its nodes).
// Exit status 1 when the root is not a list of such items.
#include <cstdio>
#include <string>

#include "platform/foundation/KeyedArchiver.h"
#include "uitoolkit/style/TTStyledText.h"
#include "uitoolkit/ui/TTLauncherItem.h"
#include "uitoolkit/ui/TTTableStyledTextItem.h"
#include "uitoolkit/ui/TTTableTextItem.h"

namespace {

bool printItem(const platform::Value& entry) {
    if (platform::Ref<TTLauncherItem> item = entry.objectAs<TTLauncherItem>()) {
        std::printf("%s\t%s\t%s\t%s\t%d\t%d\n", item->title().c_str(), item->image().c_str(),
                    item->URL().c_str(), item->style().c_str(), item->canDelete() ? 1 : 0,
                    item->badgeNumber());
        return true;
    }
    if (platform::Ref<TTTableTextItem> item = entry.objectAs<TTTableTextItem>()) {
        std::printf("TTTableTextItem\t%s\t%s\n", item->URL().c_str(), item->text().c_str());
        return true;
    }
    if (platform::Ref<TTTableStyledTextItem> item = entry.objectAs<TTTableStyledTextItem>()) {
        const std::string text = item->text() ? item->text()->description() : std::string();
        std::printf("TTTableStyledTextItem\t%s\t%s\n", item->URL().c_str(), text.c_str());
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    platform::Value root = platform::KeyedUnarchiver::unarchiveObjectWithFile(argv[1]);
    if (!root.isArray()) return 1;
    for (const platform::Value& entry : root.asArray())
        if (!printItem(entry)) return 1;
    return 0;
}
