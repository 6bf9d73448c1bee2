#pragma once

#include <QString>

namespace tombola::settings {

// The publisher's web address as the cards, titles and link show it.
inline const QString webAddress = QStringLiteral("www.example.org");
// The same address as a full web URL, for the shell.
inline const QString webUrl = QStringLiteral("https://www.example.org/");
// The publisher's name, written as its internet domain.
inline const QString publisherName = QStringLiteral("example.org");
// The authors' credit line and the one-word heading shown before it.
inline const QString creditHeading = QStringLiteral("Autori:");
inline const QString creditLine = QStringLiteral("Gli autori di tombola");

} // namespace tombola::settings
