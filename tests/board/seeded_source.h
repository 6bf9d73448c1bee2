// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/drawsource.h"

#include <random>

namespace tombola::testing {

// Draws that repeat from a seed, for tests.
class SeededDrawSource : public board::DrawSource
{
public:
    explicit SeededDrawSource(std::uint32_t seed) : m_engine(seed) {}
    std::uint32_t next() override { return static_cast<std::uint32_t>(m_engine()); }

private:
    std::mt19937 m_engine;
};

// Words from a script, then zeros.
class ScriptedDrawSource : public board::DrawSource
{
public:
    explicit ScriptedDrawSource(std::vector<std::uint32_t> words) : m_words(std::move(words)) {}
    std::uint32_t next() override { return m_next < m_words.size() ? m_words[m_next++] : 0; }
    std::size_t used() const { return m_next; }

private:
    std::vector<std::uint32_t> m_words;
    std::size_t m_next = 0;
};

} // namespace tombola::testing
