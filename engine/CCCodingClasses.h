// Registers the engine's archivable classes (CCArray) with the keyed unarchiver, so archives naming them
// can be read. Safe to call any number of times, from any thread.
//
// Registration is a call, not a static initialiser: the engine is a static library, and the linker drops
// any of its units the program does not reference, registrations with them. The director calls it at
// start-up and each archivable class on its first construction; a program that reads archives before
// either calls it first.
#pragma once

void CCRegisterCodingClasses();
