// sound-synth: renders every sound effect and the three music loops of Jellomix from code.
//
// Usage: sound-synth OUTDIR        writes OUTDIR/Sounds/<Name>.wav (mono) and
//                                  OUTDIR/Music/<Name>.wav (stereo), 16-bit, 44.1 kHz
//        sound-synth --list        prints the clip names with a one-line description
//
// Everything is synthesised here: oscillators (band-limited saw and pulse, triangle, sine),
// simple FM, filtered and crackling noise, exponential pitch sweeps, attack/decay envelopes,
// a plucked-string model, a small comb/allpass reverb and a feedback echo. The music comes
// from a small note-data sequencer (melody strings, chord symbols and 16-step patterns).
// Music loops are rendered with every tail wrapped around to the start, and the reverb and
// echo run over the loop twice so their state at the loop point matches: the loops are
// seamless. Effects are normalised to one loudness target; music sits below it.
//
// Deterministic: the noise and the random choices use fixed seeds, so a re-run gives the
// same files bit for bit.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

using Buf = std::vector<float>;

// Both channels are created with the same length, and size() reports the left one for both, so
// code that changes one length must change the other too.
struct Stereo {
    Buf l, r;
    explicit Stereo(size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
    size_t size() const { return l.size(); }
};

// Rounds to the nearest sample instead of cutting off, so 0.02 s gives exactly 882 samples even
// when the product lands a hair below the whole number.
size_t Samples(double seconds) { return static_cast<size_t>(std::lround(seconds * SampleRate)); }
Buf MakeBuf(double seconds) { return Buf(Samples(seconds), 0.0f); }

// Equal temperament with note 69 at 440 Hz: each 12 notes double the frequency, so 81 gives 880 Hz
// and 72 gives about 523.3 Hz. Fractions of a note work as well.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// ----------------------------------------------------------------------------------------
// Building blocks
// ----------------------------------------------------------------------------------------

struct Rng {
    // The shifts and XORs in Next() turn zero into zero for ever, so the state must never be zero;
    // a zero seed is replaced by a fixed non-zero one.
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Uses the upper 24 of the 32 bits and divides by 2^24, so the largest result stays just under
    // 1. Int(n) relies on that: Int(5) gives 0 to 4 and never 5.
    double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
    double Bipolar() { return Uniform() * 2.0 - 1.0; }                // [-1, 1)
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    int Int(int n) { return static_cast<int>(Uniform() * n); }
};

enum class Wave { Sine, Triangle, Saw, Pulse };

// Correction that rounds off a jump in a waveform over one sample on either side of it, which
// lowers the aliasing a hard step would cause. Both t and dt are in cycles. With dt = 0.01, t = 0
// gives -1, t = 0.005 gives -0.25, and anything from 0.01 to 0.99 gives 0.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The phase counts cycles in [0, 1), not radians. Next() computes the sample at the current phase
// and only then advances it, so the frequency may change on every call without a jump in the wave.
// One oscillator must be kept for the whole note for this to hold.
struct Osc {
    double phase = 0.0;
    double Next(Wave w, double hz, double pulseWidth = 0.5) {
        // The step is held below half a cycle per sample. That also means the phase can pass 1 by
        // less than a whole cycle, so the single subtraction at the end is enough to wrap it.
        const double dt = std::min(hz / SampleRate, 0.49);
        const double p = phase;
        double v = 0.0;
        switch (w) {
        case Wave::Sine: v = std::sin(TwoPi * p); break;
        // Starts at 0 and rises like the sine: 1 at a quarter cycle, 0 at the half, -1 at three
        // quarters, and back to 0 at the end.
        case Wave::Triangle: v = p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0); break;
        // The saw drops from 1 to -1 where the phase wraps, so the correction is subtracted. At
        // phase 0 the raw value -1 minus the correction -1 gives 0, the middle of the jump.
        case Wave::Saw: v = 2.0 * p - 1.0 - PolyBlep(p, dt); break;
        case Wave::Pulse: {
            v = p < pulseWidth ? 1.0 : -1.0;
            v += PolyBlep(p, dt);
            // The pulse has a rising edge at phase 0 and a falling edge at pulseWidth. This shifts
            // the phase so that the falling edge also lies at 0 for PolyBlep: with a width of 0.3,
            // phase 0.35 becomes 1.05 and wraps to 0.05.
            double q = p + 1.0 - pulseWidth;
            q -= std::floor(q);
            v -= PolyBlep(q, dt);
            break;
        }
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        return v;
    }
};

// Topology-preserving state-variable filter: low, band and high pass from one structure.
struct Svf {
    // The two integrator states carry the filter's memory from sample to sample, so one Svf serves
    // one signal, fed in order. The three outputs below are overwritten by each Process() call and
    // must be read before the next one.
    double ic1 = 0.0, ic2 = 0.0;
    double lp = 0.0, bp = 0.0, hp = 0.0;
    void Process(double x, double cutoff, double q) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff is
        // held between 10 Hz and 19845 Hz. Sweeps may therefore ask for values outside that range.
        cutoff = std::clamp(cutoff, 10.0, SampleRate * 0.45);
        const double g = std::tan(Pi * cutoff / SampleRate);
        // Higher q means less damping and a sharper peak. The band-pass output is not scaled back
        // by k, so its gain at the cutoff equals q: a band-passed noise with q = 5 passes its
        // centre five times as loud as one with q = 1.
        const double k = 1.0 / std::max(q, 0.05);
        // The coefficients are worked out afresh for each sample, which is what lets callers sweep
        // the cutoff while a note sounds.
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = x - k * v1 - v2;
    }
};

enum class Filter { None, LowPass, BandPass, HighPass };

// Linear rise, flat hold, then exponential fall, all in seconds from the start of the voice. With
// attack 0.002, hold 0 and decay 0.15 the level is 0.5 at 1 ms, 1 at 2 ms and about 0.37 at 152
// ms. An attack of 0 starts at full level and never reaches the division.
double Envelope(double t, double attack, double hold, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < hold) return 1.0;
    t -= hold;
    return std::exp(-t / std::max(decay, 1e-4));
}

// Short fade at the very end of a voice so nothing ever stops with a step.
double EndFade(double t, double dur, double fade = 0.008) {
    // The exponential decay never gets to zero by itself, so this factor brings the last 8 ms down
    // in a straight line: with 4 ms left it is 0.5.
    const double left = dur - t;
    if (left <= 0.0) return 0.0;
    return left < fade ? left / fade : 1.0;
}

// Moves by equal ratios in equal times, as pitch is heard: from 100 to 400 Hz the halfway point is
// 200 Hz, not 250. After the given time it stays at f1. An f1 of 0, the default in the voices,
// means no sweep; otherwise f0 must be above 0 too.
double Sweep(double f0, double f1, double t, double time) {
    if (f1 <= 0.0 || time <= 0.0) return f0;
    const double x = std::clamp(t / time, 0.0, 1.0);
    return f0 * std::pow(f1 / f0, x);
}

// Samples past the end of the buffer are dropped without notice, so a voice may ring longer than
// its clip. The clip's length then decides where it is cut, and its own end fade is not reached.
void AddAt(Buf& dst, size_t i, double v) {
    if (i < dst.size()) dst[i] += static_cast<float>(v);
}

// ----------------------------------------------------------------------------------------
// Voices for the effects
// ----------------------------------------------------------------------------------------

// A pitched voice: oscillator with an exponential pitch sweep, optional vibrato, optional FM
// (a sine modulator at ratio × the carrier's frequency whose index decays), optional low pass.
struct Tone {
    // Times are in seconds and frequencies in Hz. Zero switches a feature off: f1 for the sweep,
    // vibHz for the vibrato, fmRatio for the FM and lowPass for the filter. The designated
    // initialisers used throughout must follow the order of these fields, so moving one breaks the
    // calls.
    double at = 0.0, dur = 0.3;
    double f0 = 440.0, f1 = 0.0, glide = 0.05;
    Wave wave = Wave::Sine;
    double attack = 0.002, hold = 0.0, decay = 0.15;
    double amp = 1.0;
    double vibHz = 0.0, vibDepth = 0.0;
    double pulseWidth = 0.5;
    double fmRatio = 0.0, fmIndex = 0.0, fmDecay = 0.05;
    double lowPass = 0.0, lowPassQ = 0.7;
};

// Mixes into the buffer instead of replacing its content, so an effect is built by stacking calls.
// Each call has its own oscillator and filter, so voices do not disturb each other.
void Add(Buf& b, const Tone& v) {
    Osc carrier;
    double modPhase = 0.0;
    Svf f;
    const size_t start = Samples(v.at);
    const size_t n = Samples(v.dur);
    double extraPhase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double hz = Sweep(v.f0, v.f1, t, v.glide);
        // The depth is a fraction of the frequency: 0.07 swings the pitch 7 % up and down.
        if (v.vibHz > 0.0) hz *= 1.0 + v.vibDepth * std::sin(TwoPi * v.vibHz * t);
        double s;
        // With FM on, the voice is always a sine and v.wave is not looked at.
        if (v.fmRatio > 0.0) {
            // The modulator's phase is summed step by step instead of computed from t, because its
            // frequency follows the sweep and the vibrato; a product with t would jump whenever
            // the frequency changed.
            modPhase += hz * v.fmRatio / SampleRate;
            modPhase -= std::floor(modPhase);
            const double index = v.fmIndex * std::exp(-t / v.fmDecay);
            // The index is in radians and the phase in cycles, hence the division by 2 pi. As the
            // index decays, the overtones fade and the note ends close to a plain sine.
            extraPhase = index * std::sin(TwoPi * modPhase) / TwoPi;
            double p = carrier.phase + extraPhase;
            p -= std::floor(p);
            s = std::sin(TwoPi * p);
            // Called only to move the carrier's phase on; the value it returns is not used, since
            // the modulated sine has been computed above.
            carrier.Next(Wave::Sine, hz);
        } else {
            s = carrier.Next(v.wave, hz, v.pulseWidth);
        }
        if (v.lowPass > 0.0) {
            f.Process(s, v.lowPass, v.lowPassQ);
            s = f.lp;
        }
        AddAt(b, start + i, s * v.amp * Envelope(t, v.attack, v.hold, v.decay) * EndFade(t, v.dur));
    }
}

// Filtered noise with a cutoff sweep; crackle > 0 replaces the white noise with sparse random
// impulses (crunch, ice cracks).
struct Noise {
    // As in Tone, an fc1 of 0 keeps the cutoff still. The crackle value is the chance of an
    // impulse per sample: 0.012 gives about 529 impulses a second.
    double at = 0.0, dur = 0.2;
    Filter filter = Filter::BandPass;
    double fc0 = 1000.0, fc1 = 0.0, glide = 0.1, q = 0.7;
    double attack = 0.001, hold = 0.0, decay = 0.05;
    double amp = 1.0;
    double crackle = 0.0;
    uint32_t seed = 1;
};

void Add(Buf& b, const Noise& v) {
    // Multiplying by a large odd constant spreads the small neighbouring seeds used by the effects
    // across the 32-bit range. The product wraps round, which is well defined for unsigned
    // numbers.
    Rng rng(v.seed * 2654435761u + 17u);
    Svf f;
    const size_t start = Samples(v.at);
    const size_t n = Samples(v.dur);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double x;
        if (v.crackle > 0.0) {
            // Sparse impulses carry little energy, so they are drawn four times as large as the
            // steady noise. The gaps are exact zeros, and the filter rings on through them.
            x = rng.Uniform() < v.crackle ? rng.Bipolar() * 4.0 : 0.0;
        } else {
            x = rng.Bipolar();
        }
        const double fc = Sweep(v.fc0, v.fc1, t, v.glide);
        double y = x;
        if (v.filter != Filter::None) {
            f.Process(x, fc, v.q);
            y = v.filter == Filter::LowPass ? f.lp : (v.filter == Filter::BandPass ? f.bp : f.hp);
        }
        AddAt(b, start + i, y * v.amp * Envelope(t, v.attack, v.hold, v.decay) * EndFade(t, v.dur));
    }
}

// A struck glassy or metallic voice: a few inharmonic sine partials, the higher ones dying first.
struct Bell {
    double at = 0.0, f = 1000.0, decay = 0.3, amp = 1.0;
    bool metallic = false;
    // After six decay times the envelope has fallen to about 0.25 %, or -52 dB, so ending there is
    // hardly audible.
    double dur = 0.0;  // 0 = 6 × decay
};

