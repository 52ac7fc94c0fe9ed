/*
 * Routes every game sound through one player that is made on first use, kept in file-level state
 * next to the proximity cooldown and the toilet-variant counts. preloadGameSounds2 sets the counts
 * and preloads the numbered files. playFartPeeEffectForObjectType draws from those counts, so it
 * plays nothing until that call has run. reset puts the player, the cooldown and the counts back
 * as at launch, and setPlayer lets a replacement player receive every call.
 */
#include "game/GameSounds.h"

#include <optional>

#include "audio/SimpleAudioEngine.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameRandom.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Strings.h"

namespace {
// Null until the first player() call, and again after reset or setPlayer(nullptr); player() then
// makes the facade-backed one.
platform::Ref<GameSoundsPlayer> gPlayer;
// Empty until the first proximity sound; afterwards it holds the clock time before which proximity
// requests play nothing.
std::optional<double> gNextProximityTime;
// How many numbered guy, girl and generic variants exist; zero until preloadGameSounds2, and read
// by playFartPeeEffectForObjectType.
int gGuyCount = 0, gGirlCount = 0, gCommonCount = 0;

// Goes through player(), so a player set with setPlayer also receives every effect played here.
uint32_t play(const std::string& file) {
    return GameSounds::player()->playEffect(file);
}
} // namespace

GameSoundsPlayer* GameSounds::player() {
    if (!gPlayer) gPlayer = platform::make<GameSoundsPlayer>();
    return gPlayer.get();
}

void GameSoundsPlayer::stopBackgroundMusic() {
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic();
}

