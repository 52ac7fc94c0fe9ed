/*
 * Synthesises the game's sounds into float sample buffers and encodes each one into an in-memory
 * file, which Output writes and records in the manifest. tone, noise and fart add into a buffer
 * and grow it as needed, so calls at overlapping times layer into one sound; song builds a melody
 * and a bass line from them. encode normalises the mix, converts it to 16-bit samples and drives
 * libsndfile through virtual I/O callbacks over a Memory buffer. writeSounds fixes every effect's
 * and song's parameters and seeds.
 */
#include "tools/assetgen/images/Sounds.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/foundation/Strings.h"

namespace assetgen {

namespace {

// Sample rate of every buffer and every encoded file; each start and duration in seconds becomes a
// sample index through it.
constexpr int kRate = 22050;
using Samples = std::vector<float>;

// Equal-tempered pitch from a MIDI note number: note 69 is 440 Hz and every 12 notes double it, so
// 57 gives 220 Hz and 81 gives 880 Hz.
double midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// A deterministic noise source.
struct Noise {
    uint32_t state;
    // The seed is multiplied by a large odd constant, so neighbouring seeds such as 11 and 12
    // start from distant states.
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
    float next() {
        // Linear congruential step; 16 bits from the middle of the state are mapped from 0..65535
        // to -1 up to just under 1.
        state = state * 1664525u + 1013904223u;
        return float((state >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
};

enum class Wave { Sine, Square, Saw, Triangle };

float wave(Wave w, double phase) {
    // Phase counts cycles and only its fractional part matters, so phases 2.25 and 0.25 give the
    // same sample.
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return float(std::sin(2 * M_PI * p));
    case Wave::Square: // softened: the first three odd harmonics
        return float((std::sin(2 * M_PI * p) + std::sin(6 * M_PI * p) / 3 + std::sin(10 * M_PI * p) / 5) *
                     0.8);
    case Wave::Saw:
        // The saw rises from -0.7 to 0.7 over each cycle.
        return float(2 * p - 1) * 0.7f;
    case Wave::Triangle:
        // Triangle runs from -1 at phase 0 up to 1 at 0.5 and back down to -1.
        return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    }
    return 0;
}

// Adds a tone gliding from f0 to f1 Hz at `start` seconds, with attack and exponential decay.
void tone(Samples& s, double start, double duration, double f0, double f1, Wave w, double gain,
          double decay = 6, double vibrato = 0) {
    // Times are truncated to whole samples: at 22050 Hz a start of 0.09 s becomes sample 1984 and
    // 0.16 s lasts 3528 samples.
    const int from = int(start * kRate), n = int(duration * kRate);
    // Growing with zeros keeps earlier content, which this tone is then added to with +=.
    if (int(s.size()) < from + n) s.resize(from + n, 0);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / kRate, u = double(i) / n;
        // Frequency glides linearly with u, the fraction of the tone already played; a 430 to 360
        // Hz glide passes 395 Hz halfway.
        double f = f0 + (f1 - f0) * u;
        // Vibrato swings pitch by ±3% at `vibrato` cycles per second, on top of the glide.
        if (vibrato > 0) f *= 1 + 0.03 * std::sin(2 * M_PI * vibrato * t);
        // Phase is accumulated rather than computed as f·t, so the glide and vibrato change pitch
        // without jumps in the waveform.
        phase += f / kRate;
        // A 6 ms attack, an exponential fall reaching e^-decay at the end (about 0.0025 for decay
        // 6), and a final 10 ms linear fade to zero, so the tone stops without a click.
        double env =
            std::min(1.0, t / 0.006) * std::exp(-decay * u) * std::min(1.0, (n - i) / (0.01 * kRate));
        s[from + i] += float(gain * env) * wave(w, phase);
    }
}

// Filtered noise: `brightness` 0 (dull) to 1 (hiss).
void noise(Samples& s, double start, double duration, double gain, double brightness, uint32_t seed,
           double decay = 4) {
    const int from = int(start * kRate), n = int(duration * kRate);
    if (int(s.size()) < from + n) s.resize(from + n, 0);
    // Each call restarts its generator from `seed`, so the same arguments always give the same
    // noise.
    Noise rng(seed);
    float low = 0;
    for (int i = 0; i < n; ++i) {
        double u = double(i) / n;
        // One-pole low-pass: brightness 1 passes the raw noise, and smaller values make `low`
        // follow it more slowly, cutting highs; at 0 it stays silent.
        low += float(brightness) * (rng.next() - low);
        double env = std::min(1.0, i / (0.004 * kRate)) * std::exp(-decay * u) *
                     std::min(1.0, (n - i) / (0.01 * kRate));
        s[from + i] += float(gain * env) * low;
    }
}

void fart(Samples& s, double pitch, double duration, uint32_t seed) {
    // Unlike tone and noise, there is no start time: this always writes from sample 0 and only
    // grows the buffer.
    const int n = int(duration * kRate);
    s.resize(std::max<size_t>(s.size(), n), 0);
    Noise rng(seed);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / kRate, u = double(i) / n;
        // Pitch wobbles ±25% at 5 to 8 Hz, picked by seed % 4, and sinks 30% over the sound; seed
        // 11 gives an 8 Hz wobble.
        double f = pitch * (1 + 0.25 * std::sin(2 * M_PI * (5 + seed % 4) * t)) * (1 - 0.3 * u);
        phase += f / kRate;
        // A 20 ms attack, a linear fall to zero, and a 13 Hz flutter between 0.4 and 1 of that
        // level.
        double env = std::min(1.0, t / 0.02) * (1 - u) * (0.7 + 0.3 * std::sin(2 * M_PI * 13 * t));
        s[i] += float(0.55 * env) * (wave(Wave::Saw, phase) * 0.8f + rng.next() * 0.2f);
    }
}

void song(Samples& s, const std::vector<std::pair<double, double>>& melody, const std::vector<double>& bass,
          double bpm, Wave lead, uint32_t seed) {
    // Beat length in seconds; at 126 bpm a beat is about 0.476 s.
    const double beat = 60.0 / bpm;
    double t = 0;
    for (auto [note, beats] : melody) {
        // A note number of 0 or below is a rest, where time moves on with nothing played; each
        // note sounds for 95% of its length, leaving a short gap before the next one.
        if (note > 0) tone(s, t, beats * beat * 0.95, midi(note), midi(note), lead, 0.22, 2.5);
        t += beats * beat;
    }
    for (size_t bar = 0; bar < bass.size(); ++bar)
        for (int k = 0; k < 4; ++k) {
            // Each bar's four beats alternate the root with the note seven semitones above it, so
            // song1's first bar plays 48, 55, 48, 55.
            double root = bass[bar] + (k % 2 ? 7 : 0);
            tone(s, (bar * 4 + k) * beat, beat * 0.9, midi(root), midi(root), Wave::Triangle, 0.25, 3);
            // A short, bright noise tick lands on each off-beat, halfway between bass notes, with
            // the seed advancing per beat so the ticks differ.
            noise(s, (bar * 4 + k + 0.5) * beat, 0.05, 0.08, 0.9, seed + uint32_t(bar * 4 + k), 8);
        }
    // The buffer is cut or padded to exactly four beats per bass bar, and anything past that, such
    // as a note's tail, is dropped; four bars at 126 bpm last about 7.62 s.
    s.resize(size_t(bass.size() * 4 * beat * kRate), 0);
}

// Backing store for libsndfile's virtual I/O: the encoded file grows in `bytes`, and `position` is
// the cursor all the callbacks share.
struct Memory {
    std::vector<uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* user) {
    return sf_count_t(static_cast<Memory*>(user)->bytes.size());
}
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    Memory* m = static_cast<Memory*>(user);
    // Any whence other than SEEK_SET or SEEK_CUR counts from the end; the result is clamped at 0
    // but may lie past the end.
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->position : sf_count_t(m->bytes.size());
    m->position = std::max<sf_count_t>(0, base + offset);
    return m->position;
}
sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    Memory* m = static_cast<Memory*>(user);
    // Reading at or past the end returns 0 bytes.
    sf_count_t available = std::max<sf_count_t>(0, sf_count_t(m->bytes.size()) - m->position);
    count = std::min(count, available);
    std::memcpy(out, m->bytes.data() + m->position, size_t(count));
    m->position += count;
    return count;
}
sf_count_t memoryWrite(const void* in, sf_count_t count, void* user) {
    Memory* m = static_cast<Memory*>(user);
    // Writing past the end grows the buffer, and any gap left by a seek beyond the end is
    // zero-filled by the resize.
    if (m->position + count > sf_count_t(m->bytes.size())) m->bytes.resize(size_t(m->position + count));
    std::memcpy(m->bytes.data() + m->position, in, size_t(count));
    m->position += count;
    return count;
}
sf_count_t memoryTell(void* user) {
    return static_cast<Memory*>(user)->position;
}

