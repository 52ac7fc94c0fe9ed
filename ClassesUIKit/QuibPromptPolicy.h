// When the update, rating and personal-information prompts show: the one policy behind both configuration
// classes, each feeding it from its own value lookup (server texts or a bundled property list) and the
// standard user defaults. Main thread, like the prompts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/foundation/UserDefaults.h"

namespace quib_prompts {

// The user-defaults keys of one prompt.
struct PromptKeys {
    const char* displayed; // shown once: it keeps answering yes
    const char* declined;  // answered "No Thanks": never again
    const char* deferred;  // answered "Maybe Later"
    // The prompt's own launch counter, raised by every check; null counts the application's launches
    // ("appLaunchCount") instead.
    const char* launches = nullptr;
    // True: each check spends one deferral and says no; false: any deferral says no until it is cleared.
    bool countDownDeferrals = false;
};

// Whether the prompt is due. `threshold` answers the launches before the prompt (none: not configured).
bool promptDue(platform::UserDefaults& defaults, const PromptKeys& keys,
               const std::function<std::optional<std::int64_t>()>& threshold);

enum class UpdateCheck { Prompt, UpToDate, OptedOut, RemindLater, Unknown };
// Whether to offer the version `latest` over the running one, from the version the user opted out of and
// the reminder date in `defaults`; anything but Prompt is logged with its reason.
UpdateCheck checkForUpdate(platform::UserDefaults& defaults, std::int64_t latest, std::int64_t current,
                           double now);

} // namespace quib_prompts