void Add(Buf& b, const Bell& v) {
    static constexpr std::array<double, 4> GlassRatio{1.0, 2.756, 5.404, 8.933};
    static constexpr std::array<double, 4> GlassAmp{1.0, 0.35, 0.14, 0.06};
    static constexpr std::array<double, 4> MetalRatio{1.0, 2.32, 3.87, 5.13};
    static constexpr std::array<double, 4> MetalAmp{1.0, 0.7, 0.45, 0.3};
    const auto& ratio = v.metallic ? MetalRatio : GlassRatio;
    const auto& pamp = v.metallic ? MetalAmp : GlassAmp;
    const double dur = v.dur > 0.0 ? v.dur : v.decay * 6.0;
    const size_t start = Samples(v.at);
    const size_t n = Samples(dur);
    for (size_t k = 0; k < ratio.size(); ++k) {
        const double hz = v.f * ratio[k];
        // Partials near or above half the sample rate would fold back as wrong pitches, so they
        // are left out. A glass bell at 3100 Hz keeps its third partial at about 16750 Hz and
        // loses the fourth at about 27700 Hz.
        if (hz > SampleRate * 0.45) continue;
        // The four partials decay 1, 2.4, 3.8 and 5.2 times as fast, so the sound starts bright
        // and ends on the fundamental.
        const double dec = v.decay / (1.0 + 1.4 * k);
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            const double e = Envelope(t, 0.0008, 0.0, dec) * EndFade(t, dur);
            AddAt(b, start + i, std::sin(TwoPi * hz * t) * pamp[k] * v.amp * e);
        }
    }
}

// Plucked string (delay line with an averaging low pass).
Buf Pluck(double hz, double seconds, double brightness, double sustain, uint32_t seed) {
    Rng rng(seed);
    // The delay line holds one period of the note, rounded to whole samples, so the pitch is
    // slightly off and more so for high notes: 440 Hz needs 100.2 samples and gets 100. At least
    // two samples are needed for the averaging.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(SampleRate / hz)));
    Buf line(period);
    Svf pre;
    for (auto& s : line) {
        // The line is filled with one burst of filtered noise, the pluck itself. Brightness sets
        // how much treble it holds: 0.62 puts the low pass at 6380 Hz.
        pre.Process(rng.Bipolar(), 800.0 + 9000.0 * brightness, 0.7);
        s = static_cast<float>(pre.lp);
    }
    Buf out(Samples(seconds));
    size_t idx = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float cur = line[idx];
        const float next = line[(idx + 1) % period];
        out[i] = cur;
        // Each pass round the line replaces a sample by the average of itself and its neighbour,
        // which takes away treble first, and scales it by sustain. A sustain below 1 lets the
        // string die out; the output is read before the change.
        line[idx] = static_cast<float>(sustain) * (0.5f * (cur + next));
        idx = (idx + 1) % period;
    }
    return out;
}

// Freeverb-style room: four damped combs into two allpasses.
struct Reverb {
    struct Comb {
        Buf buf;
        size_t i = 0;
        float store = 0.0f;
        // Gives back what went in one buffer length ago and feeds a low-passed copy of it in
        // again, so each repeat is duller and quieter. The feedback must stay below 1, or the
        // sound would build up instead of dying.
        float Process(float x, float fb, float damp) {
            const float y = buf[i];
            store = y * (1.0f - damp) + store * damp;
            buf[i] = x + store * fb;
            if (++i == buf.size()) i = 0;
            return y;
        }
    };
    struct Allpass {
        Buf buf;
        size_t i = 0;
        // Smears the comb echoes in time while leaving the balance between the pitches nearly as
        // it was, so the tail sounds denser without a new colour.
        float Process(float x) {
            const float b = buf[i];
            buf[i] = x + b * 0.5f;
            if (++i == buf.size()) i = 0;
            return b - x;
        }
    };
    std::array<Comb, 4> combs;
    std::array<Allpass, 2> allpasses;
    float feedback, damp;
    Reverb(double size, float fb, float dampening, int spread = 0) : feedback(fb), damp(dampening) {
        static constexpr std::array<int, 4> CombLen{1116, 1188, 1277, 1356};
        static constexpr std::array<int, 2> ApLen{556, 441};
        // The lengths are scaled by the room size and then lengthened by spread samples, so a size
        // of 0.5 makes the first comb 558 samples, about 13 ms. Giving two rooms different spreads
        // makes their tails differ, which Mixdown uses for left and right.
        for (size_t k = 0; k < 4; ++k) combs[k].buf.assign(static_cast<size_t>(CombLen[k] * size) + spread, 0.0f);
        for (size_t k = 0; k < 2; ++k) allpasses[k].buf.assign(static_cast<size_t>(ApLen[k] * size) + spread, 0.0f);
    }
    float Process(float x) {
        float y = 0.0f;
        // The combs run side by side on a quarter of the input each, so their sum stays near the
        // input's level; the allpasses then run one after the other.
        for (auto& c : combs) y += c.Process(x * 0.25f, feedback, damp);
        for (auto& a : allpasses) y = a.Process(y);
        return y;
    }
};

// Adds the room to the dry signal in place and does not lengthen the buffer, so the clip must
// already have room for its tail. It belongs after the last voice: voices added later would stay
// dry.
void ApplyReverb(Buf& b, double wet, double size = 0.8, float fb = 0.78f) {
    Reverb rv(size, fb, 0.35f);
    for (auto& s : b) s = static_cast<float>(s + wet * rv.Process(s));
}

// ----------------------------------------------------------------------------------------
// Levels and finishing
// ----------------------------------------------------------------------------------------

double Db(double x) { return x > 1e-9 ? 20.0 * std::log10(x) : -180.0; }
double FromDb(double db) { return std::pow(10.0, db / 20.0); }

double Peak(const Buf& b) {
    double p = 0.0;
    for (float s : b) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

double Rms(const Buf& b) {
    double e = 0.0;
    for (float s : b) e += static_cast<double>(s) * s;
    return b.empty() ? 0.0 : std::sqrt(e / b.size());
}

// Loudness of the audible part of a clip: mean power, after a 180 Hz high pass, of the 20 ms
// windows that lie within 20 dB of the loudest window. Short and long clips with the same
// body then match, and a deep thump is not taken for loudness.
double ActiveRms(const Buf& input) {
    // weighted like hearing (and small speakers): the deep lows count for less
    Buf b = input;
    Svf hp;
    for (auto& s : b) {
        hp.Process(s, 180.0, 0.6);
        s = static_cast<float>(hp.hp);
    }
    // Windows of 882 samples. The last one may be shorter and is divided by its own length, so it
    // is not counted as quieter than it is.
    const size_t w = Samples(0.02);
    std::vector<double> powers;
    for (size_t i = 0; i + 1 < b.size(); i += w) {
        double e = 0.0;
        const size_t end = std::min(b.size(), i + w);
        for (size_t j = i; j < end; ++j) e += static_cast<double>(b[j]) * b[j];
        powers.push_back(e / static_cast<double>(end - i));
    }
    if (powers.empty()) return 0.0;
    const double maxP = *std::max_element(powers.begin(), powers.end());
    double sum = 0.0;
    int count = 0;
    for (double p : powers) {
        // A hundredth of the power is 20 dB down. The loudest window always passes this test, so
        // count is at least 1 and the division below holds even for a silent clip, where every
        // power is 0.
        if (p >= maxP * 0.01) {
            sum += p;
            ++count;
        }
    }
    return std::sqrt(sum / count);
}

// A one-pole high pass at about 20 Hz: it takes the difference to the previous input and lets the
// result leak away with factor r, about 0.997. A constant offset thus fades out. It starts from
// zero state, which is why a loop would no longer join up after it.
void DcBlock(Buf& b) {
    double x1 = 0.0, y1 = 0.0;
    const double r = 1.0 - (TwoPi * 20.0 / SampleRate);
    for (auto& s : b) {
        const double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = static_cast<float>(y);
    }
}

// Soft limiter for the few samples above the knee; below it the signal is untouched.
float SoftLimit(float x, float ceiling) {
    // The tanh curve starts with slope 1 at the knee, so it joins the straight part without a
    // corner, and it never passes the ceiling. With a ceiling of 1 the knee is 0.8, and an input
    // of 1.0 comes out at about 0.95.
    const float knee = ceiling * 0.8f;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float over = (a - knee) / (ceiling - knee);
    const float shaped = knee + (ceiling - knee) * std::tanh(over);
    return x < 0 ? -shaped : shaped;
}

constexpr double EffectTargetDb = -16.0;   // active RMS of every effect
constexpr double EffectCeilingDb = -2.0;   // sample peak ceiling of every effect (room for the encoder's overshoot)
constexpr double MusicTargetDb = -22.0;    // RMS of the music loops, below the effects
constexpr double MusicCeilingDb = -3.0;

// Figures for the printed table, measured on the finished clip except for the gain, which is the
// one that was applied.
struct Level {
    double gainDb, activeRmsDb, rmsDb, peakDb;
};

// Scales to the loudness target; transients that would pass the ceiling are softly limited,
// but the gain never pushes a peak more than 4 dB past the ceiling.
Level Normalise(Buf& b, double targetDb, double ceilingDb, bool active, bool loops) {
    if (!loops) DcBlock(b);  // a loop keeps its exact wrap instead
    const double loud = active ? ActiveRms(b) : Rms(b);
    const double ceiling = FromDb(ceilingDb);
    // The floor of 1e-9 keeps a silent clip from dividing by zero; its samples stay zero whatever
    // the gain.
    double gain = FromDb(targetDb) / std::max(loud, 1e-9);
    const double peak = Peak(b);
    // A factor of 1.6 is about 4 dB. A clip with a high peak and little body may therefore end
    // below the loudness target. At this limit the peak enters SoftLimit four knee widths up,
    // where tanh is about 0.999, so it lands just under the ceiling.
    gain = std::min(gain, ceiling * 1.6 / std::max(peak, 1e-9));
    for (auto& s : b) s = SoftLimit(static_cast<float>(s * gain), static_cast<float>(ceiling));
    return {Db(gain), Db(active ? ActiveRms(b) : Rms(b)), Db(Rms(b)), Db(Peak(b))};
}

void FadeOutEnd(Buf& b, double seconds) {
    const size_t n = std::min(b.size(), Samples(seconds));
    // Counts back from the end: the last sample is multiplied by 0 and the factor rises towards 1
    // further in. A fade longer than the clip covers the whole clip, and an empty clip is left
    // alone.
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / n;
}

// Every channel must have as many samples as the first one, whose length sets the frame count. At
// least one channel is needed.
void WriteWav(const std::filesystem::path& path, const std::vector<const Buf*>& channels) {
    const uint16_t ch = static_cast<uint16_t>(channels.size());
    const uint32_t frames = static_cast<uint32_t>(channels[0]->size());
    const uint32_t dataBytes = frames * ch * 2;
    std::ofstream f(path, std::ios::binary);
    // The bytes are put out one at a time, lowest first, as WAV requires, so the result does not
    // depend on the byte order of the machine.
    auto u32 = [&](uint32_t v) { f.put(char(v & 255)).put(char((v >> 8) & 255)).put(char((v >> 16) & 255)).put(char(v >> 24)); };
    auto u16 = [&](uint16_t v) { f.put(char(v & 255)).put(char(v >> 8)); };
    f.write("RIFF", 4);
    // The RIFF size counts everything after itself: 36 bytes of header fields plus the samples.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    // The format block: its size, plain PCM, channel count, sample rate, bytes per second, bytes
    // per frame and bits per sample. For stereo that is 176400 bytes a second and 4 bytes a frame,
    // for mono half of each.
    u32(16);
    u16(1);
    u16(ch);
    u32(SampleRate);
    u32(SampleRate * ch * 2);
    u16(static_cast<uint16_t>(ch * 2));
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        for (const Buf* c : channels) {
            // The clamp comes before the conversion, since a value past full scale would not fit
            // 16 bits and would flip its sign. Scaling by 32767 maps -1 and 1 to -32767 and 32767.
            const double v = std::clamp(static_cast<double>((*c)[i]), -1.0, 1.0);
            u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
        }
    }
}

// ----------------------------------------------------------------------------------------
// Sound effects
// ----------------------------------------------------------------------------------------

// A small coin or key clink: two quick metallic strikes.
void Clink(Buf& b, double at, double f, double amp, double decay = 0.09) {
    Add(b, Bell{.at = at, .f = f, .decay = decay, .amp = amp, .metallic = true});
    // A 10 ms tick of high-passed noise gives the strike its edge. Its seed comes from the pitch,
    // so clinks of different pitch get different noise while a repeated one stays the same.
    Add(b, Noise{.at = at, .dur = 0.01, .filter = Filter::HighPass, .fc0 = 6000, .q = 0.7, .decay = 0.002, .amp = amp * 0.5, .seed = static_cast<uint32_t>(f)});
}

// A short woody mallet note (used by the streak and the music's lead on the home screen).
void Mallet(Buf& b, double at, double f, double amp, double decay = 0.22, double brightness = 1.0) {
    // The note starts 6 % flat and reaches its pitch within 12 ms, while the FM index fades with a
    // 35 ms decay; together they make the knock at the start.
    Add(b, Tone{.at = at, .dur = decay * 5.0, .f0 = f * 0.94, .f1 = f, .glide = 0.012, .attack = 0.0015, .decay = decay, .amp = amp,
                .fmRatio = 1.0, .fmIndex = 1.1 * brightness, .fmDecay = 0.035});
    Add(b, Tone{.at = at, .dur = 0.15, .f0 = f * 4.0, .attack = 0.0008, .decay = 0.03, .amp = amp * 0.22 * brightness});
}

