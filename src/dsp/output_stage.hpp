#pragma once

#include <cstdint>
#include <vector>

#include "dsp/level_history.hpp"
#include "dsp/noise_reducer.hpp"
#include "dsp/receive_config.hpp"
#include "dsp/sample_fifo.hpp"
#include "dsp/smoother.hpp"

namespace orv {

// The audio at Fes to the speaker: the audio gain control against the envelope, the soft
// limiter, the link's values, the noise reducer, and the local level meter.
class OutputStage {
public:
    explicit OutputStage(const ReceiveConfig& config) : config_(config) {}

    // The envelope restarted for Fes.
    void start() { envelope_ = {100.0f, 100.0f, 1.0f / static_cast<float>(config_.fes), 0.333f}; }
    // A new half block: no link values, no level yet.
    void beginHalfBlock() {
        link_.clear();
        levelUpdated_ = false;
    }
    // n audio samples to the speaker; `inputGain` scales the level back when the receive
    // gain control is on.
    void run(const std::int32_t* audio, int n, std::int32_t inputGain, SampleFifo<std::int16_t>& speaker);

    const std::vector<std::int32_t>& linkValues() const { return link_; }
    bool levelUpdated() const { return levelUpdated_; }
    double localLevelPercent() const { return localLevel_; }
    NoiseReducer& noiseReducer() { return noiseReducer_; }
    const NoiseReducer& noiseReducer() const { return noiseReducer_; }

    // The soft limiter above 20000: sign(v) × round(20000 + 12767/90 × atan((|v| − 20000)
    // / 8127) in degrees), never past 32767.
    static std::int32_t softLimit(std::int32_t v);

private:
    const ReceiveConfig& config_;
    Smoother envelope_;
    NoiseReducer noiseReducer_;
    std::vector<std::int32_t> link_;
    bool levelUpdated_ = false;
    LevelHistory levelHistory_;
    double localLevel_ = 0;
};

}  // namespace orv
