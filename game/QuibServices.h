// The game's service seams answered by the real app services: the server configuration, the metrics
// client, the property-list configuration, the game service manager and the share manager with the
// Twitter and Facebook clients under it. The program installs them at start; tests keep the silent
// defaults unless they install these. Main thread only.
#pragma once

namespace game {

// Installs one adapter per service; `resetServiceSeams` takes them away (the services' own instances
// stay).
void installQuibServices();

} // namespace game
