// Registers the font library's archivable classes (ZAttributedString, ZMutableAttributedString,
// ZAttributeRun) with the keyed unarchiver, so archives naming them can be read. Safe to call any number of
// times, from any thread.
//
// Registration is a call, not a static initialiser: the library is static, and the linker drops any of its
// units the program does not reference, registrations with them. Each archivable class calls it on its
// first construction; a program that reads archives before making any calls it at start-up.
#pragma once

void ZRegisterCodingClasses();