Buf CandyMatch() {
    Buf b = MakeBuf(0.3);
    Add(b, Tone{.dur = 0.25, .f0 = 360, .f1 = 840, .glide = 0.07, .attack = 0.0015, .decay = 0.065, .amp = 0.9});
    // Runs an octave above the main tone over nearly the same glide and decays about twice as
    // fast, so it brightens only the start of the pop.
    Add(b, Tone{.dur = 0.18, .f0 = 720, .f1 = 1680, .glide = 0.06, .attack = 0.001, .decay = 0.035, .amp = 0.28});
    Add(b, Noise{.dur = 0.03, .filter = Filter::BandPass, .fc0 = 3200, .q = 1.2, .decay = 0.006, .amp = 0.6, .seed = 3});
    Add(b, Tone{.at = 0.035, .dur = 0.15, .f0 = 1100, .f1 = 1500, .glide = 0.03, .attack = 0.001, .decay = 0.04, .amp = 0.25});
    ApplyReverb(b, 0.12, 0.5);
    return b;
}

Buf MatchStreak(int step) {
    static constexpr std::array<int, 8> Semis{0, 2, 4, 5, 7, 9, 11, 12};  // C5 up the major scale to C6
    // The step must be 0 to 7, as the table is read without a check. Step 0 is note 72, about 523
    // Hz, and step 7 is note 84, an octave higher.
    const double f = MidiToHz(72 + Semis[static_cast<size_t>(step)]);
    // Later steps also get a harder mallet and a louder bell: from 0.85 to 1.27 in brightness and
    // from 0.10 to 0.205 in bell level.
    const double bright = 0.85 + 0.06 * step;
    Buf b = MakeBuf(0.6);
    Mallet(b, 0.0, f, 0.8, 0.17, bright);
    Add(b, Tone{.dur = 0.3, .f0 = f * 2.0, .attack = 0.002, .decay = 0.08, .amp = 0.22});
    Add(b, Bell{.at = 0.012, .f = f * 3.0, .decay = 0.12, .amp = 0.10 + 0.015 * step});
    ApplyReverb(b, 0.18, 0.6);
    return b;
}

Buf LineVerticalHorizontal() {
    Buf b = MakeBuf(0.75);
    // The tone falls from 1900 to 150 Hz while the noise band below it rises from 700 to 6500 Hz,
    // so the two cross early in the clip.
    Add(b, Tone{.dur = 0.55, .f0 = 1900, .f1 = 150, .glide = 0.38, .attack = 0.002, .hold = 0.05, .decay = 0.18, .amp = 0.45,
                .fmRatio = 0.5, .fmIndex = 2.5, .fmDecay = 0.25});
    Add(b, Noise{.dur = 0.5, .filter = Filter::BandPass, .fc0 = 700, .fc1 = 6500, .glide = 0.14, .q = 1.4, .attack = 0.012, .decay = 0.16, .amp = 0.7, .seed = 5});
    Add(b, Tone{.dur = 0.3, .f0 = 120, .f1 = 48, .glide = 0.1, .attack = 0.001, .decay = 0.1, .amp = 0.75});
    Add(b, Noise{.dur = 0.02, .filter = Filter::BandPass, .fc0 = 2500, .decay = 0.004, .amp = 0.35, .seed = 6});
    ApplyReverb(b, 0.22, 0.8);
    return b;
}

Buf CandyWrap() {
    Buf b = MakeBuf(0.85);
    Add(b, Tone{.dur = 0.6, .f0 = 180, .f1 = 55, .glide = 0.12, .attack = 0.001, .hold = 0.02, .decay = 0.18, .amp = 0.55});
    Add(b, Noise{.dur = 0.5, .filter = Filter::LowPass, .fc0 = 6000, .fc1 = 350, .glide = 0.3, .q = 0.8, .attack = 0.001, .decay = 0.13, .amp = 0.85, .seed = 7});
    // mid-range punch so the blast reads on small speakers too
    Add(b, Noise{.dur = 0.15, .filter = Filter::BandPass, .fc0 = 1300, .fc1 = 600, .glide = 0.08, .q = 1.0, .attack = 0.001, .decay = 0.045, .amp = 0.7, .seed = 38});
    Add(b, Tone{.dur = 0.25, .f0 = 520, .f1 = 240, .glide = 0.06, .attack = 0.001, .decay = 0.06, .amp = 0.4, .fmRatio = 1.5, .fmIndex = 2.0, .fmDecay = 0.04});
    // jelly wobble
    Add(b, Tone{.at = 0.025, .dur = 0.45, .f0 = 400, .f1 = 540, .glide = 0.3, .wave = Wave::Triangle, .attack = 0.004, .decay = 0.15, .amp = 0.32, .vibHz = 17, .vibDepth = 0.07});
    // At this crackle rate only some 530 impulses a second are left, heard as separate bits of
    // debris over the boom.
    Add(b, Noise{.dur = 0.3, .filter = Filter::HighPass, .fc0 = 2200, .q = 0.7, .attack = 0.001, .decay = 0.12, .amp = 0.35, .crackle = 0.012, .seed = 8});
    ApplyReverb(b, 0.2, 0.8);
    return b;
}

Buf ColorBomb() {
    Buf b = MakeBuf(1.45);
    // charge: a rising filtered swell
    Add(b, Noise{.dur = 0.26, .filter = Filter::BandPass, .fc0 = 350, .fc1 = 5000, .glide = 0.24, .q = 2.5, .attack = 0.2, .decay = 0.03, .amp = 0.55, .seed = 9});
    Add(b, Tone{.dur = 0.25, .f0 = 300, .f1 = 1200, .glide = 0.24, .attack = 0.18, .decay = 0.03, .amp = 0.18, .vibHz = 11, .vibDepth = 0.03});
    // blast
    const double t = 0.22;
    Add(b, Tone{.at = t, .dur = 0.9, .f0 = 160, .f1 = 50, .glide = 0.3, .attack = 0.001, .hold = 0.03, .decay = 0.28, .amp = 0.6});
    Add(b, Noise{.at = t, .dur = 0.2, .filter = Filter::BandPass, .fc0 = 1400, .fc1 = 500, .glide = 0.12, .q = 1.0, .attack = 0.001, .decay = 0.06, .amp = 0.6, .seed = 42});
    Add(b, Noise{.at = t, .dur = 0.9, .filter = Filter::LowPass, .fc0 = 4500, .fc1 = 220, .glide = 0.55, .q = 0.8, .attack = 0.001, .decay = 0.26, .amp = 0.8, .seed = 10});
    Add(b, Tone{.at = t, .dur = 1.0, .f0 = 880, .attack = 0.003, .decay = 0.4, .amp = 0.2, .fmRatio = 1.5, .fmIndex = 4.0, .fmDecay = 0.45});
    // sparkles
    static constexpr std::array<int, 10> Notes{84, 88, 91, 93, 96, 91, 100, 96, 103, 98};
    // The sparkles start 48 ms apart, the last one 0.67 s into the clip. Each rings for 1.32 s, so
    // the later ones reach past the 1.45 s buffer and are cut there; the short fade in main
    // smooths that end.
    for (size_t k = 0; k < Notes.size(); ++k)
        Add(b, Bell{.at = t + 0.02 + 0.048 * k, .f = MidiToHz(Notes[k]), .decay = 0.22, .amp = 0.2});
    ApplyReverb(b, 0.35, 1.0, 0.8f);
    return b;
}

Buf Swipe() {
    Buf b = MakeBuf(0.24);
    // The slow attack of 55 ms makes this a whoosh; with an attack of a few milliseconds the same
    // noise would start with a tick.
    Add(b, Noise{.dur = 0.24, .filter = Filter::BandPass, .fc0 = 500, .fc1 = 2900, .glide = 0.16, .q = 1.3, .attack = 0.055, .decay = 0.05, .amp = 0.9, .seed = 11});
    Add(b, Tone{.dur = 0.18, .f0 = 320, .f1 = 620, .glide = 0.12, .attack = 0.04, .decay = 0.04, .amp = 0.1});
    return b;
}

Buf Error() {
    Buf b = MakeBuf(0.35);
    // The pitch drops by a third of its value, from 330 to 220 Hz, a fifth down. The triangle
    // voice below makes the same drop an octave lower.
    Add(b, Tone{.dur = 0.32, .f0 = 330, .f1 = 220, .glide = 0.09, .attack = 0.002, .decay = 0.09, .amp = 0.8, .fmRatio = 2.0, .fmIndex = 1.4, .fmDecay = 0.035});
    Add(b, Tone{.dur = 0.25, .f0 = 165, .f1 = 110, .glide = 0.09, .wave = Wave::Triangle, .attack = 0.002, .decay = 0.07, .amp = 0.35});
    Add(b, Noise{.dur = 0.03, .filter = Filter::BandPass, .fc0 = 900, .q = 1.2, .decay = 0.006, .amp = 0.35, .seed = 12});
    return b;
}

Buf CandyFalling() {
    Buf b = MakeBuf(0.25);
    static constexpr std::array<double, 3> At{0.0, 0.045, 0.095};
    static constexpr std::array<double, 3> F{900, 760, 820};
    static constexpr std::array<double, 3> A{0.55, 0.4, 0.3};
    // Three knocks at uneven times and with falling level, each starting 20 % sharp and settling
    // within 10 ms, so they sound like separate pieces landing.
    for (size_t k = 0; k < 3; ++k)
        Add(b, Tone{.at = At[k], .dur = 0.12, .f0 = F[k] * 1.2, .f1 = F[k], .glide = 0.01, .attack = 0.001, .decay = 0.025, .amp = A[k],
                    .fmRatio = 1.5, .fmIndex = 0.8, .fmDecay = 0.01});
    Add(b, Tone{.dur = 0.2, .f0 = 160, .f1 = 95, .glide = 0.05, .attack = 0.002, .decay = 0.05, .amp = 0.45});
    return b;
}

Buf Suggestion() {
    Buf b = MakeBuf(0.7);
    Add(b, Bell{.at = 0.0, .f = MidiToHz(91), .decay = 0.22, .amp = 0.45});
    Add(b, Bell{.at = 0.09, .f = MidiToHz(96), .decay = 0.25, .amp = 0.38});
    Add(b, Tone{.dur = 0.4, .f0 = MidiToHz(79), .attack = 0.03, .decay = 0.12, .amp = 0.2});
    ApplyReverb(b, 0.3, 0.9);
    return b;
}

Buf BoosterAward() {
    Buf b = MakeBuf(0.9);
    static constexpr std::array<int, 6> Notes{79, 84, 88, 91, 96, 100};
    // The notes start 45 ms apart, the last at 0.225 s, so the bell at 0.27 s comes in as the next
    // step of the same rhythm.
    for (size_t k = 0; k < Notes.size(); ++k) {
        const double f = MidiToHz(Notes[k]);
        Add(b, Tone{.at = 0.045 * k, .dur = 0.4, .f0 = f, .attack = 0.002, .decay = 0.11, .amp = 0.45, .fmRatio = 2.0, .fmIndex = 1.2, .fmDecay = 0.05});
    }
    Add(b, Noise{.dur = 0.5, .filter = Filter::HighPass, .fc0 = 4000, .fc1 = 9000, .glide = 0.3, .q = 0.7, .attack = 0.15, .decay = 0.12, .amp = 0.14, .seed = 13});
    Add(b, Bell{.at = 0.27, .f = MidiToHz(96), .decay = 0.2, .amp = 0.3});
    ApplyReverb(b, 0.3, 0.9);
    return b;
}

Buf PopupOpen() {
    Buf b = MakeBuf(0.32);
    // PopupClose turns this sound round: there the tone falls over about the same range and the
    // noise band runs from 2200 down to 600 Hz.
    Add(b, Tone{.dur = 0.3, .f0 = 300, .f1 = 720, .glide = 0.12, .attack = 0.012, .decay = 0.075, .amp = 0.6});
    Add(b, Noise{.dur = 0.25, .filter = Filter::BandPass, .fc0 = 600, .fc1 = 2200, .glide = 0.15, .q = 1.0, .attack = 0.04, .decay = 0.05, .amp = 0.25, .seed = 14});
    Add(b, Bell{.at = 0.085, .f = 1320, .decay = 0.07, .amp = 0.14});
    return b;
}

Buf PopupClose() {
    Buf b = MakeBuf(0.32);
    Add(b, Tone{.dur = 0.3, .f0 = 680, .f1 = 270, .glide = 0.12, .attack = 0.008, .decay = 0.075, .amp = 0.6});
    Add(b, Noise{.dur = 0.25, .filter = Filter::BandPass, .fc0 = 2200, .fc1 = 600, .glide = 0.15, .q = 1.0, .attack = 0.03, .decay = 0.05, .amp = 0.25, .seed = 15});
    return b;
}

Buf Countdown() {
    Buf b = MakeBuf(0.12);
    // With q = 6 the band pass rings at its centre, so the short noise burst takes on a pitch and
    // sounds like a tick instead of a hiss.
    Add(b, Noise{.dur = 0.06, .filter = Filter::BandPass, .fc0 = 2600, .q = 6.0, .attack = 0.0003, .decay = 0.012, .amp = 1.0, .seed = 16});
    Add(b, Tone{.dur = 0.08, .f0 = 1800, .attack = 0.0005, .decay = 0.015, .amp = 0.35});
    Add(b, Tone{.dur = 0.1, .f0 = 950, .attack = 0.0005, .decay = 0.02, .amp = 0.3});
    return b;
}

