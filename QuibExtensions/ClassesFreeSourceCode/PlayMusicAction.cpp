/*
 * Runs the file queue from the action's step. Step starts the current file when nothing is
 * playing. The audio manager's completion callback, onMusicDone, clears the playing flag and moves
 * to the next file. Example with two files: step plays file 0; it ends and currentFile becomes 1;
 * the next step plays file 1; it ends and currentFile becomes 2; the next step sets noMoreFiles,
 * and isDone becomes true.
 */
#include "QuibExtensions/ClassesFreeSourceCode/PlayMusicAction.h"

#include "audio/CDAudioManager.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

Ref<PlayMusicAction> PlayMusicAction::actionWithCapacity(unsigned capacity) {
    auto action = platform::make<PlayMusicAction>();
    return action->initWithCapacity(capacity) ? action : nullptr;
}

PlayMusicAction::~PlayMusicAction() {
    musicFiles_.clear();
    // Only an audio manager that still exists is told: a destructor must not bring the audio back up.
    if (CDAudioManager* manager = CDAudioManager::existingSharedManager()) {
        manager->setBackgroundMusicCompletionListener(nullptr, {});
        manager->stopBackgroundMusic();
    }
}

bool PlayMusicAction::initWithCapacity(unsigned capacity) {
    if (!CCAction::init()) return false;
    musicFiles_.clear();
    musicFiles_.reserve(capacity);
    currentFile_ = 0;
    isMusicPlaying_ = false;
    noMoreFiles_ = false;
    CDAudioManager::sharedManager()->setBackgroundMusicCompletionListener(this,
                                                                          SEL(PlayMusicAction, onMusicDone));
    return true;
}

void PlayMusicAction::addMP3File(const std::string& name) {
    musicFiles_.push_back(name);
}

void PlayMusicAction::step(ccTime) {
    PLATFORM_ASSERT(!musicFiles_.empty(), "PlayMusicAction - no files in array!");
    // Recomputed each step, so a file added after the queue ran out clears the flag and is played.
    noMoreFiles_ = currentFile_ == musicFiles_.size();
    if (noMoreFiles_ || isMusicPlaying_) return;
    isMusicPlaying_ = true;
    // Played once without looping, so its end is what advances the queue.
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic(musicFiles_[currentFile_], false);
}

bool PlayMusicAction::isDone() const {
    return noMoreFiles_ && !isMusicPlaying_;
}

void PlayMusicAction::onMusicDone() {
    isMusicPlaying_ = false;
    // The index moves only on completion, so a file is never started twice.
    ++currentFile_;
}
