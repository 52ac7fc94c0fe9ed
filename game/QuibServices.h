// The game's service seams answered by the real app services: the server configuration, the metrics
// client, the property-list configuration and the game service manager. The program installs them at
// start; tests keep the silent defaults unless they install these. The share manager stays a seam.
// Main thread only.
#pragma once

namespace game {

// Installs one adapter per service (the share manager excepted); `resetServiceSeams` takes them away.
void installQuibServices();

} // namespace game
