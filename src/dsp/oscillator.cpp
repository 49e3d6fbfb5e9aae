/*
 * Drives the mixing and modulation oscillators from shared lookup tables, built on first use.
 * MixOscillator steps a phase in 0.01° and rotates, mixes or modulates samples. IfOscillator steps
 * a phase in 0.001° and multiplies samples by the intermediate-frequency cosine and sine. The
 * block methods first compute each run of up to 256 phases serially into a buffer, then pass the
 * buffer and a table to a SIMD kernel.
 */
#include "dsp/oscillator.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/simd.hpp"

namespace orv {

namespace {

// Double precision gives every entry of the extended-precision definition (a test
// compares all of them) at a fraction of the start-up time.
std::int32_t scaled(double value, std::int32_t scale) {
    return static_cast<std::int32_t>(simd::roundEven(value * scale));
}

OscillatorTables buildTables() {
    OscillatorTables t;
    for (int k = 0; k <= OscillatorTables::kTurn; ++k) {
        // 0.00017453292 is 0.01° in radians, so entry k is k hundredths of a degree; the product
        // is formed in float before it is widened.
        const float angle = static_cast<float>(k) * 0.00017453292f;
        t.cosine[static_cast<std::size_t>(k)] = scaled(std::cos(static_cast<double>(angle)), OscillatorTables::kScale);
        t.sine[static_cast<std::size_t>(k)] = scaled(std::sin(static_cast<double>(angle)), OscillatorTables::kScale);
    }
    for (std::size_t k = 0; k < t.ifCosine.size(); ++k) {
        const float angle = static_cast<float>(k) * 0.0017453292f;
        t.ifCosine[k] = scaled(std::cos(static_cast<double>(angle)), OscillatorTables::kIfScale);
    }
    return t;
}

}  // namespace

const OscillatorTables& oscillatorTables() {
    // A function-local static is initialised once, on the first call, even when callers run
    // concurrently.
    static const OscillatorTables tables = buildTables();
    return tables;
}

void MixOscillator::advance(std::int32_t increment) {
    phase += increment;
    // The phase wraps by at most one turn and is then clamped. From phase 0, an increment of 80000
    // wraps to 44000 and is clamped to 36000. A phase of exactly 36000 is kept, which the table's
    // extra entry allows.
    if (phase > OscillatorTables::kTurn)
        phase -= OscillatorTables::kTurn;
    else if (phase < 0)
        phase += OscillatorTables::kTurn;
    if (phase > OscillatorTables::kTurn) phase = OscillatorTables::kTurn;
    if (phase < 0) phase = 0;
}

std::pair<std::int32_t, std::int32_t> MixOscillator::rotateAtPhase(std::int32_t a, std::int32_t b) const {
    const auto& t = oscillatorTables();
    const std::int32_t c = t.cosine[static_cast<std::size_t>(phase)];
    const std::int32_t s = t.sine[static_cast<std::size_t>(phase)];
    return {a * c / 40000 - b * s / 40000, a * s / 40000 + b * c / 40000};
}

void MixOscillator::rotateBlock(std::int32_t* i, std::int32_t* q, int n) {
    // At 1000 Hz and 44100, the step is 36000000 / 44100 = 816 hundredths of a degree per sample.
    const auto increment = static_cast<std::int32_t>(frequencyHz_ * 36000 / rate_);
    if (simd::currentLevel() == simd::Level::Baseline) {
        // Without gathers the separate pass over the phases costs more than it saves.
        for (int k = 0; k < n; ++k) {
            advance(increment);
            const auto [ri, rq] = rotateAtPhase(i[k], q[k]);
            i[k] = ri;
            q[k] = rq;
        }
        return;
    }
    // The phases first (one short chain), then the rotations side by side.
    constexpr int kRun = 256;
    std::array<std::int32_t, kRun> phases;
    const auto& t = oscillatorTables();
    // phases is reused for each run; the kernel reads only its first length entries.
    for (int done = 0; done < n; done += kRun) {
        const int length = std::min(kRun, n - done);
        for (int k = 0; k < length; ++k) {
            advance(increment);
            phases[static_cast<std::size_t>(k)] = phase;
        }
        simd::kernels().rotate(i + done, q + done, phases.data(), length, t.cosine.data(), t.sine.data());
    }
}

std::pair<std::int32_t, std::int32_t> MixOscillator::mixCorrected(std::int32_t a, std::int32_t b,
                                                                  std::int32_t amplitude,
                                                                  std::int32_t phaseCorrection) {
    step();
    const auto& t = oscillatorTables();
    const std::int32_t i = a * t.cosine[static_cast<std::size_t>(phase)] / 40000;
    // The quadrature branch has its own phase, corrected in steps of 0.09°.
    std::int32_t psi = phase + phaseCorrection * 9000 / 1000;
    if (psi > OscillatorTables::kTurn)
        psi -= OscillatorTables::kTurn;
    else if (psi < 0)
        psi += OscillatorTables::kTurn;
    // amplitude is extra gain in thousandths: 50 scales b by 1.05.
    const std::int32_t g = b * (amplitude + 1000) / 1000;
    return {i, g * t.sine[static_cast<std::size_t>(psi)] / 40000};
}

std::pair<std::int32_t, std::int32_t> MixOscillator::modulateAm(std::int32_t a) {
    step();
    const auto& t = oscillatorTables();
    // Maps a from −32767 … 32767 onto 0 … 32767, so silence (a = 0) leaves the carrier at about
    // half amplitude, 16383.
    const std::int32_t m = (a + 32767) / 2;
    return {t.cosine[static_cast<std::size_t>(phase)] * m / 40000, t.sine[static_cast<std::size_t>(phase)] * m / 40000};
}

std::pair<std::int32_t, std::int32_t> MixOscillator::modulateFm(std::int32_t a, std::int64_t deviationHz) {
    // Full-scale a with the default 2000 Hz gives 2000000 mHz. Times 36, that adds the same amount
    // to the step's numerator as 2000 Hz times 36000.
    const std::int64_t offsetMilliHz = static_cast<std::int64_t>(a) * deviationHz * 1000 / 32767;
    advance(static_cast<std::int32_t>((frequencyHz_ * 36000 + offsetMilliHz * 36) / rate_));
    const auto& t = oscillatorTables();
    return {t.cosine[static_cast<std::size_t>(phase)] * 32767 / 40000,
            t.sine[static_cast<std::size_t>(phase)] * 32767 / 40000};
}

std::uint8_t tuneToneByte(MixOscillator& tune) {
    tune.step();
    const std::int32_t s = oscillatorTables().sine[static_cast<std::size_t>(tune.phase)];
    // s * 254 / 40000 spans ±254, halved to ±127, so the byte runs 0 … 254 around 127.
    return static_cast<std::uint8_t>(127 + (s * 254 / 40000) / 2);
}

void IfOscillator::step(std::int32_t feHundredth) {
    // With feHundredth 441, 7000 Hz steps 7000 × 3600 / 441 = 57142, which is 57.142°.
    phase += frequencyHz * 3600 / feHundredth;
    if (phase > 360000) phase -= 360000;
    if (phase < 0) phase += 360000;
}

void IfOscillator::quadratureBlock(const std::int32_t* x, int n, std::int32_t feHundredth, std::int32_t* re,
                                   std::int32_t* im) {
    const std::int32_t increment = frequencyHz * 3600 / feHundredth;
    const auto& t = oscillatorTables().ifCosine;
    // The table indices first (one short chain), then the products side by side.
    constexpr int kRun = 256;
    std::array<std::int32_t, kRun> index;
    std::int32_t p = phase;
    for (int done = 0; done < n; done += kRun) {
        const int length = std::min(kRun, n - done);
        for (int k = 0; k < length; ++k) {
            p += increment;
            if (p > 360000) p -= 360000;
            if (p < 0) p += 360000;
            // Dividing by 100 turns the 0.001° phase into a 0.1° table index; 360000 maps to 3600.
            index[static_cast<std::size_t>(k)] = std::clamp(p / 100, 0, 3600);
        }
        simd::kernels().tableMix(x + done, index.data(), length, t.data(), 900, 5100.0f, re + done, im + done);
    }
    // The local phase is written back once, after all runs, so the object ends at the last
    // sample's phase.
    phase = p;
}

std::pair<float, float> IfOscillator::quadrature(std::int32_t x, std::int32_t index) const {
    if (index < 0) index = 0;
    if (index > 3600) index = 3600;
    const auto& t = oscillatorTables().ifCosine;
    const auto k = static_cast<std::size_t>(index);
    // t[k + 900] is the cosine 90° further on, which equals −sin, and gives the second value. k
    // stays at or below 3600, so k + 900 reaches at most 4500, the last entry.
    return {static_cast<float>(x * t[k]) / 5100.0f, static_cast<float>(x * t[k + 900]) / 5100.0f};
}

}  // namespace orv
