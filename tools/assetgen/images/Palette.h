// The look shared by every picture: one colour per person kind and toilet kind (a person's kind and the
// toilet that serves it read alike), and per level the ground's colours and the obstacles' colours, which
// never borrow from each other so that art and physics can be compared pixel by pixel.
#pragma once

#include <vector>

#include "tools/assetgen/images/Draw.h"

namespace assetgen {

inline constexpr Colour kMenColour = Colour::hex(0x1F4E8C);        // blue
inline constexpr Colour kWomenColour = Colour::hex(0xB3245F);      // crimson
inline constexpr Colour kWheelchairColour = Colour::hex(0x0B6E62); // teal
inline constexpr Colour kUnisexColour = Colour::hex(0x5B2A86);     // purple
inline constexpr Colour kInk = Colour::hex(0x2B2118);              // outlines and text
inline constexpr Colour kCream = Colour::hex(0xFFF8E8);            // plates, paper
inline constexpr Colour kSkin = Colour::hex(0xF2C29B);
inline constexpr Colour kPathLine = Colour{72 / 255.0, 40 / 255.0, 13 / 255.0, 0.5}; // the drawn path

// Toilet types 3 men's, 4 women's, 5 wheelchair-accessible, 6 men's and women's.
Colour toiletColour(int type);
// Person types 0-5 (3-5 are 0-2 in panic); `unloaded` gives the grey look.
Colour personColour(int type, bool unloaded);

struct LevelStyle {
    Colour ground;                     // the level's main ground colour
    std::vector<Colour> groundColours; // everything walkable: ground, its details, paths, pads
    std::vector<Colour> obstacleColours;
};
LevelStyle levelStyle(int level);

} // namespace assetgen
