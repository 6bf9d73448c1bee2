// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation/random.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tombola::testing {

// A random source that returns scripted values in turn (the last one once the
// script runs out) and records every call: R for a reseed, U for a draw.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(std::vector<double> values = {0.0}) : m_values(std::move(values)) {}

    void reseedFromClock() override { calls += 'R'; }
    double uniform() override
    {
        calls += 'U';
        const double value = m_values[m_next < m_values.size() ? m_next : m_values.size() - 1];
        ++m_next;
        return value;
    }

    std::string calls;

private:
    std::vector<double> m_values;
    std::size_t m_next = 0;
};

} // namespace tombola::testing
