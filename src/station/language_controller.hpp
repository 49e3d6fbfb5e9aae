#pragma once

#include <cstdint>
#include <vector>

#include "settings/settings_store.hpp"
#include "ui/controls_model.hpp"
#include "ui/view.hpp"

namespace orv {

// A part of the window with captions of its own (the menus, an open balance window),
// told when the language changes.
class LanguageFollower {
public:
    virtual void applyCaptions() = 0;

protected:
    ~LanguageFollower() = default;
};

// The language of the window: English1 and Francais1, and the captions and hints of the
// main window applied in both languages. Built with the parts it uses; the language is
// the settings record's byte.
class LanguageController {
public:
    LanguageController(ControlsModel& controls, SettingsStore& store, View& view,
                       std::vector<LanguageFollower*> followers)
        : controls_(controls), store_(store), view_(view), followers_(std::move(followers)) {}

    // The window title, the language items, the caption table, then the followers' own
    // captions.
    void applyLanguage();
    void englishClick();
    void frenchClick();
    // Help: the help of the interface language; A_propos_de: the about window.
    void helpClick();
    void aboutClick();

private:
    void choose(std::uint8_t language);

    ControlsModel& controls_;
    SettingsStore& store_;
    View& view_;
    std::vector<LanguageFollower*> followers_;
};

}  // namespace orv
