// The audio library: the sound engine (sources, buffers, groups), the long audio sources (music), the audio
// manager over both and the simple facade the game calls.
//
// Error model: nothing here throws for a failure of sound. Without a working device the engine exists but
// is not functioning and refuses every request; OpenAL errors are stored in the engine's last error and the
// operation answers false, null or a sentinel id. Unknown sound, source or group ids are refused the same
// way. Sound files are untrusted: one that does not load is refused with a log line and plays as nothing.
// Programming errors (a second shared audio manager) are assertions.
#pragma once

#include "audio/CDAsynchBufferLoader.h"
#include "audio/CDAsynchInitialiser.h"
#include "audio/CDAudioData.h"
#include "audio/CDAudioInterruptProtocol.h"
#include "audio/CDAudioInterruptTargetGroup.h"
#include "audio/CDAudioManager.h"
#include "audio/CDAudioTransportProtocol.h"
#include "audio/CDBufferLoadRequest.h"
#include "audio/CDBufferManager.h"
#include "audio/CDFloatInterpolator.h"
#include "audio/CDLongAudioSource.h"
#include "audio/CDLongAudioSourceDelegate.h"
#include "audio/CDLongAudioSourceFader.h"
#include "audio/CDPropertyModifier.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundEngineFader.h"
#include "audio/CDSoundSource.h"
#include "audio/CDSoundSourceFader.h"
#include "audio/CDSoundSourcePanner.h"
#include "audio/CDSoundSourcePitchBender.h"
#include "audio/CDUtilities.h"
#include "audio/SimpleAudioEngine.h"
