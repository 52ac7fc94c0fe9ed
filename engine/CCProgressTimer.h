// A node that shows part of a sprite's picture by a percentage: a pie swept from 12 o'clock (radial, either
// way round) or a bar growing from one edge. The sprite lends its texture, colour, opacity, blend function
// and flips; the timer draws its own vertices and never draws the sprite itself.
//
// The vertices are built at the first change of the percentage and rebuilt when the type or the sprite
// changes; until then nothing is drawn. A timer without sprite or texture draws nothing.
//
// Units: percentage 0 ... 100 (clamped), vertex positions in pixels of the sprite texture's content size.
// Ownership: the timer holds its sprite; vertexData() is borrowed. Main thread only.
#pragma once

#include <string>

#include "engine/CCNode.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/ccTypes.h"

enum CCProgressTimerType : int {
    // Radial, counter-clockwise from 12 o'clock.
    kCCProgressTimerTypeRadialCCW = 0,
    // Radial, clockwise from 12 o'clock.
    kCCProgressTimerTypeRadialCW = 1,
    // Bars growing from the left, right, bottom and top edge.
    kCCProgressTimerTypeHorizontalBarLR = 2,
    kCCProgressTimerTypeHorizontalBarRL = 3,
    kCCProgressTimerTypeVerticalBarBT = 4,
    kCCProgressTimerTypeVerticalBarTB = 5,
};

class CCProgressTimer : public CCNode {
public:
    // Null when the image cannot be loaded.
    static platform::Ref<CCProgressTimer> progressWithFile(const std::string& file);
    static platform::Ref<CCProgressTimer> progressWithTexture(CCTexture2D* texture);
    ~CCProgressTimer() override;

    bool initWithFile(const std::string& file);
    // A sprite of the whole texture, percentage 0, anchor (0.5, 0.5), the sprite's content size, radial
    // counter-clockwise.
    bool initWithTexture(CCTexture2D* texture);

    int type() const { return type_; }
    // A new type drops the vertices; the next new percentage rebuilds them.
    void setType(int type);
    float percentage() const { return percentage_; }
    // An unchanged value is ignored; others are clamped to 0 ... 100 and rebuild the vertices.
    void setPercentage(float percentage);
    CCSprite* sprite() const { return sprite_.get(); }
    // A new sprite drops the vertices; the content size stays.
    void setSprite(CCSprite* sprite);

    // Adds "percentage" to the node's keys.
    void setValue(float value, const std::string& key) override;
    void draw() override;

    // The corners of the unit square in sweep order for the radial types, from 12 o'clock: index 0 ... 3;
    // (0, 0) for other indices or types. Texture orientation: v grows downwards.
    CGPoint boundaryTexCoord(uint8_t index) const;
    // A point in texture units (u 0 ... maxS, v 0 ... maxT from the top) as a vertex position.
    CGPoint vertexFromTexCoord(CGPoint texCoord) const;

    // Null until the first progress update. Borrowed.
    const ccV2F_C4F_T2F* vertexData() const { return vertexData_; }
    int vertexDataCount() const { return vertexDataCount_; }

private:
    void updateProgress();
    void updateRadial();
    void updateBar();
    void updateColor();
    void freeVertexData();
    void allocateVertexData(int count);
    // Texture coordinates mirrored as the sprite's flips ask.
    ccTex2F flipped(CGPoint texCoord) const;
    void setVertex(int index, CGPoint texCoord);
    CGPoint textureMax() const;

    int type_ = kCCProgressTimerTypeRadialCCW;
    float percentage_ = 0;
    platform::Ref<CCSprite> sprite_;
    int vertexDataCount_ = 0;
    ccV2F_C4F_T2F* vertexData_ = nullptr;
};