void encode(Output& out, const std::string& name, Samples s) {
    // Normalise gently and clip, so every effect is about as loud as the others.
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    // The loudest sample is scaled to 0.8, and an all-silent buffer (peak 0) keeps gain 1.
    const float gain = peak > 0 ? 0.8f / peak : 1;
    std::vector<short> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(s[i] * gain, -1.0f, 1.0f) * 32000));
    // The format follows the name: only a name ending in ".mp3" is encoded as MPEG Layer III, and
    // any other name becomes 16-bit PCM WAV.
    const bool mp3 = name.size() > 4 && name.substr(name.size() - 4) == ".mp3";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = mp3 ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    Memory memory;
    // libsndfile writes through the callbacks into `memory`, and nothing reaches disk until
    // writeFile.
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (!file) {
        // On failure the sound gets neither a file nor a manifest line.
        out.fail("cannot encode " + name + ": " + sf_strerror(nullptr));
        return;
    }
    sf_write_short(file, pcm.data(), sf_count_t(pcm.size()));
    // Closing flushes the encoder and finishes the header before the bytes are handed on.
    sf_close(file);
    out.writeFile(name, memory.bytes);
    // Recorded right after the write, so manifest lines follow the order of the calls below.
    out.record("sound " + name);
}

} // namespace

// Each block starts from an empty buffer, so no two sounds share samples; the order of the blocks
// is the order of the files and manifest lines.
void writeSounds(Output& out) {
    {
        Samples s;
        tone(s, 0, 0.07, 520, 1040, Wave::Sine, 0.9, 5);
        encode(out, "pushbuttonsound.mp3", s);
    }
    {
        Samples s;
        tone(s, 0, 0.09, 880, 880, Wave::Sine, 0.6, 5);
        tone(s, 0, 0.09, 1320, 1320, Wave::Sine, 0.3, 6);
        encode(out, "sfx_touchperson.wav", s);
    }
    {
        Samples s;
        tone(s, 0, 0.1, 430, 360, Wave::Saw, 0.8, 2);
        tone(s, 0.09, 0.16, 400, 300, Wave::Saw, 0.8, 3);
        // The three calls overlap: two falling saw notes back to back, layered with a quieter
        // square glide by tone's mixing.
        tone(s, 0, 0.25, 860, 620, Wave::Square, 0.2, 3);
        encode(out, "sfx_quack.mp3", s);
    }
    const std::pair<const char*, double> proximity[] = {
        {"proximity_man.mp3", 57}, {"proximity_woman.mp3", 69}, {"proximity_handicap.mp3", 64}};
    for (auto [name, note] : proximity) {
        Samples s;
        tone(s, 0, 0.13, midi(note), midi(note), Wave::Square, 0.6, 2);
        tone(s, 0.14, 0.2, midi(note - 2), midi(note - 3), Wave::Square, 0.6, 3);
        // All three files get two falling square notes, and only note 64 adds a high sine at note
        // 88 over them.
        if (note == 64) tone(s, 0, 0.4, midi(88), midi(88), Wave::Sine, 0.2, 5);
        encode(out, name, s);
    }
    {
        Samples s;
        tone(s, 0, 0.35, 150, 260, Wave::Saw, 0.5, 1, 9);
        noise(s, 0.36, 0.03, 0.8, 0.9, 5, 3);
        tone(s, 0.36, 0.05, 1800, 1500, Wave::Sine, 0.4, 8);
        encode(out, "enteringportopotty.mp3", s);
    }
    const std::pair<const char*, double> hurry[] = {{"vintaroman.mp3", 55}, {"vintarowoman.mp3", 67}};
    for (auto [name, note] : hurry) {
        Samples s;
        // Four notes, 0.11 s apart, alternating between `note` and five semitones above it.
        for (int i = 0; i < 4; ++i)
            tone(s, i * 0.11, 0.1, midi(note + (i % 2 ? 5 : 0)), midi(note + (i % 2 ? 5 : 0)), Wave::Square,
                 0.6, 2);
        encode(out, name, s);
    }
    {
        Samples s;
        const double notes[] = {67, 64, 60, 55};
        for (int i = 0; i < 4; ++i)
            tone(s, i * 0.24, i == 3 ? 0.6 : 0.23, midi(notes[i]), midi(notes[i]) * (i == 3 ? 0.97 : 1),
                 Wave::Triangle, 0.7, 2);
        encode(out, "sfx_gameover.mp3", s);
    }
    {
        Samples s;
        fart(s, 85, 0.8, 1);
        encode(out, "sfx_losefart.mp3", s);
    }
    for (int i = 1; i <= 3; ++i) {
        Samples s;
        // Pitch and length rise with i: i = 1 gives 117 Hz for 0.5 s, and i = 3 gives 161 Hz for
        // 0.8 s.
        fart(s, 95 + 22 * i, 0.35 + 0.15 * i, uint32_t(10 + i));
        encode(out, platform::format("sfx_guy%02d.mp3", i), s);
    }
    for (int i = 1; i <= 2; ++i) {
        Samples s;
        noise(s, 0, 0.9, 0.35, 0.35 + 0.15 * i, uint32_t(20 + i), 1.5);
        for (int k = 0; k < 6; ++k)
            tone(s, 0.1 + k * 0.13, 0.08, midi(84 + (k * 5 + i) % 7), midi(83 + (k * 5 + i) % 7), Wave::Sine,
                 0.25, 6);
        encode(out, platform::format("sfx_girl%02d.mp3", i), s);
    }
    for (int i = 1; i <= 8; ++i) {
        Samples s;
        // i % 4 picks one of four kinds, so files 1 and 5, 2 and 6, 3 and 7, and 4 and 8 each
        // share a kind but differ in pitch or seed.
        switch (i % 4) {
        case 1: // plop
            tone(s, 0.05, 0.14, 700 + 40 * i, 160, Wave::Sine, 0.9, 4);
            noise(s, 0.05, 0.05, 0.2, 0.7, uint32_t(30 + i), 6);
            break;
        case 2: // flush
            noise(s, 0, 1.2, 0.6, 0.25 + 0.05 * i, uint32_t(30 + i), 2.5);
            tone(s, 0, 1.2, 180, 90, Wave::Sine, 0.15, 2);
            break;
        case 3: // paper roll
            for (int k = 0; k < 10; ++k)
                noise(s, k * 0.045, 0.03, 0.5, 0.8, uint32_t(40 + i * 10 + k), 5);
            break;
        default: // a sigh of relief
            tone(s, 0, 0.6, midi(60 + i), midi(55 + i), Wave::Triangle, 0.5, 1.5, 5);
            break;
        }
        encode(out, platform::format("sfx_generic%02d.mp3", i), s);
    }
    {
        Samples s;
        tone(s, 0, 0.45, 1046.5, 1046.5, Wave::Sine, 0.6, 4);
        tone(s, 0, 0.45, 2093, 2093, Wave::Sine, 0.2, 6);
        encode(out, "sfx_volume_option.mp3", s);
    }
    // Songs: four bars, looped by the player.
    {
        Samples s;
        // The 14 melody notes add up to 16 beats, which is four bass bars, so the melody fills the
        // loop exactly.
        song(s,
             {{72, 1},
              {76, 1},
              {79, 1},
              {76, 1},
              {77, 1},
              {81, 1},
              {79, 2},
              {76, 1},
              {79, 1},
              {84, 1},
              {79, 1},
              {77, 1},
              {74, 1},
              {72, 2}},
             {48, 53, 48, 43}, 126, Wave::Square, 100);
        encode(out, "song1.mp3", s);
    }
    {
        Samples s;
        // The trailing {0, 2} is a two-beat rest that brings the melody to 16 beats.
        song(s,
             {{67, 0.5},
              {71, 0.5},
              {74, 1},
              {71, 1},
              {72, 1},
              {76, 0.5},
              {74, 0.5},
              {72, 1},
              {71, 2},
              {69, 1},
              {67, 1},
              {69, 0.5},
              {71, 0.5},
              {74, 1},
              {67, 2},
              {0, 2}},
             {43, 48, 50, 43}, 132, Wave::Square, 200);
        encode(out, "level1song.mp3", s);
    }
    {
        Samples s;
        song(s,
             {{65, 1},
              {69, 0.5},
              {72, 0.5},
              {70, 1},
              {69, 1},
              {67, 1},
              {70, 1},
              {69, 2},
              {72, 1},
              {74, 0.5},
              {72, 0.5},
              {70, 1},
              {67, 1},
              {65, 2},
              {0, 2}},
             {41, 46, 48, 41}, 138, Wave::Triangle, 300);
        encode(out, "level2song.mp3", s);
    }
    {
        Samples s;
        song(s,
             {{62, 1},
              {65, 1},
              {69, 1},
              {67, 0.5},
              {65, 0.5},
              {64, 1},
              {67, 1},
              {65, 2},
              {69, 1},
              {70, 1},
              {69, 0.5},
              {67, 0.5},
              {65, 1},
              {62, 2},
              {0, 2}},
             {38, 43, 45, 38}, 120, Wave::Square, 400);
        encode(out, "level3song.mp3", s);
    }
}

} // namespace assetgen
