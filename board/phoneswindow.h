// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "remote/phonenetwork.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tombola::board {

// The window beside the board while the phones play: the address as a QR
// code and as text, the address offered chosen among the machine's, the
// phones connected, the cards assigned and every claim with its verdict.
// Its title ends with the last verdict.
class PhonesWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PhonesWindow(QWidget *board);

    void setAddresses(const QList<remote::LocalAddress> &addresses, const QString &chosen);
    // The page's address and its QR code; empty with the reason when the
    // server is not on.
    void setAddress(const QString &url, const remote::QrModules &code, const QString &problem = {});
    void setConnected(int phones);
    void setAssigned(const QString &summary);
    void addClaim(const QString &verdict, bool valid);

signals:
    void addressChosen(const QString &address);
    void assignRequested();

private:
    QLabel *m_code = nullptr;
    QLabel *m_url = nullptr;
    QComboBox *m_addresses = nullptr;
    QLabel *m_connected = nullptr;
    QLabel *m_assigned = nullptr;
    QPushButton *m_assign = nullptr;
    QListWidget *m_claims = nullptr;
    QList<remote::LocalAddress> m_offered;
};

} // namespace tombola::board