void GameSoundsPlayer::pauseBackgroundMusic() {
    SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void GameSoundsPlayer::resumeBackgroundMusic() {
    SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

bool GameSoundsPlayer::isBackgroundMusicPlaying() {
    return SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying();
}

float GameSoundsPlayer::backgroundMusicVolume() {
    return SimpleAudioEngine::sharedEngine()->backgroundMusicVolume();
}

void GameSoundsPlayer::setBackgroundMusicVolume(float volume) {
    SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(volume);
}

float GameSoundsPlayer::effectsVolume() {
    return SimpleAudioEngine::sharedEngine()->effectsVolume();
}

void GameSoundsPlayer::setEffectsVolume(float volume) {
    SimpleAudioEngine::sharedEngine()->setEffectsVolume(volume);
}

uint32_t GameSoundsPlayer::playEffect(const std::string& file) {
    return SimpleAudioEngine::sharedEngine()->playEffect(file);
}

void GameSoundsPlayer::stopEffect(uint32_t soundId) {
    SimpleAudioEngine::sharedEngine()->stopEffect(soundId);
}

void GameSoundsPlayer::preloadEffect(const std::string& file) {
    SimpleAudioEngine::sharedEngine()->preloadEffect(file);
}

void GameSoundsPlayer::preloadBackgroundMusic(const std::string& file) {
    SimpleAudioEngine::sharedEngine()->preloadBackgroundMusic(file);
}

void GameSoundsPlayer::playBackgroundMusic(const std::string& file) {
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic(file);
}

uint32_t GameSounds::playEffect(const std::string& file) {
    return play(file);
}

void GameSounds::stopEffect(uint32_t soundId) {
    player()->stopEffect(soundId);
}

// Levels 4 and 5 reuse the level 2 song; any other level answers empty, which playBackgroundMusic
// and preloadGameSounds treat as no music.
std::string GameSounds::musicForLevel(int level) {
    switch (level) {
    case 1:
        return "level1song.mp3";
    case 2:
        return "level2song.mp3";
    case 3:
        return "level3song.mp3";
    case 4:
    case 5:
        return "level2song.mp3";
    default:
        return {};
    }
}

uint32_t GameSounds::buttonPressed() {
    return play("pushbuttonsound.mp3");
}

void GameSounds::playBackgroundMusic() {
    std::string music = musicForLevel(ChooseLevelMenuu::getLevel());
    if (!music.empty()) player()->playBackgroundMusic(music);
}

// The music is skipped for a level without a song; the effects list is the same for every level.
void GameSounds::preloadGameSounds() {
    std::string music = musicForLevel(ChooseLevelMenuu::getLevel());
    if (!music.empty()) player()->preloadBackgroundMusic(music);
    for (const char* effect : {"sfx_touchperson.wav", "sfx_quack.mp3", "proximity_man.mp3",
                               "proximity_woman.mp3", "proximity_handicap.mp3", "enteringportopotty.mp3",
                               "vintaroman.mp3", "vintarowoman.mp3", "sfx_gameover.mp3", "sfx_losefart.mp3"})
        player()->preloadEffect(effect);
}

// The counts are set before the loops, so the files preloaded here are exactly the ones the draw
// can pick: guy 01-03, girl 01-02, generic 01-08.
void GameSounds::preloadGameSounds2() {
    gGuyCount = 3;
    gGirlCount = 2;
    gCommonCount = 8;
    for (int i = 1; i <= gGuyCount; ++i)
        player()->preloadEffect(platform::format("sfx_guy%02d.mp3", i));
    for (int i = 1; i <= gGirlCount; ++i)
        player()->preloadEffect(platform::format("sfx_girl%02d.mp3", i));
    for (int i = 1; i <= gCommonCount; ++i)
        player()->preloadEffect(platform::format("sfx_generic%02d.mp3", i));
}

// The cooldown is checked and renewed before the type is looked at, so an unknown type also starts
// a new second and answers 0. Types 0 and 3, 1 and 4, 2 and 5 share a sound. Example: a call at
// 10.0 s plays and sets 11.0; a call at 10.5 answers 0; a call at exactly 11.0 plays, because the
// test is strictly greater.
uint32_t GameSounds::proximitySoundForObjectType(int type) {
    const double now = platform::Clock::now();
    if (gNextProximityTime && *gNextProximityTime > now) return 0;
    gNextProximityTime = now + 1.0;
    switch (type) {
    case 0:
    case 3:
        return play("proximity_man.mp3");
    case 1:
    case 4:
        return play("proximity_woman.mp3");
    case 2:
    case 5:
        return play("proximity_handicap.mp3");
    default:
        return 0;
    }
}

// Only types 3, 4 and 5 have a hurry sound, with 3 and 5 sharing one; types 0-2 answer 0.
uint32_t GameSounds::playHurryEffectForObjectType(int type) {
    switch (type) {
    case 3:
    case 5:
        return play("vintaroman.mp3");
    case 4:
        return play("vintarowoman.mp3");
    default:
        return 0;
    }
}

// One draw over the type's combined pool picks the file, so each numbered file in that pool is
// equally likely.
uint32_t GameSounds::playFartPeeEffectForObjectType(int type) {
    const int g = gGuyCount, w = gGirlCount, n = gCommonCount;
    // draw answers 1..choices; the zero checks below keep the modulus from ever dividing by zero.
    auto draw = [](int choices) { return GameRandom::rand() % choices + 1; };
    auto guy = [](int b) { return play(platform::format("sfx_guy%02d.mp3", b)); };
    auto girl = [](int b) { return play(platform::format("sfx_girl%02d.mp3", b)); };
    auto common = [](int b) { return play(platform::format("sfx_generic%02d.mp3", b)); };
    switch (type) {
    case 0:
    case 3: {
        if (g + n == 0) return 0; // not preloaded yet: no variant to choose from
        int b = draw(g + n);
        // Example with counts 3 and 8: b = 5 is above 3, so generic file 02 plays; b = 2 plays guy
        // file 02.
        return b <= g ? guy(b) : common(b - g);
    }
    case 1:
    case 4: {
        if (w + n == 0) return 0;
        int b = draw(w + n);
        return b <= w ? girl(b) : common(b - w);
    }
    case 2:
    case 5: {
        if (g + w + n == 0) return 0;
        // The pool runs guy, then girl, then generic. With 3, 2 and 8, b = 4 plays girl 01 and b =
        // 6 plays generic 01.
        int b = draw(g + w + n);
        if (b <= g) return guy(b);
        if (b <= g + w) return girl(b - g);
        return common(b - g - w);
    }
    default:
        return 0;
    }
}

// A null player is stored as null, and player() makes a new facade player on its next call.
void GameSounds::setPlayer(platform::Ref<GameSoundsPlayer> player) {
    gPlayer = std::move(player);
}

void GameSounds::reset() {
    gPlayer = nullptr;
    gNextProximityTime.reset();
    gGuyCount = gGirlCount = gCommonCount = 0;
}
