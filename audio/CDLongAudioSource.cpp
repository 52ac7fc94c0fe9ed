/*
 * Wraps one platform audio player for a music channel. `load` opens a player or rewinds the
 * current one, and the transport calls forward to it. Volume, mute and loop count live in fields
 * and are reapplied to each player `load` prepares. The source is the player's delegate, and
 * callbacks from any player other than the current one are dropped. Enabled gates only `play`,
 * while mute swaps the player's volume for 0 and keeps the stored volume.
 */
#include "audio/CDLongAudioSource.h"

#include "audio/CDAudioManager.h"
#include "audio/CDUtilities.h"

bool CDLongAudioSource::init() {
    state_ = kCDLongAudioStateEmpty;
    volume_ = 1.0f;
    mute_ = false;
    enabled_ = true;
    return true;
}

CDLongAudioSource::~CDLongAudioSource() {
    releasePlayer();
}

void CDLongAudioSource::releasePlayer() {
    if (!audioSourcePlayer_) return;
    // A callback of the old player may still be queued on the run loop; it must not reach us.
    audioSourcePlayer_->setDelegate(nullptr);
    audioSourcePlayer_ = nullptr;
}

void CDLongAudioSource::load(const std::string& filePath) {
    // The cheap path needs a loaded state, an equal path string and a live player; after a failed
    // open the state is empty, so the file is reopened.
    if (state_ == kCDLongAudioStateLoaded && filePath == audioSourceFilePath_ && audioSourcePlayer_) {
        // The same file restarts from its beginning without being reopened.
        audioSourcePlayer_->pause();
        audioSourcePlayer_->setCurrentTime(0);
    } else {
        releasePlayer();
        // The state is emptied before opening, so a failed open leaves `isPlaying` false and the
        // transport calls on no player.
        state_ = kCDLongAudioStateEmpty;
        audioSourceFilePath_ = filePath;
        std::string path = CDUtilities::fullPathFromRelativePath(filePath);
        audioSourcePlayer_ = platform::AudioPlayer::open(path);
        // Left empty on failure, so that loading the same path again retries it.
        if (!audioSourcePlayer_) return;
        audioSourcePlayer_->prepareToPlay();
        audioSourcePlayer_->setDelegate(this);
        // The delegate hears only about a newly opened player, not about a rewind of the same
        // file.
        if (auto delegate = delegate_.lock()) delegate->cdAudioSourceFileDidChange(this);
    }
    // A muted source stays silent with its new player.
    audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
    // A loop count set while no player existed is carried over here.
    audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
    state_ = kCDLongAudioStateLoaded;
}

void CDLongAudioSource::play() {
    if (!enabled_) return;
    systemPaused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

void CDLongAudioSource::resume() {
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

void CDLongAudioSource::pause() {
    if (audioSourcePlayer_) audioSourcePlayer_->pause();
}

void CDLongAudioSource::stop() {
    if (audioSourcePlayer_) audioSourcePlayer_->stop();
}

void CDLongAudioSource::rewind() {
    if (audioSourcePlayer_) audioSourcePlayer_->setCurrentTime(0);
}

bool CDLongAudioSource::isPlaying() const {
    return state_ == kCDLongAudioStateLoaded && audioSourcePlayer_ && audioSourcePlayer_->isPlaying();
}

void CDLongAudioSource::setVolume(float volume) {
    volume_ = volume;
    // While muted or empty the volume is only stored; unmuting or the next load applies it.
    if (state_ == kCDLongAudioStateLoaded && !mute_ && audioSourcePlayer_)
        audioSourcePlayer_->setVolume(volume);
}

void CDLongAudioSource::setNumberOfLoops(int numberOfLoops) {
    if (audioSourcePlayer_) audioSourcePlayer_->setNumberOfLoops(numberOfLoops);
    numberOfLoops_ = numberOfLoops;
}

void CDLongAudioSource::setMute(bool mute) {
    if (mute == mute_) return;
    // Unmuting restores the stored volume, whatever the player had before muting.
    if (audioSourcePlayer_) audioSourcePlayer_->setVolume(mute ? 0.0f : volume_);
    mute_ = mute;
}

void CDLongAudioSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        // Rewinding after the pause makes a later play start from the beginning of the file.
        pause();
        rewind();
    }
}

void CDLongAudioSource::audioPlayerDidFinishPlaying(platform::AudioPlayer* player, bool) {
    // A finished callback from a released or replaced player is ignored.
    if (player != audioSourcePlayer_.get()) return;
    if (auto delegate = delegate_.lock()) delegate->cdAudioSourceDidFinishPlaying(this);
}

void CDLongAudioSource::audioPlayerBeginInterruption(platform::AudioPlayer*) {}

void CDLongAudioSource::audioPlayerEndInterruption(platform::AudioPlayer* player) {
    if (player != audioSourcePlayer_.get()) return;
    // With no shared manager, background music restarts like any other source.
    if (backgroundMusic_) {
        CDAudioManager* manager = CDAudioManager::existingSharedManager();
        if (manager && !manager->willPlayBackgroundMusic()) return;
    }
    audioSourcePlayer_->play();
}
