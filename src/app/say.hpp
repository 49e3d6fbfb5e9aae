#pragma once

#include <cstdint>
#include <iostream>
#include <string>

#include "ui/lang_text.hpp"

namespace orv {

// What the program itself says on standard error, in the user's language: the locale's
// until the station has read its settings, the station's afterwards.
class Say {
public:
    explicit Say(std::uint8_t language) : language_(language) {}
    void follow(const std::uint8_t& language) { followed_ = &language; }
    std::uint8_t language() const { return followed_ ? *followed_ : language_; }
    std::string text(const Bilingual& b) const { return langText(language(), b.english, b.french); }
    void line(const Bilingual& b) const { std::cerr << text(b) << "\n"; }
    void error(const Bilingual& b) const { std::cerr << "orvandel: " << text(b) << "\n"; }

private:
    std::uint8_t language_;
    const std::uint8_t* followed_ = nullptr;  // the station's settings byte, once read
};

}  // namespace orv
