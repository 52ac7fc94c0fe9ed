/*
 * Decides whether a prompt or an update offer is due, keeping every answer and counter in user
 * defaults. promptDue checks the displayed and declined flags first, then raises or reads the
 * launch count and spends deferrals, so it is meant to run once per launch. checkForUpdate
 * compares version integers with the stored opt-out and reminder date and logs each reason it says
 * no.
 */
#include "ClassesUIKit/QuibPromptPolicy.h"

#include "platform/foundation/Log.h"

namespace quib_prompts {

bool promptDue(platform::UserDefaults& defaults, const PromptKeys& keys,
               const std::function<std::optional<std::int64_t>()>& threshold) {
    if (defaults.boolForKey(keys.displayed)) return true;
    if (defaults.boolForKey(keys.declined)) return false;
    const std::optional<std::int64_t> n = threshold();
    if (!n || *n == 0) return false;
    std::int64_t count;
    if (keys.launches) {
        // Raised before the deferral check, so launches spent waiting still count: with a
        // threshold of 5 and 4 stored, this check stores 5 and, with no deferral, answers yes.
        count = defaults.integerForKey(keys.launches) + 1;
        defaults.setInteger(count, keys.launches);
    } else {
        count = defaults.integerForKey("appLaunchCount");
    }
    if (const std::int64_t waiting = defaults.integerForKey(keys.deferred); waiting > 0) {
        if (keys.countDownDeferrals) defaults.setInteger(waiting - 1, keys.deferred);
        return false;
    }
    return count >= *n;
}

UpdateCheck checkForUpdate(platform::UserDefaults& defaults, std::int64_t latest, std::int64_t current,
                           double now) {
    const std::int64_t opted = defaults.objectForKey("checkForUpdatesRemindedVersion").integerValue();
    const platform::Value later = defaults.objectForKey("checkForUpdatesRemindLaterDate");
    // No stored date, or a stored value that is not a date, counts as passed.
    const bool laterPassed = !later.isDate() || later.dateValue() < now;
    if (current < latest && opted < latest && laterPassed) return UpdateCheck::Prompt;
    if (current >= latest) {
        platform::log("No software updates found");
        return UpdateCheck::UpToDate;
    }
    if (latest == opted) {
        platform::log("Software updates found, but user opted out of this particular update");
        return UpdateCheck::OptedOut;
    }
    if (!laterPassed) {
        platform::log("Software updates found, but user wanted to be reminded later");
        return UpdateCheck::RemindLater;
    }
    platform::log("Software updates found, but user not prompted for unknown reason");
    return UpdateCheck::Unknown;
}

} // namespace quib_prompts
