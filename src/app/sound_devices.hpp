#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/run_inputs.hpp"
#include "platform/file_wave_api.hpp"
#include "platform/null_wave_api.hpp"
#include "platform/role_wave_api.hpp"
#include "sound/mixer.hpp"
#include "ui/link_socket.hpp"

namespace orv {

// A batch run has no link (the options refuse --link with --batch): nothing listens,
// nothing is sent.
class NoLinkSocket final : public LinkSocket {
public:
    bool listen(const std::string&, int) override { return false; }
    void close() override {}
    bool send(std::span<const std::uint8_t>, std::size_t) override { return true; }
};

// A batch run's sound roles are all files: no mixer is wanted.
class NoMixer final : public Mixer {
public:
    bool wanted() const override { return false; }
    std::string find() override { return {}; }
    std::vector<std::string> programsLookedFor() const override { return {}; }
    bool start(const std::string&, bool, int) override { return false; }
};

// The sound system of a run: the cards (none in batch, whose virtual clock no card
// follows) with files standing in for the roles given one. In batch the speaker output
// goes nowhere when no file is named.
class SoundDevices {
public:
    SoundDevices(const Options& options, std::unique_ptr<WaveApi> cards, const std::optional<Recording>& rx,
                 const std::optional<Recording>& mic, const Outputs& outputs, Clock& clock)
        : cards_(cards ? std::move(cards) : std::make_unique<NullWaveApi>(!options.transmit.empty())),
          rx_(clock, rx, "", options.rxLoop),
          mic_(clock, mic, ""),
          speaker_(clock, std::nullopt, outputs.speaker.writePath(), false, options.speakerFile),
          tx_(clock, std::nullopt, outputs.tx.writePath(), false, options.txFile),
          wave_(*cards_, {rx ? &rx_ : nullptr, mic ? &mic_ : nullptr,
                          options.batch || !options.speakerFile.empty() ? &speaker_ : nullptr,
                          options.txFile.empty() ? nullptr : &tx_}) {}

    RoleWaveApi& wave() { return wave_; }
    FileWaveApi& rx() { return rx_; }
    FileWaveApi& mic() { return mic_; }
    FileWaveApi& speaker() { return speaker_; }
    FileWaveApi& tx() { return tx_; }

private:
    std::unique_ptr<WaveApi> cards_;
    FileWaveApi rx_;
    FileWaveApi mic_;
    FileWaveApi speaker_;
    FileWaveApi tx_;
    RoleWaveApi wave_;
};

}  // namespace orv
