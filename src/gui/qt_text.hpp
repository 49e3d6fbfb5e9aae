#pragma once

#include <QString>
#include <string>

#include "ui/control_names.hpp"

namespace orv {

// Our UTF-8 texts and form names as Qt's strings.
inline QString q(const std::string& text) { return QString::fromStdString(text); }
inline QString q(ControlName name) {
    return QString::fromUtf8(name.text().data(), static_cast<qsizetype>(name.text().size()));
}

}  // namespace orv
