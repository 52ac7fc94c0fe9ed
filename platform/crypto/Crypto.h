// The crypto module: MD5 digests, AES-256 in CBC mode with PKCS #7 padding and random version-4 UUIDs, all
// on OpenSSL.
//
// Error model: nothing here throws or asserts on its input. A digest always succeeds. Encryption answers
// no bytes only when OpenSSL itself fails; decryption answers no bytes for any ciphertext that is not a
// whole number of blocks or whose padding does not check out, so a damaged or foreign file yields nothing
// rather than garbage. A UUID always succeeds (the random generator failing is a broken system and is
// logged, with the bytes taken from a second source).
#pragma once

#include "platform/crypto/AES256.h"
#include "platform/crypto/MD5.h"
#include "platform/crypto/UUID.h"
