// Comparisons and gtest printers for the engine's value types that the engine has no use for itself. They are
// global, next to the types, so that gtest and the standard algorithms find them by argument-dependent
// lookup.
#pragma once

#include <ostream>

#include "engine/CCGrid.h"
#include "engine/ccTypes.h"

inline bool operator==(const ccVertex3F& a, const ccVertex3F& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator==(const ccQuad3& a, const ccQuad3& b) {
    return a.bl == b.bl && a.br == b.br && a.tl == b.tl && a.tr == b.tr;
}

inline void PrintTo(const ccBlendFunc& blend, std::ostream* os) {
    *os << "{" << blend.src << ", " << blend.dst << "}";
}
