// The walking figures and their effects: persons of the three kinds with their walk frames and grey
// (unloaded) forms, ducks, the proximity ring, the panic glow, splashes, entry arrows and the toilet dial.
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

// Walk frame counts of the loaded and grey forms, by kind (0 man, 1 woman, 2 wheelchair user).
int walkFrameCount(int kind, bool unloaded);
// "2020_guy%d.png", "2020_girl%d_gray.png", ...
std::string walkFrameName(int kind, int frame, bool unloaded);
// One person, facing up, into a frame of `size` × `size` points; `phase` in [0, 1) of the walk cycle.
void drawPerson(cairo_t* cr, double size, int kind, double phase, bool unloaded);
// The frame size of a loaded person; a grey (finished) one's frame is larger by the room for the arrow
// ahead of it that says it wants out of the park.
double personFrameSize(int kind);
double personFrameSize(int kind, bool unloaded);
// A person into a frame of `personFrameSize(kind, unloaded)`, with that arrow when grey.
void drawPersonFrame(cairo_t* cr, int kind, double phase, bool unloaded);
void drawDuck(cairo_t* cr, double size, bool small, bool mallard);

void writeFigures(Output& out);

} // namespace assetgen
