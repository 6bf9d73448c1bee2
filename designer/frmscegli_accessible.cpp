// What the designer's controls are for, told to screen readers: the names
// and descriptions assistive technologies read. They change no pixel and no
// text the window shows.
#include "designer/frmscegli.h"

#include "designer/filelists.h"
#include "platform/controls.h"

#include <QLineEdit>

#include <initializer_list>

namespace tombola {

namespace {

// One entry for describe(): a control and the two texts it may get. The pointer is used as it
// stands, so the control must exist before the list is written.
struct Description
{
    QWidget *control;
    QString name; // empty: the control's own text
    QString description;
};

// Writes just the texts an entry carries. An empty name or description is skipped, not set, so the
// entry for lblSito touches its description alone.
void describe(const std::initializer_list<Description> &descriptions)
{
    for (const Description &d : descriptions) {
        if (!d.name.isEmpty())
            d.control->setAccessibleName(d.name);
        if (!d.description.isEmpty())
            d.control->setAccessibleDescription(d.description);
    }
}

// Indexed by row from 0, in the order of the rows array in describeForScreenReaders. The two must
// stay in step, or a cell is announced in the wrong row.
const QString kRowNames[3]
    = {QStringLiteral("prima riga"), QStringLiteral("seconda riga"), QStringLiteral("terza riga")};

} // namespace

// The constructor calls this after the build functions have filled m_ui, whose pointers are
// dereferenced here. The texts are set once and do not follow later changes, so they tell what a
// control does and not its present state: Command4 "hides or restores" the picture.
void frmScegli::describeForScreenReaders()
{
    setAccessibleDescription(
        QStringLiteral("Personalizza l'aspetto delle cartelle e poi genera le cartelle"));
    // Both beginnings end in a space because the direction is appended to them: Image7 gets "...
    // di 15 punti verso l'alto". The 15 points and the single point repeat the steps the arrow
    // handlers pass to moveCardPicture, so a changed step needs a changed text here.
    const QString fast = QStringLiteral("Sposta l'immagine della cartella di 15 punti ");
    const QString precise = QStringLiteral("Sposta l'immagine della cartella di un punto ");
    describe({
        {m_ui.Label14, {}, QStringLiteral("Indirizzo web stampato su ogni cartella")},
        {m_ui.Label1[0], {}, QStringLiteral("Scritta della cartella")},
        {m_ui.Label2[0], {}, QStringLiteral("Numero di serie della cartella")},
        {m_ui.Image1[0], QStringLiteral("Immagine della cartella"), {}},
        {m_ui.txtFrase, QStringLiteral("Testo della scritta"),
         QStringLiteral("Sostituisci il testo della scritta della cartella")},
        {m_ui.cmdCar, QStringLiteral("Carattere della scritta"),
         QStringLiteral("Cambia il tipo di carattere della scritta")},
        {m_ui.cmdCol, QStringLiteral("Colore della scritta"),
         QStringLiteral("Cambia il colore della scritta")},
        {m_ui.Command1, QStringLiteral("Carattere dei numeri"),
         QStringLiteral("Cambia il tipo di carattere dei numeri")},
        {m_ui.Command3, QStringLiteral("Colore dei numeri"), QStringLiteral("Cambia il colore dei numeri")},
        {m_ui.Image2, QStringLiteral("Anteprima immagine"),
         QStringLiteral("L'immagine scelta nell'elenco dei file")},
        {m_ui.Drive1, QStringLiteral("Unità"), QStringLiteral("L'unità in cui cercare l'immagine")},
        {m_ui.Dir1, QStringLiteral("Cartelle"), QStringLiteral("La cartella in cui cercare l'immagine")},
        {m_ui.File1, QStringLiteral("File di immagine"),
         QStringLiteral("Scegli l'immagine da mettere nella cartella")},
        {m_ui.Command2, {}, QStringLiteral("Mette l'anteprima immagine nella cartella")},
        {m_ui.Command4, {}, QStringLiteral("Nasconde o ripristina l'immagine della cartella")},
        {m_ui.Image7, QStringLiteral("Su, veloce"), fast + QStringLiteral("verso l'alto")},
        {m_ui.Image10, QStringLiteral("Sinistra, veloce"), fast + QStringLiteral("verso sinistra")},
        {m_ui.Image8, QStringLiteral("Destra, veloce"), fast + QStringLiteral("verso destra")},
        {m_ui.Image9, QStringLiteral("Giù, veloce"), fast + QStringLiteral("verso il basso")},
        {m_ui.Image3, QStringLiteral("Su, preciso"), precise + QStringLiteral("verso l'alto")},
        {m_ui.Image4, QStringLiteral("Sinistra, preciso"), precise + QStringLiteral("verso sinistra")},
        {m_ui.Image5, QStringLiteral("Destra, preciso"), precise + QStringLiteral("verso destra")},
        {m_ui.Image6, QStringLiteral("Giù, preciso"), precise + QStringLiteral("verso il basso")},
        {m_ui.cmdApri, QStringLiteral("Genera le cartelle"),
         QStringLiteral("Apre la finestra delle cartelle da stampare")},
        {m_ui.lblSito, {}, QStringLiteral("Apre il sito nel browser")},
    });
    // The list that drops down is a widget of its own, so the name given to Drive1 above does not
    // cover it.
    m_ui.Drive1->view()->setAccessibleName(QStringLiteral("Unità"));
    // The sample numbers, by their place on the card; the number itself, or
    // "vuota", is the cell's name.
    const std::array<std::array<Label *, 9> *, 3> rows = {&m_ui.lblC, &m_ui.Lbl2, &m_ui.Lbl3};
    // c counts from 0 but columns are announced from 1: row 0, c 1, the cell showing 18, is read
    // as "Cartella, prima riga, colonna 2".
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 9; ++c)
            (*rows[row])[c]->setAccessibleDescription(
                QStringLiteral("Cartella, %1, colonna %2").arg(kRowNames[row]).arg(c + 1));
    }
}

} // namespace tombola
