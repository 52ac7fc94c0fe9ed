// Something that can be muted and switched off as a whole: the sound engine, its sound sources and the
// objects built over them.
#pragma once

class CDAudioInterruptProtocol {
public:
    virtual ~CDAudioInterruptProtocol() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool mute() const = 0;
};
