/*
 * Drives the serial PTT ports from the two menus. The chosen port of each direction lives as a
 * code byte in the settings record. buildMenu turns that code into the menu checks and into
 * PttState's outputPort or inputPort flag, and the open functions read that flag before opening
 * through SerialPtt and reporting the outcome in Label_full_duplex. A click writes the new code
 * first, rebuilds the menu, opens the port, falls back to the no-port code if opening fails, then
 * writes the record.
 */
#include "station/serial_ptt_controller.hpp"

#include "station/correction_windows.hpp"
#include "station/transmission.hpp"

namespace orv {

// Index 0 is the "none" item and 1 … SerialPtt::kPorts the COM ports, so port must stay in
// 0..kPorts, as the menu loops keep it.
ControlName SerialPttController::outputItem(int port) { return ctl::kPttOutputItems[static_cast<std::size_t>(port)]; }

ControlName SerialPttController::inputItem(int port) { return ctl::kPttInputItems[static_cast<std::size_t>(port)]; }

// Returns a reference into the record, so assigning through it changes the setting at once. It
// reaches the file only when store.write() runs.
std::uint8_t& SerialPttController::code(bool output) {
    return p_.store.record()[output ? config::kPttOutputPort : config::kPttInputPort];
}

void SerialPttController::scanPorts() { p_.serialPtt.scan(); }

void SerialPttController::openConfiguredPorts() {
    buildOutputMenu();
    // The output menu is built first so that ptt.outputPort is set before openOutputPort reads it;
    // keyOff then leaves the transmitter released.
    if (code(true) != SerialPtt::kNoPortCode) {
        openOutputPort(false);
        keyOff();
    }
    buildInputMenu();
}

void SerialPttController::buildOutputMenu() { buildMenu(true); }

void SerialPttController::buildInputMenu() {
    buildMenu(false);
    // buildMenu has just set ptt.inputPort from the code, so the input port is opened on every
    // rebuild that has a port chosen.
    if (p_.ptt.inputPort) openInputPort();
}

void SerialPttController::applyCaptions() {
    menuCaptions(true);
    menuCaptions(false);
}

void SerialPttController::menuCaptions(bool output) {
    ControlsModel& controls = p_.controls;
    const auto item = output ? outputItem : inputItem;
    bool any = false;
    for (int n = 1; n <= SerialPtt::kPorts; ++n) any = any || p_.serialPtt.present(n);
    // A machine without serial ports says so where the ports would be.
    controls.setCaption(item(0),
                        any ? p_.language.text("None", "Aucun")
                            : p_.language.text("None (no serial port found)", "Aucun (aucun port série trouvé)"));
    // The saved port stays visible even when the system lacks it, so the record's choice still
    // shows checked.
    const int saved = SerialPtt::portFromCode(code(output));
    for (int n = 1; n <= SerialPtt::kPorts; ++n) {
        // Only the ports the system has are offered (and the one the record names).
        controls.setVisible(item(n), p_.serialPtt.present(n) || n == saved);
        std::string caption = "COM " + std::to_string(n);
        // The system's own name tells the user which device COMn is.
        if (p_.serialPtt.present(n))
            caption.append(" ").append(p_.language.text("detected", "détecté")).append(" (")
                .append(p_.serialPtt.systemName(n))
                .append(")");
        controls.setCaption(item(n), caption);
    }
}

void SerialPttController::buildMenu(bool output) {
    menuCaptions(output);
    ControlsModel& controls = p_.controls;
    const auto item = output ? outputItem : inputItem;
    const int port = SerialPtt::portFromCode(code(output));
    // Exactly one item is down. A code for COM 3 checks item(3), unchecks the others and sets the
    // flag true; port 0 checks "None" and clears it.
    for (int n = 0; n <= SerialPtt::kPorts; ++n) controls.setDown(item(n), n == port);
    bool& configured = output ? p_.ptt.outputPort : p_.ptt.inputPort;
    configured = port != 0;
}

void SerialPttController::showOpenResult(int port, bool opened) {
    const std::string n = std::to_string(port);
    if (opened)
        p_.controls.setText(ctl::Label_full_duplex, p_.language.text("Success when opening the serial port COM ",
                                                                     "Réussite de l'ouverture du port série COM ") +
                                                        n + ".");
    else
        p_.controls.setText(
            ctl::Label_full_duplex,
            p_.language.text("Failure when opening the serial port COM ", "Echec de l'ouverture du port série COM ") +
                n + p_.language.text(". So, no selected serial port.", ". Donc, pas de port série sélectionné."));
}

bool SerialPttController::openOutputPort(bool test) {
    // No port chosen: any port left open is closed, and opening reports failure.
    if (!p_.ptt.outputPort) {
        p_.serialPtt.closeOutput();
        p_.controls.setText(ctl::Label_full_duplex,
                            p_.language.text("No selected serial port.", "Pas de port série sélectionné."));
        return false;
    }
    const int port = SerialPtt::portFromCode(code(true));
    const bool opened = p_.serialPtt.openOutput(port, test);
    showOpenResult(port, opened);
    return opened;
}

bool SerialPttController::openInputPort() {
    if (!p_.ptt.inputPort) {
        p_.serialPtt.closeInput();
        p_.controls.setText(ctl::Label_full_duplex,
                            p_.language.text("No selected serial port.", "Pas de port série sélectionné."));
        return false;
    }
    const int port = SerialPtt::portFromCode(code(false));
    const bool opened = p_.serialPtt.openInput(port);
    showOpenResult(port, opened);
    return opened;
}

void SerialPttController::outputPortClick(int port) {
    // A new port is never keyed: the old one is released and closed first.
    p_.serialPtt.closeOutput();
    // The code is written before the rebuild so the menu and the flag follow the click. The port
    // is opened with test set.
    code(true) = SerialPtt::codeForPort(port);
    buildOutputMenu();
    if (port != 0 && !openOutputPort(true)) {
        // Opening failed: the record reverts to no port and the menu is rebuilt to show "None".
        code(true) = SerialPtt::kNoPortCode;
        buildOutputMenu();
    }
    p_.store.write();
}

void SerialPttController::inputPortClick(int port) {
    code(false) = SerialPtt::codeForPort(port);
    buildInputMenu();
    // buildInputMenu has already tried to open the port, so success is read back from inputOpen.
    if (port != 0 && !p_.serialPtt.inputOpen()) {
        code(false) = SerialPtt::kNoPortCode;
        buildInputMenu();
    }
    p_.store.write();
    if (p_.ptt.inputPort) return;
    // Without an input a voice transmission it started has nothing to end it.
    const bool buttonDown = p_.windows.txOpen() || p_.windows.rxOpen() || p_.transmission.source() != LocalSource::None;
    // Only when no link client is connected, no correction window is open and no local source
    // holds the transmitter does the running transmission end here.
    if (!p_.flags.linkClientConnected && !buttonDown && p_.flags.txInProgress()) p_.transmission.endLocal();
}

void SerialPttController::keyOn() {
    // If the output is closed it is reopened first. With no port chosen, openOutputPort only
    // closes and labels, and the key request still goes to SerialPtt.
    if (!p_.serialPtt.outputOpen()) openOutputPort(false);
    p_.serialPtt.keyOn();
}

void SerialPttController::keyOff() {
    if (!p_.serialPtt.outputOpen()) openOutputPort(false);
    p_.serialPtt.keyOff();
}

bool SerialPttController::readInput() { return p_.serialPtt.readInput(); }

}  // namespace orv
