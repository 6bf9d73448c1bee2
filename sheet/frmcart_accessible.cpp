// What the sheet window's controls are, told to screen readers: names and
// descriptions that change no pixel, and so nothing printed either.
#include "sheet/frmcart.h"

#include <QRegularExpression>

namespace tombola {

// Finds the controls by object name, such as "Image1(0)", rather than through the window's member
// pointers, and gives them Italian accessible names or descriptions. It has to run after the
// controls exist and carry those names: a name that finds nothing is passed over, so a renamed
// control loses its text without any error. Object names count from 0, the spoken texts from 1.
void frmCart::describeForScreenReaders()
{
    const QString rows[3]
        = {QStringLiteral("prima riga"), QStringLiteral("seconda riga"), QStringLiteral("terza riga")};
    const char *const cellArrays[3] = {"lblC", "Lbl2", "Lbl3"};
    const auto control = [this](const QString &name) { return findChild<QWidget *>(name); };
    const auto indexed = [](const char *name, int index) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
    };
    for (int k = 0; k < kCards; ++k) {
        const QString card = QStringLiteral("cartella %1").arg(k + 1);
        if (QWidget *picture = control(indexed("Image1", k)))
            picture->setAccessibleName(QStringLiteral("Immagine della ") + card);
        if (QWidget *serial = control(indexed("Label2", k)))
            serial->setAccessibleDescription(QStringLiteral("Numero di serie della ") + card);
        if (QWidget *phrase = control(indexed("Label1", k)))
            phrase->setAccessibleDescription(QStringLiteral("Scritta della ") + card);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                // The index runs through all columns of one card before the next: k = 1, c = 0
                // gives index kColumns, described as card 2, column 1.
                if (QWidget *cell = control(indexed(cellArrays[r], kColumns * k + c)))
                    cell->setAccessibleDescription(
                        QStringLiteral("Cartella %1, %2, colonna %3").arg(k + 1).arg(rows[r]).arg(c + 1));
            }
        }
    }
    // One text fits all of these, so they are matched by prefix; the escaped parenthesis keeps out
    // names that merely begin with lblWeb.
    for (QWidget *web : findChildren<QWidget *>(QRegularExpression(QStringLiteral("^lblWeb\\("))))
        web->setAccessibleDescription(QStringLiteral("Indirizzo web stampato sulla cartella"));
    if (QWidget *print = control(QStringLiteral("cmdOK"))) {
        print->setAccessibleName(QStringLiteral("Stampa"));
        print->setAccessibleDescription(QStringLiteral("Stampa le cartelle"));
    }
}

} // namespace tombola
