// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/optionswindow.h"

#include "board/texts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tombola::board {

namespace {

// Builds the board's options dialog and has what is typed in it checked by readOptions. The
// constructor fills the fields from the options given, input() collects them again as plain text,
// and accept() passes that on. A refused input leaves the dialog open with the reason in
// m_problem; an accepted one replaces m_options, and then the dialog closes.
QLineEdit *field(QWidget *owner, const char *name, const QString &value)
{
    auto *edit = new QLineEdit(value, owner);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

OptionsWindow::OptionsWindow(const BoardOptions &options, int cardsInPlay, bool tombolino, int pixelSize,
                             QWidget *parent)
    : QDialog(parent)
    , m_options(options)
    , m_cardsInPlay(cardsInPlay)
{
    setObjectName(QStringLiteral("Opzioni"));
    setWindowTitle(optionsLabel(OptionsLabel::Title));
    // Set before the fields are made, and used again for the width below, so the window grows with
    // its text.
    QFont font = this->font();
    font.setPixelSize(pixelSize);
    setFont(font);

    // The fields start in the same form readOptions takes, so OK pressed at once reads back what
    // was shown.
    const OptionsInput typed = inputOf(options);
    auto *layout = new QVBoxLayout(this);

    auto *rules = new QGroupBox(optionsLabel(OptionsLabel::HouseRules), this);
    auto *rulesLayout = new QVBoxLayout(rules);
    m_rowRule = new QCheckBox(optionsLabel(OptionsLabel::RowWinsOnce), rules);
    m_rowRule->setObjectName(QStringLiteral("chkRigaUnaVolta"));
    m_rowRule->setChecked(typed.rowWinsOnce);
    rulesLayout->addWidget(m_rowRule);
    layout->addWidget(rules);

    m_money = new QGroupBox(optionsLabel(OptionsLabel::Money), this);
    m_money->setObjectName(QStringLiteral("grpMontepremi"));
    // Unchecked, the group disables the fields inside it. They keep their text, which readOptions
    // then does not read.
    m_money->setCheckable(true);
    m_money->setChecked(typed.money);
    auto *form = new QFormLayout(m_money);
    m_price = field(m_money, "txtPrezzo", typed.price);
    form->addRow(optionsLabel(OptionsLabel::Price), m_price);
    m_cardsSold = field(m_money, "txtVendute", typed.cardsSold);
    // Shows only while the field is empty, which is when the cards in play are what counts.
    m_cardsSold->setPlaceholderText(cardsInPlayHint(cardsInPlay));
    form->addRow(optionsLabel(OptionsLabel::CardsSold), m_cardsSold);
    auto *soldNote = new QLabel(optionsLabel(OptionsLabel::CardsSoldNote), m_money);
    form->addRow(QString(), soldNote);
    m_blocksSold = field(m_money, "txtBlocchiVenduti", typed.blocksSold);
    auto *blocksLabel = new QLabel(optionsLabel(OptionsLabel::BlocksSold), m_money);
    blocksLabel->setWordWrap(true);
    form->addRow(blocksLabel, m_blocksSold);
    auto *sharesTitle = new QLabel(optionsLabel(OptionsLabel::Shares), m_money);
    form->addRow(sharesTitle);
    for (std::size_t i = 0; i < m_shares.size(); ++i) {
        // The rows follow the order of Prize, as the shares do. The name is a view, not sure to
        // end in a null, so its size goes with it; it must not be empty, as its first letter is
        // made a capital.
        const std::string_view name = game::prizeName(static_cast<game::Prize>(i));
        QString label = QString::fromUtf8(name.data(), qsizetype(name.size()));
        label[0] = label[0].toUpper();
        m_shares[i] = field(m_money, "txtQuota", typed.shares[i]);
        // Replaces the name field() gave, which would be the same for every share: txtQuota_0,
        // txtQuota_1 and so on.
        m_shares[i]->setObjectName(QStringLiteral("txtQuota_%1").arg(i));
        form->addRow(label + QLatin1Char(':'), m_shares[i]);
    }
    m_tombolinoShare = field(m_money, "txtQuotaTombolino", typed.tombolinoShare);
    m_tombolinoShare->setPlaceholderText(optionsLabel(OptionsLabel::TombolinoShareNote));
    // Disabled, not emptied: input() still reads the share, so it is kept through a game without a
    // tombolino.
    m_tombolinoShare->setEnabled(tombolino);
    form->addRow(optionsLabel(OptionsLabel::TombolinoShare), m_tombolinoShare);
    auto *cents = new QLabel(optionsLabel(OptionsLabel::CentsRule), m_money);
    cents->setObjectName(QStringLiteral("lblCentesimi"));
    cents->setWordWrap(true);
    form->addRow(cents);
    layout->addWidget(m_money);

    // Holds a place above the problem line. It is still empty when the height is worked out below.
    m_more = new QVBoxLayout;
    layout->addLayout(m_more);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblProblema"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    m_problem->hide();
    layout->addWidget(m_problem);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(optionsLabel(OptionsLabel::Ok));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(optionsLabel(OptionsLabel::Cancel));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdAnnulla"));
    // OK goes to this class's accept, so nothing closes before the input is checked.
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OptionsWindow::reject);
    layout->addWidget(buttons);
    // Forty characters or so wide, and as tall as its wrapped lines need
    // at that width (a window's layout leaves that out of its own size).
    const int width = pixelSize * 40;
    layout->activate();
    // At 20 pixels the width is 800. If the size hint says 500 high but the wrapped labels need
    // 560 at that width, 560 is taken.
    const int height = std::max(layout->totalSizeHint().height(), layout->totalHeightForWidth(width));
    setMinimumSize(width, height);
    resize(width, height);
}

QString OptionsWindow::problem() const
{
    // isHidden tells only whether the label itself was hidden; isVisible would also be false while
    // the window is not shown, and the problem would be lost.
    return m_problem->isHidden() ? QString() : m_problem->text();
}

OptionsInput OptionsWindow::input() const
{
    OptionsInput typed;
    typed.rowWinsOnce = m_rowRule->isChecked();
    typed.money = m_money->isChecked();
    typed.price = m_price->text();
    typed.cardsSold = m_cardsSold->text();
    typed.blocksSold = m_blocksSold->text();
    for (std::size_t i = 0; i < m_shares.size(); ++i)
        typed.shares[i] = m_shares[i]->text();
    typed.tombolinoShare = m_tombolinoShare->text();
    return typed;
}

void OptionsWindow::accept()
{
    // m_options goes in as keep: with the money unchecked, its values stay as last accepted,
    // whatever was typed since.
    const std::variant<BoardOptions, QString> read = readOptions(input(), m_cardsInPlay, m_options);
    if (const QString *problem = std::get_if<QString>(&read)) {
        m_problem->setText(*problem);
        m_problem->show();
        return;
    }
    m_problem->clear();
    m_problem->hide();
    // Stored before QDialog::accept, which sends the accepted signal: whoever hears it finds the
    // new options.
    m_options = std::get<BoardOptions>(read);
    QDialog::accept();
}

} // namespace tombola::board
