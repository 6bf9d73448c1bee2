// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tombola {

// Arithmetic that leaves the 16-bit signed range.
class OverflowError : public std::overflow_error
{
public:
    using std::overflow_error::overflow_error;
};

// A 16-bit signed integer whose arithmetic fails with OverflowError instead
// of wrapping: counters, card numbers and grid values of the generator.
class Int16
{
public:
    static constexpr int kMin = -32768;
    static constexpr int kMax = 32767;

    constexpr Int16() = default;
    // Throws OverflowError when value lies outside -32768..32767.
    constexpr Int16(long long value) : m_value(checked(value)) {}

    constexpr std::int16_t value() const { return m_value; }
    friend constexpr bool operator==(Int16, Int16) = default;
    friend constexpr auto operator<=>(Int16, Int16) = default;

    constexpr Int16 &operator+=(Int16 other)
    {
        m_value = checked(1LL * m_value + other.m_value);
        return *this;
    }
    constexpr Int16 &operator-=(Int16 other)
    {
        m_value = checked(1LL * m_value - other.m_value);
        return *this;
    }
    constexpr Int16 &operator++() { return *this += 1; }
    friend constexpr Int16 operator+(Int16 a, Int16 b) { return a += b; }
    friend constexpr Int16 operator-(Int16 a, Int16 b) { return a -= b; }

    // Decimal digits, a minus sign for negative values, no blank.
    std::string toString() const { return std::to_string(m_value); }

private:
    static constexpr std::int16_t checked(long long value)
    {
        if (value < kMin || value > kMax)
            throw OverflowError("16-bit overflow");
        return static_cast<std::int16_t>(value);
    }

    std::int16_t m_value = 0;
};

} // namespace tombola
