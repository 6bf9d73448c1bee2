#pragma once

#include "countreader/leadingnumber.h"
#include "generation/int16.h"

#include <QString>

#include <optional>

namespace tombola {

// The input box that asks how many cards to print.
QString countPrompt(); // three lines joined by a lone carriage return
QString countTitle();

// countFromText() of the typed answer.
std::optional<Int16> readCount(const QString &answer);

} // namespace tombola
