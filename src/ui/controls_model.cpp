/*
 * Sets a control's range, and tells the listener only when either bound actually changes.
 */
#include "ui/controls_model.hpp"

namespace orv {

void ControlsModel::setRange(ControlName name, int minimum, int maximum) {
    Control& control = controls_[name.index()];
    if (control.minimum == minimum && control.maximum == maximum) return;
    control.minimum = minimum;
    control.maximum = maximum;
    notify(name, control);
}

void ControlsModel::notify(ControlName name, const Control& control) const {
    // Without a listener set, changes are still stored, but nobody is told of them.
    if (listener_) listener_(name, control);
}

}  // namespace orv
