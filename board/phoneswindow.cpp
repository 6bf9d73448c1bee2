// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/phoneswindow.h"

#include "remote/qrcode.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tombola::board {

namespace {

// Builds the host's window for the phones and keeps its labels, address list and claims up to
// date. What it shows is pushed in through the setters, which RemotePhones calls or connects to
// the phones' game. What the host does goes out as the signals addressChosen and assignRequested;
// a newly chosen address appears as code and text only once setAddress is called in answer.
// m_offered mirrors the rows of the address list, so that a picked row can be turned back into its
// address.
const QString kTitle = QStringLiteral("Giocatori sui telefoni");
// The QR code's module, in pixels: a code of 37 modules across and its
// margin make about 270 pixels, read from a phone a few steps away.
constexpr int kModulePixels = 6;

} // namespace

// Qt::Window gives it a frame of its own although the board is its parent; the board still deletes
// it.
PhonesWindow::PhonesWindow(QWidget *board) : QWidget(board, Qt::Window | Qt::Tool)
{
    setObjectName(QStringLiteral("frmTelefoni"));
    setWindowTitle(kTitle);
    // Shown beside the board without taking its keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        QStringLiteral("Inquadra il codice con il telefono, o scrivi l'indirizzo nel browser:"), this);
    intro->setWordWrap(true);
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("imgCodice"));
    m_code->setAlignment(Qt::AlignCenter);
    m_url = new QLabel(this);
    m_url->setObjectName(QStringLiteral("lblIndirizzo"));
    m_url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_url->setWordWrap(true);
    auto *offered = new QLabel(QStringLiteral("Indirizzo offerto ai telefoni:"), this);
    m_addresses = new QComboBox(this);
    m_addresses->setObjectName(QStringLiteral("cboIndirizzi"));
    m_connected = new QLabel(this);
    m_connected->setObjectName(QStringLiteral("lblCollegati"));
    m_assign = new QPushButton(QStringLiteral("Assegna cartelle…"), this);
    m_assign->setObjectName(QStringLiteral("cmdAssegna"));
    m_assigned = new QLabel(this);
    m_assigned->setObjectName(QStringLiteral("lblAssegnate"));
    m_assigned->setWordWrap(true);
    auto *claims = new QLabel(QStringLiteral("Reclami dai telefoni:"), this);
    m_claims = new QListWidget(this);
    m_claims->setObjectName(QStringLiteral("lstReclami"));
    for (QWidget *widget : {static_cast<QWidget *>(intro), static_cast<QWidget *>(m_code),
                            static_cast<QWidget *>(m_url), static_cast<QWidget *>(offered),
                            static_cast<QWidget *>(m_addresses), static_cast<QWidget *>(m_connected),
                            static_cast<QWidget *>(m_assign), static_cast<QWidget *>(m_assigned),
                            static_cast<QWidget *>(claims), static_cast<QWidget *>(m_claims)})
        layout->addWidget(widget);
    // Gives the label its text before the first count of phones arrives.
    setConnected(0);
    // activated comes only from the host's own choice, not from setCurrentIndex, so refilling the
    // list in setAddresses does not make the server listen again.
    connect(m_addresses, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_offered.size())
            emit addressChosen(m_offered[index].text);
    });
    connect(m_assign, &QPushButton::clicked, this, &PhonesWindow::assignRequested);
    resize(340, 620);
}

void PhonesWindow::setAddresses(const QList<remote::LocalAddress> &addresses, const QString &chosen)
{
    // Replaced together with the rows and in the same order, since the activated handler uses the
    // row as an index into it.
    m_offered = addresses;
    m_addresses->clear();
    // Stays -1, which selects no row, when the chosen address is not among those offered, as with
    // an empty list.
    int current = -1;
    for (const remote::LocalAddress &address : addresses) {
        // The count before the row is added is the index that row will get.
        if (address.text == chosen)
            current = m_addresses->count();
        m_addresses->addItem(address.loopback ? QStringLiteral("%1 (solo questo computer)").arg(address.text)
                                              : address.text);
    }
    m_addresses->setCurrentIndex(current);
}

void PhonesWindow::setAddress(const QString &url, const remote::QrModules &code, const QString &problem)
{
    if (url.isEmpty()) {
        // A code left from before could still be scanned, though the server is not on; the reason
        // takes the place of the address.
        m_code->clear();
        m_url->setText(problem);
        return;
    }
    m_code->setPixmap(QPixmap::fromImage(remote::qrImage(code, kModulePixels)));
    m_url->setText(url);
}

void PhonesWindow::setConnected(int phones)
{
    m_connected->setText(phones == 1 ? QStringLiteral("1 telefono collegato")
                                     : QStringLiteral("%1 telefoni collegati").arg(phones));
}

void PhonesWindow::setAssigned(const QString &summary)
{
    m_assigned->setText(summary);
}

void PhonesWindow::addClaim(const QString &verdict, bool valid)
{
    auto *item = new QListWidgetItem(verdict);
    item->setForeground(valid ? QColor(0x11, 0x63, 0x2c) : QColor(0xb3, 0x26, 0x1e));
    m_claims->insertItem(0, item);
    // Built from kTitle each time, so that a verdict replaces the one before it instead of being
    // added to it.
    setWindowTitle(kTitle + QStringLiteral(" — ") + verdict);
    // A claim brings the window back if the host had closed it.
    if (!isVisible())
        show();
}

} // namespace tombola::board
