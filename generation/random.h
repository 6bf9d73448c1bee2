// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace tombola {

// The generator's source of random draws.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // Reseeds from the clock, done before every single draw.
    virtual void reseedFromClock() = 0;
    // A uniform value with 0 <= value < 1.
    virtual double uniform() = 0;
};

// The default source. Each reseed mixes the clock reading into the running
// state instead of restarting from it, so draws keep varying while the clock
// stands still.
class ClockRandomSource : public RandomSource
{
public:
    using Clock = std::function<std::uint64_t()>;

    // The clock gives the time of day in any unit; by default nanoseconds of
    // the system clock. The first reading also sets the starting state.
    explicit ClockRandomSource(Clock clock = systemClock());

    void reseedFromClock() override;
    double uniform() override;

    // Any 64 random bits as a uniform value in [0, 1), in steps of 2^-53.
    static double toUniform(std::uint64_t bits);

    static Clock systemClock();

private:
    Clock m_clock;
    std::uint64_t m_state;
};

} // namespace tombola
