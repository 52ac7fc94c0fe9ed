// An action that plays a queue of music files one after another as background music, each once, in the
// order they were added: each file starts at the first step after the previous one finished, and the
// action is done at the step after the last one finished. The node it runs on is not touched.
//
// The action listens for the end of the background music through the audio manager (which holds it
// weakly and has one listener: the action made last); destroying it stops the music and clears the
// listener. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/CCAction.h"

class PlayMusicAction : public CCAction {
public:
    static platform::Ref<PlayMusicAction> actionWithCapacity(unsigned capacity);

    ~PlayMusicAction() override;
    // An empty queue with room for `capacity` names; becomes the background music's completion listener.
    bool initWithCapacity(unsigned capacity);

    void addMP3File(const std::string& name);

    // An empty queue is a programming error. The delta is not used.
    void step(ccTime dt) override;
    bool isDone() const override;

    // Called when the background music finished.
    void onMusicDone();

    unsigned currentFile() const { return currentFile_; }
    const std::vector<std::string>& musicFiles() const { return musicFiles_; }
    bool isMusicPlaying() const { return isMusicPlaying_; }
    bool noMoreFiles() const { return noMoreFiles_; }

private:
    unsigned currentFile_ = 0;
    std::vector<std::string> musicFiles_;
    bool isMusicPlaying_ = false;
    bool noMoreFiles_ = false;
};
