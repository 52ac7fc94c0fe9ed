// A text label drawn from a character map: an image of equal cells, one character each, in character-code
// order from `startCharMap`, row by row. Each byte of the string is one cell; codes below the first one
// wrap around as unsigned bytes. The label is as wide as its cells and one cell high.
//
// The atlas grows when a longer string arrives and keeps its capacity for shorter ones, drawing only as
// many quads as the string has bytes. Units: pixels. Main thread only.
#pragma once

#include <string>

#include "engine/CCAtlasNode.h"

class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
public:
    static platform::Ref<CCLabelAtlas> labelAtlasWithString(const std::string& string,
                                                            const std::string& charMapFile, int itemWidth,
                                                            int itemHeight, char startCharMap);

    bool initWithString(const std::string& string, const std::string& charMapFile, int itemWidth,
                        int itemHeight, char startCharMap);

    void setString(const std::string& string) override;
    std::string string() const override { return string_; }
    char mapStartChar() const { return mapStartChar_; }

    // One quad per byte: cells inset by half a texel on every side so neighbours never bleed in.
    void updateAtlasValues() override;
    void draw() override;

private:
    std::string string_;
    char mapStartChar_ = 0;
};
