/*
 * A function-local static holds the one settings value; reset overwrites it with freshly defaulted
 * fields.
 */
#include "social/TwitterSettings.h"

namespace {

TwitterSettings& slot() {
    static TwitterSettings settings;
    return settings;
}

} // namespace

TwitterSettings& TwitterSettings::current() {
    return slot();
}

void TwitterSettings::reset() {
    slot() = TwitterSettings();
}
