#include "uitoolkit/ui/TTLauncherItem.h"

#include <mutex>

#include "uitoolkit/ui/TTLauncherView.h"

using namespace platform;

TTLauncherItem::~TTLauncherItem() = default;

TTLauncherView* TTLauncherItem::launcher() const {
    return launcher_.get();
}

void TTLauncherItem::setLauncher(TTLauncherView* launcher) {
    launcher_ = launcher;
}

bool TTLauncherItem::initWithTitle(std::string title, std::string image, std::string URL) {
    return initWithTitle(std::move(title), std::move(image), std::move(URL), false);
}

bool TTLauncherItem::initWithTitle(std::string title, std::string image, std::string URL, bool canDelete) {
    title_ = std::move(title);
    image_ = std::move(image);
    URL_ = std::move(URL);
    canDelete_ = canDelete;
    return true;
}

void TTLauncherItem::registerCodingClass() {
    static std::once_flag once;
    std::call_once(once, [] { platform::registerCodingClass<TTLauncherItem>("TTLauncherItem"); });
}

namespace {

// An application reads its saved launcher at start, before it makes any item, so the class is known from
// start-up on. The registration lives in the unit that defines the class, which every program that can
// use a decoded item links (a static library's unit that nothing references is dropped, with its
// initialisers).
const struct RegisteredAtStartUp {
    RegisteredAtStartUp() { TTLauncherItem::registerCodingClass(); }
} registeredAtStartUp;

} // namespace

void TTLauncherItem::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeValue(Value(title_), "title");
    coder.encodeValue(Value(image_), "image");
    coder.encodeValue(Value(URL_), "URL");
    coder.encodeValue(Value(style_), "style");
    coder.encodeBool(canDelete_, "canDelete");
}

bool TTLauncherItem::initWithCoder(KeyedUnarchiver& coder) {
    title_ = coder.decodeValue("title").stringValue();
    image_ = coder.decodeValue("image").stringValue();
    URL_ = coder.decodeValue("URL").stringValue();
    style_ = coder.decodeValue("style").stringValue();
    canDelete_ = coder.decodeBool("canDelete");
    return true;
}

void TTLauncherItem::setBadgeNumber(int number) {
    badgeNumber_ = number;
    if (Ref<TTLauncherView> launcher = launcher_.lock()) launcher->updateItemBadge(this);
}
