// The game's one place that names its sound files: each level's music, the effects preloaded before a run
// and when a play scene is built, and the sounds a person makes when near another person, when its panic
// turns urgent and inside a toilet. Everything plays through the audio facade, by way of a player that
// tests replace. Operations that play an effect answer its sound id, or 0 when they play nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"

// What GameSounds asks of the audio facade.
class GameSoundsPlayer : public platform::Object {
public:
    virtual uint32_t playEffect(const std::string& file);
    virtual void stopEffect(uint32_t soundId);
    virtual void preloadEffect(const std::string& file);
    virtual void preloadBackgroundMusic(const std::string& file);
    // Loops.
    virtual void playBackgroundMusic(const std::string& file);
    // What the menus ask of the music and the volumes.
    virtual void stopBackgroundMusic();
    // The play scene's pause and resume.
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float backgroundMusicVolume();
    virtual void setBackgroundMusicVolume(float volume);
    virtual float effectsVolume();
    virtual void setEffectsVolume(float volume);
};

class GameSounds : public platform::Object {
public:
    static uint32_t buttonPressed();
    // Any effect by its file name (a touched person or duck, a person leaving a toilet).
    static uint32_t playEffect(const std::string& file);
    static void stopEffect(uint32_t soundId);
    // The current level's music, looping; nothing for a level without music.
    static void playBackgroundMusic();
    // Before a run: the level's music and the effects every run uses.
    static void preloadGameSounds();
    // When a play scene is built: the numbered toilet variants (3 guy, 2 girl, 8 common files).
    static void preloadGameSounds2();
    // At most one proximity sound per second, whatever the type asking (a duck uses up the second too).
    static uint32_t proximitySoundForObjectType(int type);
    static uint32_t playHurryEffectForObjectType(int type);
    // One toilet variant for the type (0-5), drawn with rand(); nothing before preloadGameSounds2.
    static uint32_t playFartPeeEffectForObjectType(int type);

    // "level1song.mp3" ...; empty for a level without music.
    static std::string musicForLevel(int level);

    // The player every game sound goes through (never null).
    static GameSoundsPlayer* player();
    // Null brings back the one that plays through the audio facade.
    static void setPlayer(platform::Ref<GameSoundsPlayer> player);
    // The class-level values as at launch (no proximity time, no variants) and the facade's player.
    static void reset();
};
