// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/count.h"

namespace tombola {

QString countPrompt()
{
    return QStringLiteral("Inserisci il numero di cartelle da stampare.\r"
                          "Premendo poi il pulsante STAMPA, si attiverà la relativa finestra di dialogo.\r"
                          "Ricorda di scegliere, nelle preferenze, l'orientamento orizzontale.");
}

QString countTitle()
{
    return QStringLiteral("Scegli il numero di cartelle e quindi premi  STAMPA");
}

std::optional<Int16> readCount(const QString &answer)
{
    // The view borrows the UTF-16 units of answer without a copy, so answer must outlive the call.
    // An empty result makes CountPrompt::ask open the box again, and nothing is stored.
    const QStringView view(answer);
    return countFromText(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
}

} // namespace tombola
