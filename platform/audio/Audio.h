// The audio module: sound output on openal-soft, audio files through libsndfile, the streaming audio
// player and the audio session.
//
// Error model: nothing here throws. Opening a device, a file or a player answers null (with a log line)
// when it cannot be done; files are untrusted, so a malformed or oversized one is refused with a log line
// and nothing else happens. Operations on what did open answer false when they fail. Programming errors
// (rendering a device that is not a loopback device) are assertions.
#pragma once

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSession.h"
