// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The product's own texts: the values the design leaves to the product, and
// the titles its windows carry. One place to change them for another edition.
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

// The product's name and version as the start-up window presents them.
inline const QString productName = QStringLiteral("VAVERARIRI VA RAVIDAZE ZOV ADURUDU");
inline const QString productVersion = QStringLiteral("Versione 1.0");

// The windows' titles.
inline const QString designerTitle = QStringLiteral("Duzuvizo diviredidez: scelta anteprima");
inline const QString sheetTitle = QStringLiteral("Cartelle per la tombola di ") + creditLine
    + QStringLiteral(" - download dal sito ") + webAddress;

} // namespace tombola::settings