Buf ReachedGoal() {
    Buf b = MakeBuf(1.0);
    static constexpr std::array<int, 4> Notes{84, 88, 91, 96};
    for (size_t k = 0; k < Notes.size(); ++k) {
        const double f = MidiToHz(Notes[k]);
        // The top note rings about twice as long as the others and is louder, which marks the end
        // of the run.
        const bool last = k + 1 == Notes.size();
        Add(b, Bell{.at = 0.07 * k, .f = f, .decay = last ? 0.35 : 0.16, .amp = last ? 0.5 : 0.38});
        Add(b, Tone{.at = 0.07 * k, .dur = last ? 0.7 : 0.25, .f0 = f, .attack = 0.002, .decay = last ? 0.2 : 0.08, .amp = 0.25, .fmRatio = 1.0, .fmIndex = 0.6, .fmDecay = 0.05});
    }
    ApplyReverb(b, 0.3, 0.9);
    return b;
}

Buf StarProgressBar(int star) {
    static constexpr std::array<int, 3> Notes{88, 91, 96};  // E6, G6, C7: each star higher
    // The star must be 1, 2 or 3, as it is used as an index after subtracting 1.
    const double f = MidiToHz(Notes[static_cast<size_t>(star - 1)]);
    Buf b = MakeBuf(0.9);
    Add(b, Bell{.at = 0.0, .f = f, .decay = 0.3, .amp = 0.5});
    Add(b, Tone{.dur = 0.6, .f0 = f * 0.5, .attack = 0.003, .decay = 0.16, .amp = 0.3, .fmRatio = 2.0, .fmIndex = 1.0, .fmDecay = 0.06});
    // More stars bring more tinkles: 3, 4 and 5 of them. Their pitches climb from 1.5 times the
    // main note in steps of a quarter of it.
    for (int k = 0; k < 2 + star; ++k)
        Add(b, Bell{.at = 0.08 + 0.05 * k, .f = f * (1.5 + 0.25 * k), .decay = 0.07, .amp = 0.14});
    ApplyReverb(b, 0.3, 0.9);
    return b;
}

Buf ComplimentText() {
    Buf b = MakeBuf(0.9);
    // Plays several notes at once as filtered saws. Hold and decay are both half the length, so a
    // longer stab also rings longer. The vibrato grows with each note of the chord, 0.3 %, 0.6 %
    // and 0.9 %, which keeps the voices from moving as one.
    auto stab = [&](double at, double dur, std::initializer_list<int> notes, double amp) {
        int k = 0;
        for (int n : notes) {
            const double f = MidiToHz(n);
            Add(b, Tone{.at = at, .dur = dur, .f0 = f, .wave = Wave::Saw, .attack = 0.006, .hold = dur * 0.5, .decay = dur * 0.5, .amp = amp,
                        .vibHz = 5.5, .vibDepth = 0.003 * (k + 1), .lowPass = 2600, .lowPassQ = 0.9});
            ++k;
        }
    };
    // A short G major chord leads into a longer C major chord, which gives the two-step fanfare;
    // the bells start with the second one.
    stab(0.0, 0.11, {79, 83, 86}, 0.22);
    stab(0.13, 0.45, {84, 88, 91}, 0.22);
    for (int k = 0; k < 5; ++k) Add(b, Bell{.at = 0.15 + 0.045 * k, .f = MidiToHz(96 + 2 * k), .decay = 0.08, .amp = 0.13});
    ApplyReverb(b, 0.25, 0.8);
    return b;
}

Buf CoinsPopButton() {
    Buf b = MakeBuf(0.5);
    Add(b, Tone{.dur = 0.1, .f0 = 480, .f1 = 900, .glide = 0.03, .attack = 0.001, .decay = 0.025, .amp = 0.4});
    Clink(b, 0.0, 2350, 0.45);
    Clink(b, 0.065, 2960, 0.45, 0.12);
    ApplyReverb(b, 0.15, 0.6);
    return b;
}

Buf BuyPopButton() {
    Buf b = MakeBuf(0.8);
    Clink(b, 0.0, 2200, 0.35, 0.07);
    Clink(b, 0.04, 2640, 0.35, 0.07);
    Clink(b, 0.08, 3100, 0.35, 0.1);
    Add(b, Tone{.at = 0.1, .dur = 0.5, .f0 = MidiToHz(84), .attack = 0.002, .decay = 0.1, .amp = 0.35, .fmRatio = 2.0, .fmIndex = 1.0, .fmDecay = 0.05});
    Add(b, Tone{.at = 0.17, .dur = 0.55, .f0 = MidiToHz(91), .attack = 0.002, .decay = 0.16, .amp = 0.35, .fmRatio = 2.0, .fmIndex = 1.0, .fmDecay = 0.05});
    ApplyReverb(b, 0.2, 0.8);
    return b;
}

Buf ChestLand() {
    Buf b = MakeBuf(0.6);
    Add(b, Tone{.dur = 0.4, .f0 = 125, .f1 = 60, .glide = 0.09, .attack = 0.001, .hold = 0.01, .decay = 0.12, .amp = 0.5});
    Add(b, Noise{.dur = 0.2, .filter = Filter::LowPass, .fc0 = 1400, .fc1 = 300, .glide = 0.08, .attack = 0.001, .decay = 0.05, .amp = 0.6, .seed = 17});
    // the wooden knock of the lid and box
    Add(b, Tone{.dur = 0.2, .f0 = 330, .f1 = 300, .glide = 0.03, .attack = 0.001, .decay = 0.045, .amp = 0.5, .fmRatio = 2.3, .fmIndex = 2.0, .fmDecay = 0.02});
    Add(b, Noise{.dur = 0.08, .filter = Filter::BandPass, .fc0 = 950, .q = 1.5, .attack = 0.001, .decay = 0.025, .amp = 0.5, .seed = 39});
    static constexpr std::array<double, 3> At{0.06, 0.1, 0.13};
    static constexpr std::array<double, 3> F{480, 560, 430};
    // The rattle after the thud: three small knocks at levels 0.3, 0.24 and 0.18.
    for (size_t k = 0; k < 3; ++k)
        Add(b, Tone{.at = At[k], .dur = 0.1, .f0 = F[k], .attack = 0.001, .decay = 0.02, .amp = 0.3 - 0.06 * k, .fmRatio = 1.4, .fmIndex = 1.5, .fmDecay = 0.01});
    ApplyReverb(b, 0.12, 0.6);
    return b;
}

Buf ChestOpen() {
    Buf b = MakeBuf(1.45);
    Add(b, Noise{.dur = 0.03, .filter = Filter::BandPass, .fc0 = 3000, .q = 3.0, .decay = 0.006, .amp = 0.8, .seed = 18});
    Add(b, Tone{.dur = 0.05, .f0 = 1200, .attack = 0.0005, .decay = 0.01, .amp = 0.4});
    Add(b, Tone{.dur = 0.2, .f0 = 200, .f1 = 140, .glide = 0.05, .attack = 0.002, .decay = 0.05, .amp = 0.45});
    static constexpr std::array<int, 8> Run{72, 74, 76, 79, 81, 84, 86, 88};
    // The run starts at 0.1 s and its last note at 0.45 s, so the chord at 0.48 s follows straight
    // on. A longer run would need a later chord.
    for (size_t k = 0; k < Run.size(); ++k) Add(b, Bell{.at = 0.1 + 0.05 * k, .f = MidiToHz(Run[k]), .decay = 0.18, .amp = 0.28});
    for (int n : {72, 76, 79, 84})
        Add(b, Tone{.at = 0.48, .dur = 0.95, .f0 = MidiToHz(n), .attack = 0.06, .decay = 0.35, .amp = 0.16, .vibHz = 5, .vibDepth = 0.003});
    Add(b, Noise{.at = 0.1, .dur = 1.0, .filter = Filter::HighPass, .fc0 = 6000, .q = 0.7, .attack = 0.3, .decay = 0.25, .amp = 0.06, .seed = 19});
    ApplyReverb(b, 0.35, 1.0, 0.8f);
    return b;
}

Buf ChocolateExpand() {
    Buf b = MakeBuf(0.55);
    Add(b, Tone{.dur = 0.5, .f0 = 110, .f1 = 190, .glide = 0.32, .wave = Wave::Saw, .attack = 0.03, .hold = 0.1, .decay = 0.14, .amp = 0.55,
                .vibHz = 9, .vibDepth = 0.06, .lowPass = 1100, .lowPassQ = 2.0});
    // Uses the same 0.32 s glide as the saw above, so the narrow noise band and the growl rise
    // together; the closing blip comes in just before they arrive.
    Add(b, Noise{.dur = 0.5, .filter = Filter::BandPass, .fc0 = 350, .fc1 = 1300, .glide = 0.32, .q = 5.0, .attack = 0.05, .hold = 0.08, .decay = 0.12, .amp = 0.6, .seed = 20});
    Add(b, Tone{.at = 0.3, .dur = 0.15, .f0 = 260, .f1 = 520, .glide = 0.06, .attack = 0.003, .decay = 0.04, .amp = 0.3});
    return b;
}

Buf Honey() {
    Buf b = MakeBuf(0.4);
    Add(b, Noise{.dur = 0.3, .filter = Filter::LowPass, .fc0 = 2600, .fc1 = 280, .glide = 0.1, .q = 2.2, .attack = 0.002, .decay = 0.07, .amp = 0.8, .seed = 21});
    Add(b, Tone{.at = 0.035, .dur = 0.15, .f0 = 240, .f1 = 620, .glide = 0.07, .attack = 0.002, .decay = 0.05, .amp = 0.5});
    Add(b, Tone{.at = 0.12, .dur = 0.12, .f0 = 300, .f1 = 720, .glide = 0.06, .attack = 0.002, .decay = 0.04, .amp = 0.3});
    return b;
}

Buf Ice() {
    Buf b = MakeBuf(0.5);
    // Impulses at a rate of 0.03, about 1300 a second, make the cracking; the noises below add
    // body and the bells the glassy ring.
    Add(b, Noise{.dur = 0.2, .filter = Filter::HighPass, .fc0 = 2800, .q = 0.8, .attack = 0.0005, .decay = 0.05, .amp = 0.3, .crackle = 0.03, .seed = 22});
    Add(b, Noise{.dur = 0.06, .filter = Filter::BandPass, .fc0 = 2500, .q = 1.2, .attack = 0.0005, .decay = 0.02, .amp = 0.5, .seed = 37});
    Add(b, Noise{.dur = 0.3, .filter = Filter::HighPass, .fc0 = 6000, .q = 0.7, .attack = 0.001, .decay = 0.08, .amp = 0.45, .seed = 23});
    Add(b, Bell{.at = 0.0, .f = 3100, .decay = 0.12, .amp = 0.4});
    Add(b, Bell{.at = 0.03, .f = 4250, .decay = 0.1, .amp = 0.3});
    Add(b, Tone{.dur = 0.1, .f0 = 1300, .f1 = 900, .glide = 0.04, .attack = 0.0005, .decay = 0.02, .amp = 0.3});
    ApplyReverb(b, 0.15, 0.6);
    return b;
}

Buf Syrup() {
    Buf b = MakeBuf(0.4);
    // The fast vibrato of 24 Hz is heard as a bubbling roughness instead of a wavering pitch.
    Add(b, Tone{.dur = 0.3, .f0 = 480, .f1 = 1100, .glide = 0.12, .attack = 0.005, .decay = 0.09, .amp = 0.6, .vibHz = 24, .vibDepth = 0.05});
    Add(b, Noise{.dur = 0.25, .filter = Filter::BandPass, .fc0 = 700, .fc1 = 1600, .glide = 0.12, .q = 4.0, .attack = 0.01, .decay = 0.08, .amp = 0.35, .seed = 24});
    Add(b, Tone{.at = 0.15, .dur = 0.12, .f0 = 420, .f1 = 950, .glide = 0.05, .attack = 0.002, .decay = 0.04, .amp = 0.35});
    return b;
}

Buf Chocolate() {
    Buf b = MakeBuf(0.4);
    Add(b, Noise{.dur = 0.25, .filter = Filter::BandPass, .fc0 = 1600, .q = 0.8, .attack = 0.0005, .decay = 0.07, .amp = 0.4, .crackle = 0.08, .seed = 25});
    // A denser crackle in a lower band than the one above, at 0.2 against 0.08, so the crunch has
    // fine and coarse grains. The two seeds must differ for the layers to stay independent.
    Add(b, Noise{.dur = 0.2, .filter = Filter::BandPass, .fc0 = 900, .q = 1.5, .attack = 0.0005, .decay = 0.05, .amp = 0.5, .crackle = 0.2, .seed = 43});
    Add(b, Noise{.dur = 0.08, .filter = Filter::LowPass, .fc0 = 2200, .attack = 0.0005, .decay = 0.03, .amp = 0.5, .seed = 26});
    Add(b, Tone{.dur = 0.2, .f0 = 170, .f1 = 90, .glide = 0.05, .attack = 0.001, .decay = 0.05, .amp = 0.5});
    return b;
}

