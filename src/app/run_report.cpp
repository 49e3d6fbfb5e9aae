/*
 * Reports a finished run through Say and completes its output files. sayRegulation and
 * sayStatistics only read the station's monitors, meter and engine sizes and the main cycle's tick
 * times, and turn them into bilingual lines. completeOutputs finishes and commits the transmit,
 * speaker and waterfall outputs in that order. It stops at the first failure and returns false
 * once it has said why.
 */
#include "app/run_report.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/png_file.hpp"
#include "station/station.hpp"

namespace orv {

void sayRegulation(const Station& station, const Say& say) {
    const MonitorController& monitors = station.monitors();
    const auto ppm = monitors.driftPpm();
    char drift[32] = "-";
    // Without a drift estimate the figure stays "-". With one it is signed to one decimal, so 3.24
    // becomes "+3.2 ppm".
    if (ppm) std::snprintf(drift, sizeof drift, "%+.1f ppm", *ppm);
    const std::string n = std::to_string(monitors.corrections());
    // Only corrections past this point count as late; the line calls this point after the first 30
    // s.
    const std::string late = std::to_string(monitors.correctionsSince(30001));
    const std::string restarts = std::to_string(monitors.captureRestarts());
    const std::string fill = std::to_string(monitors.fillPercent());
    const int nominal = station.engine().sizes().fes();
    // When adaptedRate() is zero, the nominal rate is shown in its place, so both sides read
    // alike, as in "48000 / 48000".
    const std::string rates =
        std::to_string(monitors.adaptedRate() ? monitors.adaptedRate() : nominal) + " / " + std::to_string(nominal);
    say.line({"Rate regulation: " + n + " speaker-queue corrections (" + late + " after the first 30 s), " + restarts +
                  " capture restarts, drift " + drift + ", speaker queue at " + fill +
                  " % of a buffer, output rate adapted / nominal " + rates,
              "Régulation : " + n + " corrections de la file du haut-parleur (" + late +
                  " après les 30 premières s), " + restarts + " redémarrages de la capture, dérive " + drift +
                  ", file du haut-parleur à " + fill + " % d'un tampon, fréquence de sortie adaptée / nominale " +
                  rates});
}

// With --stats: the S-meter over the run, and in real time how the main cycle went (for
// soak tests and for users who wonder).
void sayStatistics(const Station& station, const TickTimes& ticks, const Say& say) {
    const SignalMeter& meter = station.meter();
    // There is no line when the meter never read. The S units come from the dBFS level shifted by
    // fullScaleDbm, so -40 dBFS with a full scale of -10 gives sUnits(-50).
    if (meter.hasReading()) {
        const auto level = [&](double dbfs) {
            char text[48];
            std::snprintf(text, sizeof text, "%.1f dBFS (%s)", dbfs,
                          SignalMeter::sUnits(dbfs + meter.fullScaleDbm()).c_str());
            return std::string(text);
        };
        const std::string mean = level(meter.meanDbfs());
        const std::string peak = level(meter.peakDbfs());
        const std::string count = std::to_string(meter.readings());
        say.line({"S-meter: mean " + mean + ", peak " + peak + ", " + count + " readings",
                  "S-mètre : moyenne " + mean + ", crête " + peak + ", " + count + " mesures"});
    }
    // Ticks are timed by the real-time main cycle; when none were timed, there is no main-cycle
    // line.
    if (ticks.count() == 0) return;
    char figures[160];
    std::snprintf(figures, sizeof figures,
                  "%lld ticks, 50 %% within %.1f ms, 99 %% within %.1f ms, 99.9 %% within %.1f ms, longest %.1f ms",
                  static_cast<long long>(ticks.count()), ticks.percentile(0.5), ticks.percentile(0.99),
                  ticks.percentile(0.999), ticks.longest());
    // Each latency step counts 25 ms, so a setting of 4 gives a buffer of 100 ms.
    const int bufferMs = station.engine().sizes().latencySetting * 25;
    const std::string restarts = std::to_string(station.monitors().captureRestarts());
    say.line({std::string("Main cycle: ") + figures + "; a buffer lasts " + std::to_string(bufferMs) +
                  " ms; capture restarts: " + restarts,
              std::string("Cycle principal : ") + figures + " ; un tampon dure " + std::to_string(bufferMs) +
                  " ms ; redémarrages de la capture : " + restarts});
}

bool completeOutputs(const Options& options, Station& station, SoundDevices& devices, Outputs& outputs,
                     const WaterfallImage& waterfall, const Say& say) {
    Bilingual error;
    // Each output is first finished on its device and then committed. A failure at either step is
    // reported and ends the completion, so the later outputs stay uncommitted.
    if (!options.txFile.empty()) {
        if (!devices.tx().finishOutput()) {
            say.error(devices.tx().failure());
            return false;
        }
        if (!outputs.tx.commit(error)) {
            say.error(error);
            return false;
        }
        const std::string frames = std::to_string(devices.tx().framesWritten());
        const std::string rate = std::to_string(devices.tx().outputRate());
        say.line({"Transmitted I/Q: " + frames + " frames at " + rate + " samples/s written to " + options.txFile,
                  "I/Q émis : " + frames + " trames à " + rate + " échantillons/s écrites dans " + options.txFile});
    }
    if (!options.speakerFile.empty()) {
        if (!devices.speaker().finishOutput()) {
            say.error(devices.speaker().failure());
            return false;
        }
        if (!outputs.speaker.commit(error)) {
            say.error(error);
            return false;
        }
        const std::string samples = std::to_string(devices.speaker().framesWritten());
        // The rate reported is the engine's from sizes().fes(), not the device's. The file named
        // is the series' current path, which can differ from --speaker-file once the series has
        // gone on in a new file.
        const std::string rate = std::to_string(station.engine().sizes().fes());
        const std::string& file = outputs.speaker.path();
        say.line(
            {"Speaker audio: " + samples + " samples at " + rate + " samples/s written to " + file,
             "Son du haut-parleur : " + samples + " échantillons à " + rate + " échantillons/s écrits dans " + file});
    }
    if (!options.waterfall.empty()) {
        std::string reason;
        // The picture is written to the output's writePath and only then committed, so a failed
        // write commits nothing.
        if (!writePng(outputs.waterfall.writePath(), waterfall.width(), waterfall.height(), waterfall.composed(),
                      reason)) {
            say.error({"cannot write the waterfall '" + options.waterfall + "': " + reason,
                       "impossible d'écrire la chute d'eau '" + options.waterfall + "' : " + reason});
            return false;
        }
        if (!outputs.waterfall.commit(error)) {
            say.error(error);
            return false;
        }
        // The picture keeps the last rows it has room for: say so when the run made more.
        const std::int64_t room = waterfall.height() - WaterfallImage::kHeaderHeight;
        // Say the height is 1000 and the header 40, leaving room for 960 rows. Then 500 rows made
        // reads "500 rows", and 1200 made reads "the last 960 of 1200 rows".
        const std::string kept = std::to_string(std::min(waterfall.rows(), room));
        const std::string made = std::to_string(waterfall.rows());
        const bool all = waterfall.rows() <= room;
        say.line({"Waterfall: " + (all ? kept + " rows" : "the last " + kept + " of " + made + " rows") +
                      ", under its scale, written to " + options.waterfall,
                  "Chute d'eau : " + (all ? kept + " lignes" : "les " + kept + " dernières de " + made + " lignes") +
                      ", sous son échelle, écrites dans " + options.waterfall});
    }
    return true;
}

}  // namespace orv
