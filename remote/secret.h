// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game's secret and the size of a phone's message, as plain C++ in a
// header alone: the rules of the game (protocol.h) and the phones' server
// of the program library (phonenetwork.h) both hold to them, and the
// library links nothing of the program's.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tombola::remote {

// The longest message a phone may send; a longer one closes its connection.
inline constexpr std::size_t kMaxRequestBytes = 512;

// The game's secret: 128 bits, written as 32 lowercase hex digits.
inline constexpr std::size_t kSecretHexDigits = 32;
using SecretBits = std::array<std::uint8_t, kSecretHexDigits / 2>;
inline constexpr std::string_view kSecretDigits = "0123456789abcdef";

// True for exactly 32 lowercase hex digits.
inline bool isSecretText(std::string_view text)
{
    return text.size() == kSecretHexDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return kSecretDigits.find(c) != std::string_view::npos;
           });
}

// Compares in time that depends on the lengths only, so that a guess
// learns nothing from how long it took to be refused.
inline bool sameSecret(std::string_view expected, std::string_view given)
{
    unsigned difference = expected.size() == given.size() ? 0U : 1U;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const char other = i < given.size() ? given[i] : '\0';
        difference |= static_cast<unsigned char>(expected[i] ^ other);
    }
    return difference == 0 && !expected.empty();
}

} // namespace tombola::remote
