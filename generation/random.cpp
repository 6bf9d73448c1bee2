// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/random.h"

#include <utility>

namespace tombola {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

// The finaliser of splitmix64: a bijection that spreads every input bit over
// the whole word, so neighbouring clock readings give unrelated states.
constexpr std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

ClockRandomSource::ClockRandomSource(Clock clock)
    : m_clock(std::move(clock))
    , m_state(mix(m_clock() + kGolden))
{}

void ClockRandomSource::reseedFromClock()
{
    // The reading is folded into the running state, never put in its place:
    // with the clock standing still the state keeps moving.
    m_state = mix(m_state ^ mix(m_clock())) + kGolden;
}

double ClockRandomSource::uniform()
{
    m_state += kGolden;
    return toUniform(mix(m_state));
}

double ClockRandomSource::toUniform(std::uint64_t bits)
{
    // The top 53 bits fill a double's mantissa exactly, so the largest result
    // is 1 - 2^-53; dividing all 64 bits by 2^64 would round up to 1.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

ClockRandomSource::Clock ClockRandomSource::systemClock()
{
    return [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    };
}

} // namespace tombola
