/*
 * Routes each wave call either to a role's file device or to the sound cards, choosing by
 * direction and channel count when the device is opened. open takes an inner handle from the
 * chosen api, issues its own handle from nextHandle_, and records the pair in routes_. Every later
 * call looks that handle up and forwards the inner one, and an unknown handle gets
 * kWaveInvalidHandle. A route leaves the map only when close succeeds, so a failed close can be
 * retried with the same handle.
 */
#include "platform/role_wave_api.hpp"

#include <algorithm>

namespace orv {

// Two channels mean the receiver or the transmitter, and any other count the microphone or the
// speaker. A null result sends the call to the cards.
FileWaveApi* RoleWaveApi::fileFor(WaveDirection dir, int channels) const {
    if (dir == WaveDirection::Capture) return channels == 2 ? files_.rx : files_.mic;
    return channels == 2 ? files_.tx : files_.speaker;
}

const RoleWaveApi::Route* RoleWaveApi::route(Handle handle) const {
    const auto it = routes_.find(handle);
    return it == routes_.end() ? nullptr : &it->second;
}

void RoleWaveApi::pump() {
    for (FileWaveApi* file : {files_.rx, files_.mic, files_.speaker, files_.tx})
        if (file) file->pump();
}

Bilingual RoleWaveApi::failure() const {
    // Only the playback files are asked, speaker before transmitter, so the speaker's failure is
    // the one reported when both have failed.
    for (const FileWaveApi* file : {files_.speaker, files_.tx})
        if (file && !file->failure().english.empty()) return file->failure();
    return {};
}

int RoleWaveApi::deviceCount(WaveDirection dir) {
    // A role served by a file needs no card: there is at least one device for it.
    const bool fileRole = dir == WaveDirection::Capture ? (files_.rx || files_.mic) : (files_.speaker || files_.tx);
    // For example, no cards and a receiver file give 1 capture device, while two cards and a file
    // still give 2.
    return std::max(cards_.deviceCount(dir), fileRole ? 1 : 0);
}

int RoleWaveApi::deviceName(WaveDirection dir, int index, std::string& name) {
    // Card indices come first. Because deviceCount is the larger of the card count and 1, the name
    // File appears only at index 0 when there are no cards and a file serves the role.
    if (index < cards_.deviceCount(dir)) return cards_.deviceName(dir, index, name);
    if (index >= deviceCount(dir)) return kWaveBadDevice;
    name = "File";
    return kWaveOk;
}

bool RoleWaveApi::capturesFormat(int device, const WaveFormat& format) {
    FileWaveApi* file = fileFor(WaveDirection::Capture, format.channels);
    return file ? file->capturesFormat(0, format) : cards_.capturesFormat(device, format);
}

int RoleWaveApi::open(WaveDirection dir, Handle& handle, int device, const WaveFormat& format) {
    WaveApi* api = fileFor(dir, format.channels);
    if (!api) api = &cards_;
    Handle inner = -1;
    // A file is always opened as device 0; only the cards receive the caller's device number.
    const int rc = api->open(dir, inner, api == &cards_ ? device : 0, format);
    if (rc != kWaveOk) return rc;
    // Outer handles start at 1 and are never reused, even after a close, so the inner handles of
    // the cards and the files may overlap without clashing.
    handle = nextHandle_++;
    routes_[handle] = {api, inner};
    return kWaveOk;
}

int RoleWaveApi::prepareHeader(WaveDirection dir, Handle handle, WaveHeader& header) {
    const Route* r = route(handle);
    return r ? r->api->prepareHeader(dir, r->inner, header) : kWaveInvalidHandle;
}

int RoleWaveApi::unprepareHeader(WaveDirection dir, Handle handle, WaveHeader& header) {
    const Route* r = route(handle);
    return r ? r->api->unprepareHeader(dir, r->inner, header) : kWaveInvalidHandle;
}

int RoleWaveApi::addBuffer(Handle handle, WaveHeader& header) {
    const Route* r = route(handle);
    return r ? r->api->addBuffer(r->inner, header) : kWaveInvalidHandle;
}

int RoleWaveApi::write(Handle handle, WaveHeader& header) {
    const Route* r = route(handle);
    return r ? r->api->write(r->inner, header) : kWaveInvalidHandle;
}

int RoleWaveApi::start(Handle handle) {
    const Route* r = route(handle);
    return r ? r->api->start(r->inner) : kWaveInvalidHandle;
}

int RoleWaveApi::reset(WaveDirection dir, Handle handle) {
    const Route* r = route(handle);
    return r ? r->api->reset(dir, r->inner) : kWaveInvalidHandle;
}

int RoleWaveApi::close(WaveDirection dir, Handle handle) {
    const Route* r = route(handle);
    if (!r) return kWaveInvalidHandle;
    const int rc = r->api->close(dir, r->inner);
    if (rc == kWaveOk) routes_.erase(handle);
    return rc;
}

}  // namespace orv
