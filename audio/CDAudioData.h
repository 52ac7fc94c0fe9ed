// Decoding sound files into PCM for OpenAL buffers.
//
// Each decoder answers a block from std::malloc that the caller frees with std::free, or null when the
// file cannot be used (with a log line), and fills the byte size, the OpenAL format and the sample rate.
// Any thread.
#pragma once

#include <AL/al.h>

#include <string>

// Picks the decoder by extension: the plain reader for ".wav" (any case) and for files without an
// extension, the converting reader for everything else.
void* CDGetOpenALAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                           ALsizei* outSampleRate);
// The file's own samples, unconverted: mono or stereo, little-endian, 8 or 16-bit linear PCM only.
void* CDloadWaveAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                          ALsizei* outSampleRate);
// Any format the platform reads (MP3 included), mono or stereo, converted to 16-bit at the file's rate.
void* CDloadCafAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                         ALsizei* outSampleRate);
