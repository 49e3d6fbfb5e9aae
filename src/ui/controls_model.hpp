#pragma once

#include <array>
#include <functional>
#include <string>

#include "ui/control_names.hpp"

namespace orv {

// What the station sets on one named control or menu item.
struct Control {
    std::string caption;
    std::string hint;
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool down = false;  // a button that stays down, or a checked menu item
    int position = 0;
    int minimum = 0;
    int maximum = 0;
};

// The controls of the windows, one for each name of the table. The station writes here
// and never touches a widget; the windows mirror it through the change listener and tests
// read it. A control never set reads as the defaults.
class ControlsModel {
public:
    using Listener = std::function<void(ControlName name, const Control&)>;

    const Control& get(ControlName name) const { return controls_[name.index()]; }

    void setCaption(ControlName name, std::string value) { change(name, &Control::caption, std::move(value)); }
    void setHint(ControlName name, std::string value) { change(name, &Control::hint, std::move(value)); }
    void setText(ControlName name, std::string value) { change(name, &Control::text, std::move(value)); }
    void setEnabled(ControlName name, bool value) { change(name, &Control::enabled, value); }
    void setVisible(ControlName name, bool value) { change(name, &Control::visible, value); }
    void setDown(ControlName name, bool value) { change(name, &Control::down, value); }
    void setPosition(ControlName name, int value) { change(name, &Control::position, value); }
    void setRange(ControlName name, int minimum, int maximum);

    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    template <typename T>
    void change(ControlName name, T Control::*field, T value) {
        Control& control = controls_[name.index()];
        if (control.*field == value) return;
        control.*field = std::move(value);
        notify(name, control);
    }
    void notify(ControlName name, const Control& control) const;

    std::array<Control, kControlCount> controls_{};
    Listener listener_;
};

}  // namespace orv