Buf Marshmallow() {
    Buf b = MakeBuf(0.35);
    // All three voices have attacks of 6 to 10 ms, which leaves out the click and keeps the hit
    // soft.
    Add(b, Noise{.dur = 0.3, .filter = Filter::LowPass, .fc0 = 1800, .fc1 = 450, .glide = 0.15, .q = 0.7, .attack = 0.01, .decay = 0.08, .amp = 0.7, .seed = 27});
    Add(b, Noise{.dur = 0.2, .filter = Filter::BandPass, .fc0 = 1000, .fc1 = 600, .glide = 0.1, .q = 0.9, .attack = 0.008, .decay = 0.05, .amp = 0.5, .seed = 41});
    Add(b, Tone{.dur = 0.3, .f0 = 380, .f1 = 240, .glide = 0.1, .wave = Wave::Triangle, .attack = 0.006, .decay = 0.07, .amp = 0.45});
    return b;
}

Buf Licorice() {
    Buf b = MakeBuf(0.38);
    Add(b, Noise{.dur = 0.02, .filter = Filter::HighPass, .fc0 = 3000, .decay = 0.004, .amp = 0.6, .seed = 28});
    // The saw wavers 9 % up and down 14 times a second while its pitch falls, which makes the
    // rubbery twang.
    Add(b, Tone{.dur = 0.35, .f0 = 300, .f1 = 220, .glide = 0.2, .wave = Wave::Saw, .attack = 0.002, .decay = 0.12, .amp = 0.55,
                .vibHz = 14, .vibDepth = 0.09, .lowPass = 1800, .lowPassQ = 2.0});
    Add(b, Tone{.dur = 0.15, .f0 = 600, .attack = 0.002, .decay = 0.04, .amp = 0.2});
    return b;
}

Buf Cupcake() {
    Buf b = MakeBuf(0.45);
    Add(b, Noise{.dur = 0.08, .filter = Filter::BandPass, .fc0 = 1200, .q = 1.0, .attack = 0.001, .decay = 0.025, .amp = 0.7, .seed = 29});
    Add(b, Tone{.dur = 0.2, .f0 = 300, .f1 = 650, .glide = 0.04, .attack = 0.001, .decay = 0.05, .amp = 0.6});
    static constexpr std::array<double, 4> F{2600, 3300, 2900, 4100};
    for (size_t k = 0; k < F.size(); ++k) Add(b, Bell{.at = 0.03 + 0.035 * k, .f = F[k], .decay = 0.05, .amp = 0.15});
    return b;
}

Buf Lock() {
    Buf b = MakeBuf(0.45);
    Add(b, Noise{.dur = 0.03, .filter = Filter::BandPass, .fc0 = 4000, .q = 5.0, .decay = 0.008, .amp = 0.3, .seed = 30});
    Add(b, Tone{.dur = 0.12, .f0 = 2100, .attack = 0.0005, .decay = 0.03, .amp = 0.35, .fmRatio = 1.41, .fmIndex = 2.0, .fmDecay = 0.02});
    // The three parts of the sound are spaced in time: the latch at 0, the clunk at 0.09 s and the
    // last click at 0.16 s.
    Add(b, Tone{.at = 0.09, .dur = 0.2, .f0 = 190, .f1 = 120, .glide = 0.04, .attack = 0.001, .decay = 0.05, .amp = 0.6});
    Add(b, Noise{.at = 0.09, .dur = 0.08, .filter = Filter::LowPass, .fc0 = 900, .decay = 0.025, .amp = 0.5, .seed = 31});
    Add(b, Tone{.at = 0.16, .dur = 0.1, .f0 = 2800, .attack = 0.0005, .decay = 0.02, .amp = 0.3, .fmRatio = 1.41, .fmIndex = 2.0, .fmDecay = 0.02});
    Add(b, Bell{.at = 0.16, .f = 1800, .decay = 0.08, .amp = 0.14, .metallic = true});
    return b;
}

Buf Collectable() {
    Buf b = MakeBuf(0.65);
    Add(b, Tone{.dur = 0.12, .f0 = 300, .f1 = 700, .glide = 0.03, .attack = 0.001, .decay = 0.03, .amp = 0.4});
    Add(b, Tone{.dur = 0.2, .f0 = MidiToHz(84), .attack = 0.002, .decay = 0.07, .amp = 0.4, .fmRatio = 2.0, .fmIndex = 0.8, .fmDecay = 0.04});
    // The second note is a fifth above the first and rings about twice as long; the bell starting
    // with it lies an octave higher still.
    Add(b, Tone{.at = 0.08, .dur = 0.5, .f0 = MidiToHz(91), .attack = 0.002, .decay = 0.15, .amp = 0.42, .fmRatio = 2.0, .fmIndex = 0.8, .fmDecay = 0.04});
    Add(b, Bell{.at = 0.08, .f = MidiToHz(103), .decay = 0.12, .amp = 0.14});
    ApplyReverb(b, 0.25, 0.8);
    return b;
}

Buf Key() {
    Buf b = MakeBuf(0.65);
    Rng rng(32);
    // Clinks are 40 ms apart with up to 20 ms of random delay, so they never overtake each other.
    // The sixth starts before 0.22 s, which leaves a short gap before the final one at 0.27 s.
    for (int k = 0; k < 6; ++k) Clink(b, 0.04 * k + rng.Range(0.0, 0.02), rng.Range(3000, 5000), 0.3, rng.Range(0.05, 0.1));
    Clink(b, 0.27, 3950, 0.4, 0.14);
    ApplyReverb(b, 0.2, 0.7);
    return b;
}

// A seamless loop of falling coins: every clink's tail wraps around to the start.
Buf Rain() {
    const double loop = 1.6;
    Buf b = MakeBuf(loop);
    Rng rng(33);
    static constexpr std::array<double, 5> Base{2093, 2349, 2637, 3136, 3520};
    for (int k = 0; k < 22; ++k) {
        Buf c = MakeBuf(0.6);
        Clink(c, 0.0, Base[static_cast<size_t>(rng.Int(5))] * rng.Range(0.98, 1.02), rng.Range(0.25, 0.5), rng.Range(0.06, 0.12));
        // The loop is cut into 22 equal slots of about 73 ms and each clink starts within the
        // first 70 % of its own slot. This keeps the shower even: no long gap and no heap of
        // clinks.
        const size_t at = Samples((k + rng.Range(0.0, 0.7)) * loop / 22.0);
        // Each clink is first rendered alone in its own 0.6 s buffer, since AddAt would drop
        // whatever runs past the end of the loop instead of carrying it to the start.
        for (size_t i = 0; i < c.size(); ++i) b[(at + i) % b.size()] += c[i];
    }
    // a soft, even shimmer bed
    Rng n(34);
    Svf f;
    for (auto& s : b) {
        f.Process(n.Bipolar(), 8000, 0.7);
        s += static_cast<float>(f.hp * 0.03);
    }
    return b;
}

Buf WheelTick() {
    Buf b = MakeBuf(0.06);
    Add(b, Noise{.dur = 0.03, .filter = Filter::BandPass, .fc0 = 3500, .q = 4.0, .decay = 0.005, .amp = 0.9, .seed = 35});
    Add(b, Tone{.dur = 0.04, .f0 = 2400, .attack = 0.0005, .decay = 0.008, .amp = 0.3});
    return b;
}

Buf ButtonPress() {
    Buf b = MakeBuf(0.15);
    Add(b, Tone{.dur = 0.12, .f0 = 650, .f1 = 1000, .glide = 0.025, .attack = 0.001, .decay = 0.03, .amp = 0.7});
    Add(b, Noise{.dur = 0.02, .filter = Filter::BandPass, .fc0 = 2000, .q = 1.0, .decay = 0.004, .amp = 0.4, .seed = 36});
    return b;
}

// The name becomes the file name under Sounds. With loops set, main leaves out the end fade and
// Normalise the DC filter, as both would be heard where the loop joins.
struct EffectDef {
    std::string name;
    std::function<Buf()> make;
    std::string about;
    bool loops = false;
};

std::vector<EffectDef> Effects() {
    std::vector<EffectDef> list = {
        {"CandyMatch", CandyMatch, "a matched candy pops: juicy rising bloop with a click"},
        {"LineVerticalHorizontal", LineVerticalHorizontal, "striped candy fires: zapping downward sweep, whoosh and thump"},
        {"CandyWrap", CandyWrap, "wrapped candy explodes: punchy boom with a jelly wobble"},
        {"ColorBomb", ColorBomb, "colour bomb: rising charge, deep blast and a shower of sparkles"},
        {"Swipe", Swipe, "a swap is made: soft rising whoosh"},
        {"Error", Error, "a swap is refused: gentle woody bonk"},
        {"CandyFalling", CandyFalling, "pieces land after a fall: soft little patter"},
        {"Suggestion", Suggestion, "a hint is shown: two soft twinkles"},
        {"BoosterAward", BoosterAward, "a booster or the end-of-level award creates special candies: quick magic arpeggio"},
        {"PopupOpen", PopupOpen, "a popup or booster mode opens: soft rising bubble"},
        {"PopupClose", PopupClose, "a popup or booster mode closes: soft falling bubble"},
        {"Countdown", Countdown, "last seconds of a timed level: clock tick"},
        {"ReachedGoal", ReachedGoal, "a goal is met: bright chime arpeggio"},
        {"StarProgressBar1", [] { return StarProgressBar(1); }, "first star reached: star ding (E)"},
        {"StarProgressBar2", [] { return StarProgressBar(2); }, "second star reached: higher star ding (G)"},
        {"StarProgressBar3", [] { return StarProgressBar(3); }, "third star reached: highest star ding (C)"},
        {"ComplimentText", ComplimentText, "Good / Super / Yummy appears: little brassy ta-da"},
        {"CoinsPopButton", CoinsPopButton, "coins spent on a booster: button pop and two coin clinks"},
        {"BuyPopButton", BuyPopButton, "lives bought: coin clinks and a happy two-note chime"},
        {"ChestLand", ChestLand, "the gift chest lands: wooden thud with a rattle"},
        {"ChestOpen", ChestOpen, "the gift chest opens: latch click, rising sparkle run, warm chord"},
        {"ChocolateExpand", ChocolateExpand, "chocolate spreads to a neighbour: gooey stretching growl"},
        {"Honey", Honey, "honey layer hit: sticky splat with bubbles"},
        {"Ice", Ice, "ice layer hit: crackle and glassy ping"},
        {"Syrup", Syrup, "syrup layer hit: wobbly liquid slurp"},
        {"Chocolate", Chocolate, "chocolate destroyed: crunchy break"},
        {"Marshmallow", Marshmallow, "marshmallow hit: soft puff"},
        {"Licorice", Licorice, "licorice destroyed: rubbery snap and twang"},
        {"Cupcake", Cupcake, "cupcake hit: papery pop with sprinkles"},
        {"Lock", Lock, "a lock opens: metallic click, clunk, click"},
        {"Collectable", Collectable, "a fruit reaches the bottom: bright two-note pickup"},
        {"Key", Key, "a key reaches the bottom: little key jingle"},
        {"Rain", Rain, "looping coin shower (rewards); played looped, stopped by name", true},
        {"WheelTick", WheelTick, "spin wheel passes a segment: plastic tick"},
        {"ButtonPress", ButtonPress, "a button is pressed: soft click-pop"},
    };
    // The eight notes go in right behind the first entry, in rising order. The lambda takes i by
    // value because it is called long after this loop has ended.
    for (int i = 0; i < 8; ++i)
        list.insert(list.begin() + 1 + i, EffectDef{"MatchStreak" + std::to_string(i), [i] { return MatchStreak(i); },
                                                    "match resolution pass " + std::to_string(i) + " of a move: mallet note, step " +
                                                        std::to_string(i + 1) + " of a rising C major scale"});
    return list;
}

// ----------------------------------------------------------------------------------------
// Music: note data, a small sequencer and the instruments
// ----------------------------------------------------------------------------------------

