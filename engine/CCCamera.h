// A node's look-at camera. It costs nothing until it is moved: locate only touches the matrix once one of
// the setters marked it dirty.
#pragma once

#include <string>

#include "platform/foundation/Object.h"

class CCCamera : public platform::Object {
public:
    CCCamera();

    // Same as restore; always succeeds.
    bool init();
    // Eye (0, 0, getZEye), centre (0, 0, 0), up (0, 1, 0); clears dirty.
    void restore();
    // Not the director's eye distance: the camera's default eye sits just off the centre.
    static float getZEye();

    // Setters store the three values and mark the camera dirty.
    void setEyeX(float eyeX, float eyeY, float eyeZ);
    void setCenterX(float centerX, float centerY, float centerZ);
    void setUpX(float upX, float upY, float upZ);
    // Getters write the three values to the given places.
    void eyeX(float* eyeX, float* eyeY, float* eyeZ) const;
    void centerX(float* centerX, float* centerY, float* centerZ) const;
    void upX(float* upX, float* upY, float* upZ) const;

    bool dirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }

    // Multiplies the current matrix by the look-at of eye, centre and up; nothing unless dirty.
    void locate();

    std::string description() const;

private:
    float eyeX_ = 0, eyeY_ = 0, eyeZ_ = 0;
    float centerX_ = 0, centerY_ = 0, centerZ_ = 0;
    float upX_ = 0, upY_ = 1, upZ_ = 0;
    bool dirty_ = false;
};
