/*
 * Loads and saves the record, the frequency memory and the program's own settings through
 * FileUtilities, whose write and open calls return true on failure. The store keeps onDisk_ so
 * that unchanged bytes are not written again. It also keeps runBase_ and runSet_, so that options
 * set between beginRunOptions and endRunOptions are not saved. A failed record or frequency save
 * sets saveFailed_, after which write and saveFrequencyMemory give up at once.
 */
#include "settings/settings_store.hpp"

#include <algorithm>

namespace orv {

SettingsStore::Load SettingsStore::load() {
    const std::string path = files_.pathOf(kConfigFileName);
    if (!io_.fileExists(path)) {
        resetToStandard();
        return Load::Missing;
    }
    const auto read = io_.readTextFile(path);
    std::optional<ConfigRecord> record;
    // A failed read and a rejected file both fall back to the standard record in the system's
    // language; the returned Load tells them apart.
    if (!read.failed) record = readConfig(read.text, read.bytesRead);
    if (record) {
        record_ = *record;
        // A short file was completed from the standard record: it still needs writing.
        if (read.bytesRead == kConfigLength) onDisk_ = record_;
        return Load::Loaded;
    }
    resetToStandard();
    return read.failed ? Load::ReadFailed : Load::Altered;
}

ConfigRecord SettingsStore::recordToSave() const {
    // Without beginRunOptions the live record is saved as it is.
    if (!runBase_) return record_;
    // While the options are being applied, every field is the run's.
    const ConfigRecord& set = runSet_ ? *runSet_ : record_;
    ConfigRecord saved = record_;
    // Fields are compared whole, stepping by fieldLength: three bytes at 7 and four at 17. A field
    // still equal to the one the options left is saved from runBase_, and one the user changed
    // since keeps its new bytes. Before endRunOptions, set is record_ itself, so every field comes
    // from runBase_. Example: an option sets the mode and the user then changes the bandwidth; the
    // save holds the old mode and the new bandwidth.
    for (std::size_t first = 0; first < kConfigLength; first += config::fieldLength(first)) {
        const auto end = static_cast<std::ptrdiff_t>(first + config::fieldLength(first));
        const auto begin = static_cast<std::ptrdiff_t>(first);
        if (std::equal(record_.begin() + begin, record_.begin() + end, set.begin() + begin))
            std::copy(runBase_->begin() + begin, runBase_->begin() + end, saved.begin() + begin);
    }
    return saved;
}

bool SettingsStore::write() {
    if (saveFailed_) return false;
    const std::string path = files_.pathOf(kConfigFileName);
    const ConfigRecord toSave = recordToSave();
    // The file's existence is checked too, so a file deleted during the run is written again.
    if (onDisk_ == toSave && io_.fileExists(path)) return true;
    const std::string text(toSave.begin(), toSave.end());
    // On failure onDisk_ becomes unknown, so no later comparison can skip a write.
    if (io_.writeTextFile(path, text)) {  // true: it failed, and has said so
        onDisk_.reset();
        saveFailed_ = true;
        return false;
    }
    onDisk_ = toSave;
    return true;
}

SettingsStore::MemoryLoad SettingsStore::loadFrequencyMemory() {
    const std::string path = files_.pathOf(kFrequencyFileName);
    if (!io_.fileExists(path)) {
        frequencyMemory_ = defaultFrequencyMemory();
        return MemoryLoad::Missing;
    }
    const auto read = io_.readTextFile(path);
    if (read.failed) return MemoryLoad::ReadFailed;  // reported by the read
    const FrequencyFile file = parseFrequencyFile(read.text, read.bytesRead);
    if (file.problem == FrequencyFileProblem::None) {
        frequencyMemory_ = file.memory;
        return MemoryLoad::Loaded;
    }
    frequencyMemory_ = defaultFrequencyMemory();
    return file.problem == FrequencyFileProblem::Incorrect ? MemoryLoad::Incorrect : MemoryLoad::FieldIncorrect;
}

SettingsStore::Save SettingsStore::saveFrequencyMemory() {
    if (saveFailed_) return Save::Failed;
    const Save saved = writeFrequencyFile();
    // NoRoom also counts as a failure and stops every later record and frequency save.
    saveFailed_ = saved != Save::Saved;
    return saved;
}

SettingsStore::Save SettingsStore::writeFrequencyFile() {
    // openFileForWriting also returns true when it fails.
    if (io_.openFileForWriting(files_.pathOf(kFrequencyFileName))) return Save::Failed;
    const auto appended = io_.appendToOpenFile(formatFrequencyFile(frequencyMemory_));
    if (appended.failed) {
        // Nothing half-written replaces the old file.
        io_.discardWrittenFile();
        // appended.end chooses NoRoom over Failed.
        return appended.end ? Save::NoRoom : Save::Failed;
    }
    return io_.closeWrittenFile() ? Save::Failed : Save::Saved;
}

void SettingsStore::loadOwn() {
    const std::string path = files_.pathOf(kOwnSettingsFileName);
    // own_ is reset before the read, so a missing or unreadable file leaves the defaults.
    own_ = {};
    if (!io_.fileExists(path)) return;
    const auto read = io_.readTextFile(path);
    if (!read.failed) own_ = parseOwnSettings(read.text);
}

bool SettingsStore::saveOwn(const OwnSettings& settings) {
    const std::string path = files_.pathOf(kOwnSettingsFileName);
    // Unlike write, this save is not stopped by saveFailed_. own_ takes the new settings before
    // the write, whatever its result.
    if (settings == own_ && io_.fileExists(path)) return true;
    own_ = settings;
    return !io_.writeTextFile(path, formatOwnSettings(settings));  // true from it: failed
}

}  // namespace orv