// Note names: C4 = MIDI 60; sharps with '#', flats with 'b'.
int ParseNote(const std::string& s) {
    static const std::map<char, int> Base{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    size_t i = 0;
    // An unknown letter makes at() throw, and a missing octave makes stoi throw, so a mistyped
    // note stops the program instead of playing a wrong pitch.
    int n = Base.at(s[i++]);
    if (i < s.size() && s[i] == '#') n += 1, ++i;
    else if (i < s.size() && s[i] == 'b') n -= 1, ++i;
    const int octave = std::stoi(s.substr(i));
    // F#5 gives 12 * 6 + 5 + 1 = 78, and Bb5 gives 12 * 6 + 11 - 1 = 82.
    return 12 * (octave + 1) + n;
}

struct SeqNote {
    int step, length, midi;
};

// Melody text: "E5:2 G5:2 C6:4 r:4 |" — note or rest 'r', length in sixteenths (default 2);
// '|' marks a bar line and is checked.
std::vector<SeqNote> ParseMelody(const std::string& text, const std::string& song) {
    std::vector<SeqNote> out;
    std::istringstream in(text);
    std::string tok;
    int step = 0, bar = 0;
    while (in >> tok) {
        if (tok == "|") {
            ++bar;
            // The sum of all lengths so far must be a whole number of bars. A note that is too
            // long or too short is thus reported at the end of its own bar and not as a tune that
            // drifts away from the chords.
            if (step != bar * 16) {
                std::cerr << song << ": bar " << bar << " ends at step " << step << ", expected " << bar * 16 << "\n";
                std::exit(2);
            }
            continue;
        }
        const auto colon = tok.find(':');
        const std::string name = tok.substr(0, colon);
        const int len = colon == std::string::npos ? 2 : std::stoi(tok.substr(colon + 1));
        // A rest only moves the position on; it leaves no entry in the list.
        if (name != "r") out.push_back({step, len, ParseNote(name)});
        step += len;
    }
    return out;
}

struct Chord {
    int root;                // pitch class 0..11
    std::vector<int> tones;  // intervals above the root
};

// Chord text: "C Am F G Dm7:2 G7:2" — symbol and length in beats (default 4).
std::vector<Chord> ParseChords(const std::string& text, int beatsTotal, const std::string& song) {
    // One entry per beat makes the later lookup a plain index: Dm7:2 fills two entries, and a
    // chord without a length fills a whole bar.
    std::vector<Chord> perBeat;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        if (tok == "|") continue;
        const auto colon = tok.find(':');
        std::string sym = tok.substr(0, colon);
        const int beats = colon == std::string::npos ? 4 : std::stoi(tok.substr(colon + 1));
        size_t i = 1;
        // Borrows ParseNote by adding an octave; the remainder by 12 removes it again. For Bb this
        // gives 11, and adding 11 more modulo 12 lowers it to 10.
        int root = ParseNote(std::string(1, sym[0]) + "4") % 12;
        if (sym.size() > 1 && sym[1] == '#') root = (root + 1) % 12, i = 2;
        else if (sym.size() > 1 && sym[1] == 'b') root = (root + 11) % 12, i = 2;
        const std::string q = sym.substr(i);
        Chord c{root, {0, 4, 7}};
        if (q == "m") c.tones = {0, 3, 7};
        else if (q == "7") c.tones = {0, 4, 7, 10};
        else if (q == "m7") c.tones = {0, 3, 7, 10};
        else if (q == "maj7") c.tones = {0, 4, 7, 11};
        else if (q == "sus4") c.tones = {0, 5, 7};
        else if (q == "add9") c.tones = {0, 4, 7, 14};
        else if (!q.empty()) {
            std::cerr << song << ": unknown chord " << sym << "\n";
            std::exit(2);
        }
        for (int k = 0; k < beats; ++k) perBeat.push_back(c);
    }
    // Too few or too many beats would shift every later chord against the melody, so the count
    // must match the length of the song exactly.
    if (static_cast<int>(perBeat.size()) != beatsTotal) {
        std::cerr << song << ": chords cover " << perBeat.size() << " beats, expected " << beatsTotal << "\n";
        std::exit(2);
    }
    return perBeat;
}

// Puts a pitch class into [low, low + 12).
int Fold(int pitch, int low) { return low + (((pitch - low) % 12) + 12) % 12; }

using Instrument = std::function<Buf(double hz, double seconds, double velocity)>;

// Holds one loop while it is written. The chords must be set before Bass, Comp or Arp run, part
// before each layer so that its energy is booked under the right name, and Mixdown comes last,
// when everything has been placed.
struct Song {
    std::string name;
    double bpm;
    int bars;
    double swing;  // delay of the off-beat eighths, as a fraction of a sixteenth
    std::vector<Chord> chords;
    // dry is the direct mix and send the share that goes to reverb and echo. The constructor sizes
    // them from LoopSeconds(), which reads bpm and bars; members are initialised in the order they
    // are declared, so these two must stay below them.
    Stereo dry, send;
    // Counts up with each drum hit over all Drum calls of the song, so no hit repeats the same
    // noise exactly. Changing the order of the drum layers therefore changes the output.
    uint32_t seed = 1;
    std::string part = "-";                   // the layer being written, for the balance report
    std::map<std::string, double> partEnergy;  // sum of squares placed by each layer

    Song(std::string n, double tempo, int barCount, double swingAmount)
        : name(std::move(n)), bpm(tempo), bars(barCount), swing(swingAmount), dry(Samples(LoopSeconds())), send(dry.size()) {}

    double StepSeconds() const { return 60.0 / bpm / 4.0; }
    double LoopSeconds() const { return bars * 16 * StepSeconds(); }
    // Steps are sixteenths, and only the third of each beat is moved. At 96 bpm a step lasts
    // 156.25 ms, so a swing of 0.33 delays those notes by about 52 ms. It must stay below 1, or
    // they would pass the step that follows.
    double TimeOf(int step) const { return step * StepSeconds() + (step % 4 == 2 ? swing * StepSeconds() : 0.0); }
    const Chord& ChordAt(int step) const { return chords[static_cast<size_t>(step / 4) % chords.size()]; }

    // Mixes a rendered note into the loop; everything past the loop end wraps to the start.
    void Place(const Buf& note, double at, double pan, double gain, double sendAmount) {
        // Constant-power panning: -1 is left, 0 the middle, 1 right. In the middle both sides get
        // about 0.71, and the squares always add up to 1, so a note is equally strong wherever it
        // sits. The energy summed below can leave out pan for this reason.
        const double a = (pan + 1.0) * 0.25 * Pi;
        const float gl = static_cast<float>(std::cos(a) * gain), gr = static_cast<float>(std::sin(a) * gain);
        const size_t n = dry.size();
        const size_t start = Samples(at) % n;
        for (float v : note) partEnergy[part] += static_cast<double>(v) * v * gain * gain;
        for (size_t i = 0; i < note.size(); ++i) {
            const size_t j = (start + i) % n;
            dry.l[j] += note[i] * gl;
            dry.r[j] += note[i] * gr;
            send.l[j] += note[i] * gl * static_cast<float>(sendAmount);
            send.r[j] += note[i] * gr * static_cast<float>(sendAmount);
        }
    }

    void Play(const Instrument& inst, int step, int length, int midi, double vel, double pan, double gain, double sendAmount, double gate = 0.92) {
        const double t0 = TimeOf(step);
        // Measured between the swung start and end times, so neighbouring notes still meet when
        // one of them is delayed. The gate shortens the note to leave a small gap; a gate above 1
        // makes it overlap the next.
        const double dur = (TimeOf(step + length) - t0) * gate;
        Place(inst(MidiToHz(midi), dur, vel), t0, pan, gain, sendAmount);
    }

    void Melody(const std::string& text, const Instrument& inst, int transpose, double pan, double gain, double sendAmount, double gate = 0.92) {
        for (const auto& n : ParseMelody(text, name)) Play(inst, n.step, n.length, n.midi + transpose, 0.9, pan, gain, sendAmount, gate);
    }

    // Bass line from chord degrees: '1' root, '3' third, '5' fifth, '7' seventh or octave, '8'
    // octave; '.' holds the previous note; '-' silences it. One 16-character pattern per bar.
    void Bass(const std::string& pattern, const Instrument& inst, int low, double pan, double gain, double sendAmount) {
        for (int bar = 0; bar < bars; ++bar) {
            for (int s = 0; s < 16; ++s) {
                const char c = pattern[static_cast<size_t>(s)];
                if (c == '.' || c == '-') continue;
                // Each dot lengthens the note by one step, up to the end of the bar, so a note
                // never runs into the next bar and its chord. In 1...5.1. the lengths are 4, 2 and
                // 2.
                int len = 1;
                while (s + len < 16 && pattern[static_cast<size_t>(s + len)] == '.') ++len;
                const int step = bar * 16 + s;
                const Chord& ch = ChordAt(step);
                // The root is folded into one octave from low, so the line jumps down instead of
                // climbing out of the bass range when the chord changes.
                const int root = Fold(ch.root, low);
                int midi = root;
                // The third follows the chord, 3 or 4 semitones, or 5 in a sus4 chord; the fifth
                // is always 7. The seventh needs a fourth chord tone and falls back to the octave
                // without one.
                if (c == '3') midi = root + ch.tones[1];
                else if (c == '5') midi = root + 7;
                else if (c == '7') midi = root + (ch.tones.size() > 3 ? ch.tones[3] : 12);
                else if (c == '8') midi = root + 12;
                Play(inst, step, len, midi, s % 4 == 0 ? 1.0 : 0.8, pan, gain, sendAmount, 0.85);
            }
        }
    }

    // Chords: 'c' a short stab, 'C' held until the next mark; close voicing from 'low' up.
    void Comp(const std::string& pattern, const Instrument& inst, int low, double pan, double gain, double sendAmount, double strum = 0.0) {
        for (int bar = 0; bar < bars; ++bar) {
            for (int s = 0; s < 16; ++s) {
                const char c = pattern[static_cast<size_t>(s)];
                if (c != 'c' && c != 'C') continue;
                int len = 1;
                while (s + len < 16 && pattern[static_cast<size_t>(s + len)] == '.') ++len;
                if (c == 'c') len = std::min(len, 2);
                const int step = bar * 16 + s;
                const Chord& ch = ChordAt(step);
                std::vector<int> notes;
                // Each tone is folded on its own, which gives inversions that lie close together:
                // C major from 55 becomes 55, 60, 64, or G, C, E. Successive chords thus move by
                // small steps.
                for (int t : ch.tones) notes.push_back(Fold(ch.root + t, low));
                std::sort(notes.begin(), notes.end());
                for (size_t k = 0; k < notes.size(); ++k) {
                    const double t0 = TimeOf(step) + strum * k;
                    const double dur = (TimeOf(step + len) - TimeOf(step)) * 0.9;
                    // Spreads the notes of the chord over the stereo field from a quarter to the
                    // left to a quarter to the right of pan, lowest first. A single note stays at
                    // pan.
                    const double spread = notes.size() > 1 ? (static_cast<double>(k) / (notes.size() - 1) - 0.5) * 0.5 : 0.0;
                    // Dividing by the square root of the number of notes keeps three-note and
                    // four-note chords at about the same power.
                    Place(inst(MidiToHz(notes[k]), dur, s % 4 == 0 ? 0.9 : 0.75), t0, pan + spread, gain / std::sqrt(notes.size()), sendAmount);
                }
            }
        }
    }

    // Arpeggio: every 'a' plays the next chord tone, up and down over two octaves from 'low'.
    void Arp(const std::string& pattern, const Instrument& inst, int low, double pan, double gain, double sendAmount) {
        // Runs on through bars and chord changes, so the figure does not start again with every
        // chord but goes on from the same place in the new one.
        int index = 0;
        for (int bar = 0; bar < bars; ++bar) {
            for (int s = 0; s < 16; ++s) {
                if (pattern[static_cast<size_t>(s)] != 'a') continue;
                const int step = bar * 16 + s;
                const Chord& ch = ChordAt(step);
                std::vector<int> up;
                // A ninth is brought down an octave by the remainder, so 14 counts as 2, and the
                // sort below puts it in its place between root and third.
                for (int oct = 0; oct < 2; ++oct)
                    for (int t : ch.tones) up.push_back(Fold(ch.root, low) + t % 12 + 12 * oct);
                std::sort(up.begin(), up.end());
                std::vector<int> cycle = up;
                // Comes back down without the top and bottom notes, which would otherwise sound
                // twice in a row. A triad gives 6 notes up and 4 down: F major from 65 runs 65 69
                // 72 77 81 84 81 77 72 69.
                for (size_t k = up.size() - 2; k >= 1; --k) cycle.push_back(up[k]);
                const int midi = cycle[static_cast<size_t>(index++) % cycle.size()];
                // The position sways slowly about pan, at most 0.35 to either side, so pan plus
                // that amount should stay within -1 to 1.
                const double p = pan + 0.35 * std::sin(step * 0.39);
                Play(inst, step, 1, midi, s % 4 == 0 ? 1.0 : 0.7, p, gain, sendAmount, 1.5);
            }
        }
    }

    // Drums: one 16-step pattern per bar, 'x' full and 'o' soft; 'fill' replaces the pattern on
    // the last bar of every eight.
    void Drum(const std::string& pattern, const std::string& fill, const std::function<Buf(double, uint32_t)>& voice, double pan, double gain, double sendAmount) {
        for (int bar = 0; bar < bars; ++bar) {
            // Bars count from 0, so the fill falls on the 8th, 16th and 24th bar. An empty fill
            // keeps the pattern throughout.
            const std::string& p = (!fill.empty() && bar % 8 == 7) ? fill : pattern;
            for (int s = 0; s < 16; ++s) {
                const char c = p[static_cast<size_t>(s)];
                if (c != 'x' && c != 'o') continue;
                const double vel = c == 'x' ? 1.0 : 0.5;
                Place(voice(vel, seed++), TimeOf(bar * 16 + s), pan, gain, sendAmount);
            }
        }
    }

    // Runs an effect with memory over the loop twice and keeps the second pass, so the state
    // at the loop point is the one the end of the loop leaves: the wrap is seamless.
    static Buf Looped(const Buf& in, const std::function<float(float)>& fx) {
        // The results of the first pass are thrown away; it only charges the effect's memory. This
        // works when the effect has faded to almost nothing within one loop, which holds for these
        // rooms and loops of 40 s and more.
        for (float s : in) fx(s);
        Buf out(in.size());
        for (size_t i = 0; i < in.size(); ++i) out[i] = fx(in[i]);
        return out;
    }

