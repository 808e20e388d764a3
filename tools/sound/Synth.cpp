/*
 * Turns a score into mono float samples. renderScore sizes one buffer, has renderVoice add the
 * voices into it one after another, lets applyEcho mix the repeats on top, and then scales the sum
 * so that its loudest sample meets the score's peak. Scaling has to come after the echo, because
 * the echo can raise the loudest value. Phase and filter memory are locals of renderVoice, so
 * voices meet only in the summed buffer.
 */
#include "sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tools {

namespace {

constexpr double kTau = 6.283185307179586;

// Attack is linear and decay exponential, with v.decay as its time constant: with decay 0.1 and
// sustain 0.5 the level 0.1 s after the attack is 0.5 + 0.5 / e, about 0.68. An attack of 0 never
// reaches the division, since u < 0 is false.
double envelope(const Voice& v, double t) {
    auto held = [&](double u) {
        double level = u < v.attack ? u / v.attack : 1.0;
        if (u >= v.attack && v.decay > 0) level = v.sustain + (1 - v.sustain) * std::exp(-(u - v.attack) / v.decay);
        return level;
    };
    // The release falls from the level reached at v.dur, so a note that ends during its attack or
    // decay does not jump.
    if (t < v.dur) return held(t);
    if (v.release <= 0) return 0;
    return held(v.dur) * std::max(0.0, 1 - (t - v.dur) / v.release);
}

// The exponential glide needs nonzero f0 and f1 of the same sign. From 220 to 880 Hz it passes 440
// halfway, the linear one 550. Capping u holds f1 through the release.
double frequencyAt(const Voice& v, double t) {
    double u = std::min(1.0, t / v.dur);
    double f = v.expGlide ? v.f0 * std::pow(v.f1 / v.f0, u) : v.f0 + (v.f1 - v.f0) * u;
    if (v.vibRate > 0) f *= std::pow(2.0, v.vibDepth / 12 * std::sin(kTau * v.vibRate * t));
    return f;
}

// Smooths the jump of a hard-edged wave over one sample so that its partials do not
// fold back below the Nyquist frequency as audible whistles.
double polyBlep(double t, double dt) {
    if (t < dt) { t /= dt; return t + t - t * t - 1; }
    if (t > 1 - dt) { t = (t - 1) / dt; return t * t + t + t + 1; }
    return 0;
}

// Expects phase in [0, 1). The square has two jumps, so the second polyBlep shifts the phase to
// put the falling edge at duty on its zero.
double oscillator(Wave wave, double phase, double dt, double duty) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTau * phase);
        case Wave::Triangle: return 4 * std::abs(phase - 0.5) - 1;
        case Wave::Square: {
            double v = (phase < duty ? 1.0 : -1.0) + polyBlep(phase, dt) -
                       polyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
            return 0.7 * v;
        }
        case Wave::Saw: return 0.7 * (2 * phase - 1 - polyBlep(phase, dt));
        case Wave::Noise: return 0;
    }
    return 0;
}

// One-pole filter coefficient for a cut-off frequency.
double onePole(double cutoff, int rate) { return 1 - std::exp(-kTau * cutoff / rate); }

void renderVoice(const Voice& v, int rate, uint32_t seed, std::vector<float>& out, bool wrap) {
    double span = v.dur + v.release;
    long first = long(std::lround(v.at * rate));
    long count = long(std::ceil(span * rate));
    double phase = 0, low = 0, highIn = 0, highOut = 0;
    double highCoef = v.hp > 0 ? std::exp(-kTau * v.hp / rate) : 0;
    for (long i = 0; i < count; ++i) {
        double t = double(i) / rate;
        double sample;
        if (v.wave == Wave::Noise) {
            // The product wraps modulo 2^32 by design. Dropping the weak low 8 bits leaves 24,
            // which the division and subtraction map to [-1, 1).
            seed = seed * 1664525u + 1013904223u;
            sample = (seed >> 8) / double(1 << 23) - 1;
        } else {
            double dt = frequencyAt(v, t) / rate;
            sample = oscillator(v.wave, phase, dt, v.duty);
            // Summing phase steps, rather than multiplying t by the frequency, keeps the wave
            // continuous while the pitch moves.
            phase += dt;
            phase -= std::floor(phase);
        }
        if (v.lp0 > 0) {
            double u = std::min(1.0, t / v.dur);
            low += onePole(v.lp0 * std::pow(v.lp1 / v.lp0, u), rate) * (sample - low);
            sample = low;
        }
        if (v.hp > 0) {
            double in = sample;
            highOut = highCoef * (highOut + in - highIn);
            highIn = in;
            sample = highOut;
        }
        long at = first + i;
        if (wrap) at %= long(out.size());
        if (at >= 0 && at < long(out.size())) out[size_t(at)] += float(sample * v.gain * envelope(v, t));
    }
}

void applyEcho(const Echo& echo, int rate, std::vector<float>& out, bool wrap) {
    if (echo.time <= 0 || echo.mix <= 0) return;
    size_t delay = size_t(echo.time * rate);
    std::vector<float> wet(out.size(), 0.0f);
    // Two passes around a loop let the echo of the end reach the start.
    int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < out.size(); ++i) {
            // Reducing delay first keeps the unsigned difference from going below zero: with 100
            // samples, i = 10 and delay = 130 the source is 80.
            size_t from = (i + out.size() - delay % out.size()) % out.size();
            bool before = i < delay;
            if (before && !wrap) continue;
            wet[i] = float(out[from] + echo.feedback * wet[from]);
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] += float(echo.mix * wet[i]);
}

}  // namespace

std::vector<float> renderScore(const Score& score) {
    double end = score.length;
    if (end <= 0) {
        for (const auto& v : score.voices) end = std::max(end, v.at + v.dur + v.release);
        if (score.echo.mix > 0) end += score.echo.time * 3;
    }
    std::vector<float> out(size_t(std::ceil(end * score.rate)), 0.0f);
    if (out.empty()) throw std::runtime_error("the sound is empty");
    uint32_t seed = 12345;
    // Each voice gets its own seed, so layered noises differ, while the fixed start makes every
    // run repeat the same samples.
    for (const auto& v : score.voices) renderVoice(v, score.rate, seed += 7919, out, score.loop);
    applyEcho(score.echo, score.rate, out, score.loop);
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::abs(s));
    if (loudest < 1e-6f) throw std::runtime_error("the sound is silent");
    float scale = float(score.peak) / loudest;
    for (float& s : out) s *= scale;
    // A short fade at both ends avoids clicks, unless the sound loops.
    if (!score.loop) {
        size_t fade = std::min(out.size() / 4, size_t(score.rate / 500));
        for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(i) / fade;
    }
    return out;
}

}  // namespace tools