    // Prints each layer's level relative to the loudest layer, to balance the arrangement.
    void ReportBalance() const {
        double top = 0.0;
        for (const auto& [k, e] : partEnergy) top = std::max(top, e);
        std::printf("  %s balance:", name.c_str());
        // The loudest layer shows 0.0 and the others negative values. This counts the energy
        // placed, before reverb, echo and the final gain.
        for (const auto& [k, e] : partEnergy) std::printf(" %s %.1f", k.c_str(), 10.0 * std::log10(e / top));
        std::printf(" (dB)\n");
    }

    Stereo Mixdown(double reverbSize, double reverbWet, double echoSeconds, double echoFeedback, double echoWet) {
        ReportBalance();
        // The right room is 23 samples longer in each delay line, so the two tails differ and the
        // reverb sounds wide.
        Reverb rl(reverbSize, 0.8f, 0.4f, 0), rr(reverbSize, 0.8f, 0.4f, 23);
        Buf wl = Looped(send.l, [&](float x) { return rl.Process(x); });
        Buf wr = Looped(send.r, [&](float x) { return rr.Process(x); });
        Stereo out(dry.size());
        for (size_t i = 0; i < out.size(); ++i) {
            out.l[i] = dry.l[i] + static_cast<float>(reverbWet) * wl[i];
            out.r[i] = dry.r[i] + static_cast<float>(reverbWet) * wr[i];
        }
        // A wet level of 0 leaves out the echo altogether. Songs without echo also pass 0 seconds,
        // which would give an empty delay line and a remainder by zero below.
        if (echoWet > 0.0) {
            // ping-pong echo fed from the send bus
            const size_t d = Samples(echoSeconds);
            Buf el(d, 0.0f), er(d, 0.0f);
            size_t idx = 0;
            auto run = [&](size_t i, bool keep) {
                const float yl = el[idx], yr = er[idx];
                // Left and right are crossed twice: the right send enters the left line, and each
                // line feeds the other. An echo therefore changes sides with every repeat and
                // falls to 0.35 of its level when that is the feedback.
                el[idx] = send.r[i] * 0.7f + yr * static_cast<float>(echoFeedback);
                er[idx] = send.l[i] * 0.7f + yl * static_cast<float>(echoFeedback);
                idx = (idx + 1) % d;
                if (keep) {
                    out.l[i] += static_cast<float>(echoWet) * yl;
                    out.r[i] += static_cast<float>(echoWet) * yr;
                }
            };
            // The same idea as Looped, written out because both sides depend on each other. idx is
            // not reset between the passes, so the second one goes on from the state the first one
            // left.
            for (size_t i = 0; i < out.size(); ++i) run(i, false);
            for (size_t i = 0; i < out.size(); ++i) run(i, true);
        }
        return out;
    }
};

// --- instruments ---

Buf MalletNote(double hz, double seconds, double vel) {
    // The extra 0.6 s lets the note ring on after its written length, and the minimum of 0.1 s
    // keeps very short notes from sounding choked. Place wraps whatever passes the end of the
    // loop.
    Buf b = MakeBuf(std::max(seconds, 0.1) + 0.6);
    Add(b, Tone{.dur = static_cast<double>(b.size()) / SampleRate, .f0 = hz, .attack = 0.0015, .decay = 0.3, .amp = vel,
                .fmRatio = 1.0, .fmIndex = 1.0, .fmDecay = 0.04});
    Add(b, Tone{.dur = 0.12, .f0 = hz * 4.0, .attack = 0.0008, .decay = 0.025, .amp = vel * 0.16});
    // a touch of held tone so longer notes sing a little
    Add(b, Tone{.dur = seconds + 0.05, .f0 = hz, .wave = Wave::Triangle, .attack = 0.02, .hold = seconds * 0.6, .decay = 0.2, .amp = vel * 0.18,
                .vibHz = 5.0, .vibDepth = 0.004});
    return b;
}

Buf FluteNote(double hz, double seconds, double vel) {
    Buf b = MakeBuf(seconds + 0.15);
    const size_t n = b.size();
    // The seed comes from the pitch, so the same note always has the same breath noise and two
    // neighbouring notes differ.
    Rng rng(static_cast<uint32_t>(hz * 10));
    Svf breath;
    double ph = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The vibrato comes in late: none up to 0.18 s, full from 0.43 s on. Short notes therefore
        // stay straight.
        const double vib = 1.0 + 0.005 * std::sin(TwoPi * 5.2 * t) * std::clamp((t - 0.18) / 0.25, 0.0, 1.0);
        ph += hz * vib / SampleRate;
        ph -= std::floor(ph);
        double env = std::min(1.0, t / 0.045);
        // The release takes 0.12 s and the buffer has 0.15 s after the note, so the sound has
        // reached zero before the buffer ends.
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / 0.12);
        env *= 0.85 + 0.15 * std::exp(-t / 0.08);
        const double tone = std::sin(TwoPi * ph) + 0.22 * std::sin(2.0 * TwoPi * ph) + 0.07 * std::sin(3.0 * TwoPi * ph);
        // The breath is noise in a band around the octave of the note, strongest in the first 50
        // ms, so it is heard mostly as a puff at the start.
        breath.Process(rng.Bipolar(), hz * 2.0, 2.0);
        const double air = breath.bp * (0.05 + 0.25 * std::exp(-t / 0.05));
        b[i] = static_cast<float>((tone + air) * env * vel * 0.7);
    }
    return b;
}

Buf PluckNote(double hz, double seconds, double vel) {
    // A louder note is also plucked brighter: a velocity of 0.9 gives a brightness of 0.62.
    Buf b = Pluck(hz, seconds + 0.25, 0.35 + 0.3 * vel, 0.996, static_cast<uint32_t>(hz * 7.0));
    // damp at the end of the note like a palm resting on the strings
    const size_t end = Samples(seconds);
    // Leaves the note itself alone and lets the 0.25 s behind it die with a 40 ms decay; the short
    // fade below takes away what is left.
    for (size_t i = end; i < b.size(); ++i) b[i] *= static_cast<float>(std::exp(-(static_cast<double>(i - end) / SampleRate) / 0.04));
    for (auto& s : b) s *= static_cast<float>(vel);
    FadeOutEnd(b, 0.01);
    return b;
}

Buf RoundBass(double hz, double seconds, double vel) {
    Buf b = MakeBuf(seconds + 0.05);
    const double d = static_cast<double>(b.size()) / SampleRate;
    Add(b, Tone{.dur = d, .f0 = hz, .attack = 0.004, .hold = 0.02, .decay = 0.45, .amp = vel});
    Add(b, Tone{.dur = d, .f0 = hz, .wave = Wave::Triangle, .attack = 0.003, .decay = 0.12, .amp = vel * 0.35});
    // Lies almost wholly in the 50 ms added after the note, so the written length keeps its level.
    FadeOutEnd(b, 0.04);
    return b;
}

Buf SynthBass(double hz, double seconds, double vel) {
    Buf b = MakeBuf(seconds + 0.04);
    Osc o1, o2;
    Svf f;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The pulse runs an octave below the saw and gives the weight.
        const double x = 0.6 * o1.Next(Wave::Saw, hz) + 0.4 * o2.Next(Wave::Pulse, hz * 0.5, 0.5);
        // The low pass opens at the start of each note and closes within a tenth of a second or
        // so: at full velocity from 1620 Hz down towards 220 Hz. Softer notes open less.
        f.Process(x, 220.0 + 1400.0 * std::exp(-t / 0.07) * vel, 1.3);
        b[i] = static_cast<float>(f.lp * vel * Envelope(t, 0.003, 0.03, 0.35));
    }
    FadeOutEnd(b, 0.035);
    return b;
}

Buf PulseLead(double hz, double seconds, double vel) {
    Buf b = MakeBuf(seconds + 0.08);
    Osc o1, o2;
    Svf f;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double vib = 1.0 + 0.006 * std::sin(TwoPi * 5.5 * t) * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        // The saw is tuned 0.4 % higher than the pulse, so the two beat slowly against each other
        // and the tone does not sound flat and still.
        const double x = 0.6 * o1.Next(Wave::Pulse, hz * vib, 0.3) + 0.4 * o2.Next(Wave::Saw, hz * vib * 1.004);
        f.Process(x, 1800.0 + 2600.0 * std::exp(-t / 0.09), 0.9);
        // Six tenths of the level decay and four tenths stay, so a long note keeps sounding until
        // its release, which takes 70 ms of the 80 ms added to the buffer.
        double env = Envelope(t, 0.006, 0.0, 0.5) * 0.6 + 0.4 * std::min(1.0, t / 0.006);
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / 0.07);
        b[i] = static_cast<float>(f.lp * env * vel);
    }
    return b;
}

Buf BellNote(double hz, double seconds, double vel) {
    (void)seconds;
    Buf b = MakeBuf(0.5);
    // The length is always half a second whatever the note asks for, so the bells of an arpeggio
    // ring into each other.
    Add(b, Tone{.dur = 0.5, .f0 = hz, .attack = 0.001, .decay = 0.14, .amp = vel, .fmRatio = 3.0, .fmIndex = 0.9, .fmDecay = 0.05});
    return b;
}

Buf PadNote(double hz, double seconds, double vel) {
    Buf b = MakeBuf(seconds + 0.45);
    Osc o[3];
    static constexpr std::array<double, 3> Detune{1.0, 1.0045, 0.9962};
    Svf f;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double x = 0.0;
        // The three saws lie about 8 cents above, at, and 7 cents below the note; dividing their
        // sum by 3 keeps it within the range of one.
        for (size_t k = 0; k < 3; ++k) x += o[k].Next(Wave::Saw, hz * Detune[k]);
        f.Process(x / 3.0, 1100.0, 0.7);
        double env = std::min(1.0, t / 0.25);
        // The release of 0.4 s is longer than the gap that Comp leaves. In a bar of 1.875 s the
        // note ends at 1.69 s and fades until 2.09 s, under the slow start of the next chord.
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / 0.4);
        b[i] = static_cast<float>(f.lp * env * vel);
    }
    return b;
}

// The seed is taken only to match the other drum voices and is not used, so hits of the same
// velocity are identical.
Buf Kick(double vel, uint32_t) {
    Buf b = MakeBuf(0.3);
    Add(b, Tone{.dur = 0.3, .f0 = 150, .f1 = 46, .glide = 0.07, .attack = 0.001, .hold = 0.01, .decay = 0.12, .amp = vel});
    Add(b, Noise{.dur = 0.01, .filter = Filter::LowPass, .fc0 = 3000, .decay = 0.002, .amp = vel * 0.3, .seed = 40});
    return b;
}

Buf Snare(double vel, uint32_t seed) {
    Buf b = MakeBuf(0.25);
    Add(b, Noise{.dur = 0.25, .filter = Filter::BandPass, .fc0 = 2200, .q = 0.6, .attack = 0.001, .decay = 0.07, .amp = vel * 0.8, .seed = seed});
    Add(b, Tone{.dur = 0.12, .f0 = 240, .f1 = 180, .glide = 0.03, .attack = 0.001, .decay = 0.035, .amp = vel * 0.5});
    return b;
}

Buf Brush(double vel, uint32_t seed) {
    Buf b = MakeBuf(0.2);
    Add(b, Noise{.dur = 0.2, .filter = Filter::BandPass, .fc0 = 3200, .q = 0.7, .attack = 0.006, .decay = 0.06, .amp = vel * 0.7, .seed = seed});
    return b;
}

Buf Hat(double vel, uint32_t seed) {
    Buf b = MakeBuf(0.08);
    Add(b, Noise{.dur = 0.08, .filter = Filter::HighPass, .fc0 = 7500, .q = 0.7, .attack = 0.0005, .decay = 0.018, .amp = vel * 0.6, .seed = seed});
    return b;
}

Buf OpenHat(double vel, uint32_t seed) {
    Buf b = MakeBuf(0.3);
    Add(b, Noise{.dur = 0.3, .filter = Filter::HighPass, .fc0 = 7000, .q = 0.7, .attack = 0.001, .decay = 0.09, .amp = vel * 0.45, .seed = seed});
    return b;
}

Buf Shaker(double vel, uint32_t seed) {
    Buf b = MakeBuf(0.1);
    Add(b, Noise{.dur = 0.1, .filter = Filter::BandPass, .fc0 = 6000, .q = 1.0, .attack = 0.012, .decay = 0.03, .amp = vel * 0.6, .seed = seed});
    return b;
}

Buf Clap(double vel, uint32_t seed) {
    Buf b = MakeBuf(0.25);
    // Three bursts 9 ms apart sound like several hands; only the last has a long decay and gives
    // the tail.
    for (int k = 0; k < 3; ++k)
        Add(b, Noise{.at = 0.009 * k, .dur = 0.2, .filter = Filter::BandPass, .fc0 = 1500, .q = 1.2, .attack = 0.0008, .decay = k == 2 ? 0.06 : 0.008, .amp = vel * 0.8, .seed = seed + k});
    return b;
}

// --- the three loops ---

// Home: bouncy and bright, C major, 116 bpm, 20 bars.
Stereo HomeMusic() {
    Song s("Home", 116, 20, 0.0);
    s.chords = ParseChords(
        "C Am F G C Am Dm7:2 G7:2 C "
        "F G Em Am F G Em Dm7:2 G7:2 "
        "F G C:2 Am:2 Dm7:2 G7:2",
        20 * 4, s.name);
    const std::string melody =
        "E5:2 G5:2 C6:4 B5:2 G5:2 E5:4 | A5:2 G5:2 E5:2 C5:2 E5:6 r:2 | F5:2 A5:2 C6:4 A5:2 F5:2 A5:4 | G5:3 F5:1 E5:2 D5:2 B4:4 r:4 | "
        "E5:2 G5:2 C6:4 D6:2 C6:2 G5:4 | A5:2 C6:2 E6:4 D6:2 C6:2 A5:4 | F5:2 A5:2 D6:4 B5:2 G5:2 F5:2 D5:2 | C5:4 E5:2 G5:2 C6:6 r:2 | "
        "A5:4 G5:2 A5:2 C6:4 A5:4 | B5:4 A5:2 B5:2 D6:4 B5:4 | G5:2 E5:2 G5:2 B5:2 E6:4 D6:4 | C6:2 B5:2 A5:2 E5:2 A5:8 | "
        "F5:2 G5:2 A5:2 C6:2 F6:4 E6:2 D6:2 | D6:2 C6:2 B5:2 G5:2 D6:6 r:2 | E6:3 D6:1 C6:2 B5:2 G5:4 E5:4 | D5:2 F5:2 A5:2 C6:2 B5:4 G5:4 | "
        "C6:2 A5:2 F5:2 A5:2 C6:2 D6:2 C6:4 | B5:2 G5:2 D5:2 G5:2 B5:2 C6:2 D6:4 | E6:4 D6:2 C6:2 A5:4 G5:4 | F5:2 E5:2 D5:2 C5:2 D5:2 E5:2 G5:4 |";
    s.part = "lead";
    // The tune is written an octave higher than the mallet plays it. Doubled at its written pitch,
    // the bell below sounds above the lead.
    s.Melody(melody, MalletNote, -12, 0.1, 0.5, 0.35);
    s.part = "sparkle";
    s.Melody(melody, BellNote, 0, -0.3, 0.14, 0.5);  // a faint octave-up sparkle doubling the tune
    s.part = "bass";
    s.Bass("1...5.1.8...5.3.", RoundBass, 36, 0.0, 0.44, 0.05);
    s.part = "chords";
    // The stabs fall between the beats, where the bass and kick mostly leave room. Each mark has
    // three dots behind it, but a small c is cut to two steps. The strum of 6 ms spreads a triad
    // over 12 ms.
    s.Comp("..c...c...c...c.", PluckNote, 55, 0.0, 1.0, 0.25, 0.006);
    s.part = "kick";
    s.Drum("x.......x.x.....", "x.......x.x.x.x.", Kick, 0.0, 0.62, 0.0);
    s.part = "snare";
    s.Drum("....x.......x...", "....x.......xoxx", Snare, 0.05, 1.0, 0.15);
    s.part = "shaker";
    s.Drum("xoxoxoxoxoxoxoxo", "", Shaker, 0.3, 0.45, 0.05);
    return s.Mixdown(0.9, 0.35, 0.0, 0.0, 0.0);
}

// Map: an easy-going stroll, G major, 96 bpm with a light swing, 16 bars.
Stereo MapMusic() {
    // Sixteen bars at 96 bpm last exactly 40 s. The swing moves steps 2, 6, 10 and 14 of a bar,
    // which are just the steps the arpeggio plays on.
    Song s("Map", 96, 16, 0.33);
    s.chords = ParseChords(
        "G Em C D G Bm C D "
        "Em C G D C D Bm:2 Em:2 Am7:2 D7:2",
        16 * 4, s.name);
    const std::string melody =
        "B4:4 D5:4 G5:6 F#5:2 | E5:4 G5:4 B4:8 | C5:4 E5:4 G5:4 E5:4 | F#5:6 E5:2 D5:8 | "
        "B4:4 D5:4 G5:4 A5:4 | B5:6 A5:2 F#5:8 | E5:4 G5:4 C6:4 B5:2 A5:2 | A5:12 r:4 | "
        "G5:4 B5:4 E6:6 D6:2 | C6:4 B5:2 A5:2 G5:8 | B5:4 A5:2 G5:2 D5:4 G5:4 | A5:6 F#5:2 D5:8 | "
        "E5:2 G5:2 C6:4 B5:2 A5:2 G5:4 | F#5:2 A5:2 D6:4 C6:2 A5:2 F#5:4 | D5:4 F#5:4 G5:4 B5:4 | A5:4 C6:2 A5:2 F#5:4 D5:4 |";
    s.part = "lead";
    s.Melody(melody, FluteNote, 0, -0.15, 0.5, 0.45, 0.97);
    s.part = "bass";
    s.Bass("1.......5...3...", RoundBass, 38, 0.0, 0.48, 0.05);
    s.part = "chords";
    s.Comp("c..c..c...c.c...", PluckNote, 55, 0.15, 0.69, 0.3, 0.012);
    s.part = "arp";
    s.Arp("..a...a...a...a.", BellNote, 67, 0.4, 0.15, 0.5);
    s.part = "kick";
    s.Drum("x.......x.....o.", "x.......x...o.o.", Kick, 0.0, 0.55, 0.0);
    s.part = "snare";
    s.Drum("....x.......x...", "....x.......x.xo", Brush, -0.1, 1.07, 0.2);
    s.part = "shaker";
    s.Drum("x.oxx.oxx.oxx.ox", "", Shaker, 0.35, 0.33, 0.05);
    return s.Mixdown(1.0, 0.4, 0.0, 0.0, 0.0);
}

// Game: lively but light enough to think over, F major, 128 bpm, 24 bars.
Stereo GameMusic() {
    Song s("Game", 128, 24, 0.0);
    s.chords = ParseChords(
        "F C Dm Bb F C Bb C "
        "Dm Bb F C Dm Bb Gm C "
        "Bb C Am Dm Bb C F C",
        24 * 4, s.name);
    const std::string melody =
        "C5:2 F5:2 A5:2 C6:4 A5:2 G5:2 F5:2 | E5:2 G5:2 C6:4 G5:2 E5:2 G5:4 | F5:2 A5:2 D6:4 C6:2 A5:2 F5:4 | D5:2 F5:2 Bb5:6 A5:2 G5:4 | "
        "C6:2 C6:2 A5:2 C6:2 F6:4 E6:2 D6:2 | C6:2 G5:2 E5:2 G5:2 C6:4 E6:4 | D6:2 C6:2 Bb5:2 A5:2 G5:2 F5:2 D5:4 | E5:4 G5:4 C6:4 r:4 | "
        "D5:3 F5:3 A5:2 r:4 G5:2 A5:2 | Bb5:6 A5:2 F5:4 r:4 | A5:3 C6:3 A5:2 r:4 G5:2 F5:2 | G5:6 E5:2 C5:4 r:4 | "
        "D5:3 F5:3 A5:2 r:4 C6:2 D6:2 | F6:6 D6:2 Bb5:4 r:4 | G5:2 Bb5:2 D6:2 G6:2 F6:2 D6:2 Bb5:4 | C6:2 Bb5:2 G5:2 E5:2 C5:4 G5:4 | "
        "F5:2 Bb5:2 D6:4 C6:2 Bb5:2 F5:4 | G5:2 C6:2 E6:4 D6:2 C6:2 G5:4 | A5:2 C6:2 E6:2 A6:2 G6:2 E6:2 C6:4 | D6:4 F6:4 E6:2 D6:2 A5:4 | "
        "Bb5:2 D6:2 F6:4 E6:2 D6:2 Bb5:4 | C6:2 E6:2 G6:4 F6:2 E6:2 C6:4 | A6:4 G6:2 F6:2 C6:4 A5:4 | G5:2 A5:2 Bb5:2 G5:2 E5:4 G5:4 |";
    s.part = "lead";
    s.Melody(melody, PulseLead, -12, 0.05, 0.28, 0.4, 0.85);
    s.part = "arp";
    // Every chord of this song is a triad, so the figure has 10 notes against 16 steps in a bar;
    // each bar starts 6 places further on and the pattern does not repeat from bar to bar.
    s.Arp("aaaaaaaaaaaaaaaa", BellNote, 65, 0.0, 0.043, 0.3);
    s.part = "bass";
    s.Bass("1.8.1.8.1.8.5.8.", SynthBass, 36, 0.0, 0.30, 0.0);
    s.part = "chords";
    // One chord is held over the whole bar. Comp takes the chord at the mark's own step, so a
    // change in mid-bar would not be heard here; this song has none.
    s.Comp("C...............", PadNote, 57, 0.0, 0.16, 0.5);
    s.part = "kick";
    s.Drum("x...x...x...x...", "x...x...x...x.x.", Kick, 0.0, 0.30, 0.0);
    s.part = "snare";
    s.Drum("....x.......x...", "....x.......xxxx", Clap, 0.0, 0.66, 0.2);
    s.part = "openhat";
    s.Drum("..x...x...x...x.", "", OpenHat, -0.25, 0.13, 0.05);
    s.part = "hat";
    s.Drum("x.xxx.xxx.xxx.xx", "", Hat, 0.25, 0.135, 0.0);
    // Three quarters of a beat, about 0.352 s, is three sixteenths, so the echoes fall on the grid
    // between the notes. The 128 must follow the tempo given to the song.
    return s.Mixdown(0.8, 0.3, 60.0 / 128.0 * 0.75, 0.35, 0.22);
}

struct MusicDef {
    std::string name;
    std::function<Stereo()> make;
    std::string about;
};

std::vector<MusicDef> Music() {
    return {
        {"Home", HomeMusic, "title screen: bouncy mallet tune over plucked chords, C major, 116 bpm, 20 bars"},
        {"Map", MapMusic, "level map: easy-going swung stroll with a breathy flute, G major, 96 bpm, 16 bars"},
        {"Game", GameMusic, "in a level: lively pulse lead, bell arpeggio and pad, F major, 128 bpm, 24 bars"},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sound-synth OUTDIR | --list\n";
        return 1;
    }
    const std::string arg = argv[1];
    if (arg == "--list") {
        // Reads only names and descriptions, so nothing is rendered for the list.
        for (const auto& e : Effects()) std::cout << "Sounds/" << e.name << "\t" << e.about << "\n";
        for (const auto& m : Music()) std::cout << "Music/" << m.name << "\t" << m.about << "\n";
        return 0;
    }
    const std::filesystem::path out = arg;
    std::filesystem::create_directories(out / "Sounds");
    std::filesystem::create_directories(out / "Music");
    std::printf("%-24s %7s %9s %9s %9s %8s\n", "clip", "seconds", "activeRMS", "RMS", "peak", "gain");
    for (const auto& e : Effects()) {
        Buf b = e.make();
        // The fade comes before the levels are measured, so the table and the gain describe the
        // clip as it is written.
        if (!e.loops) FadeOutEnd(b, 0.01);
        const Level lv = Normalise(b, EffectTargetDb, EffectCeilingDb, true, e.loops);
        WriteWav(out / "Sounds" / (e.name + ".wav"), {&b});
        std::printf("%-24s %7.3f %9.1f %9.1f %9.1f %8.1f\n", e.name.c_str(), static_cast<double>(b.size()) / SampleRate, lv.activeRmsDb, lv.rmsDb, lv.peakDb, lv.gainDb);
    }
    for (const auto& m : Music()) {
        Stereo st = m.make();
        // one gain for both channels, measured on the louder one
        Buf both = st.l;
        // Both channels are joined end to end, so the RMS covers all samples and the peak is the
        // higher of the two. One gain from these keeps the balance between left and right; a gain
        // for each would shift the picture.
        both.insert(both.end(), st.r.begin(), st.r.end());
        const double rms = Rms(both), peak = Peak(both);
        const double ceiling = FromDb(MusicCeilingDb);
        // The same rule as in Normalise, with plain RMS in place of the active one, and no DC
        // filter, which would break the wrap of the loop.
        const double gain = std::min(FromDb(MusicTargetDb) / std::max(rms, 1e-9), ceiling * 1.6 / std::max(peak, 1e-9));
        for (auto* c : {&st.l, &st.r})
            for (auto& s : *c) s = SoftLimit(static_cast<float>(s * gain), static_cast<float>(ceiling));
        // Built again from the limited samples, so that the printed levels are those of the file
        // and not of the mix before the gain.
        both = st.l;
        both.insert(both.end(), st.r.begin(), st.r.end());
        WriteWav(out / "Music" / (m.name + ".wav"), {&st.l, &st.r});
        std::printf("%-24s %7.3f %9s %9.1f %9.1f %8.1f\n", ("Music/" + m.name).c_str(), static_cast<double>(st.size()) / SampleRate, "-", Db(Rms(both)), Db(Peak(both)), Db(gain));
    }
    return 0;
}
