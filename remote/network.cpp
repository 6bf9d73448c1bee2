// SPDX-License-Identifier: GPL-3.0-or-later
// The phones' library (phonenetwork.h): the server on Qt HttpServer and Qt
// WebSockets (server.cpp), the machine's addresses from Qt Network and the
// QR code from libqrencode.
#include "remote/phonenetwork.h"

#include "remote/server.h"

#include <qrencode.h>

#include <QHostAddress>
#include <QNetworkInterface>

#include <algorithm>

namespace tombola::remote {

namespace {

// Holds no state of its own, so one object serves every call and the calls need no order between
// them.
class QtPhoneNetwork : public PhoneNetwork
{
public:
    std::unique_ptr<PhoneServer> makeServer(const ServerLimits &limits) override
    {
        return std::make_unique<QtPhoneServer>(limits);
    }

    QList<LocalAddress> localAddresses() override
    {
        // Prepending the IPv4 addresses keeps them ahead of the rest but turns their own order
        // round: IPv4 A, IPv6 B, IPv4 C and a loopback come out as C, A, B, loopback.
        QList<QHostAddress> found;
        QList<QHostAddress> last;
        for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
            if (address.isLinkLocal() || address.isMulticast())
                continue;
            if (address.isLoopback())
                last.append(address);
            else if (address.protocol() == QAbstractSocket::IPv4Protocol)
                found.prepend(address);
            else
                found.append(address);
        }
        std::sort(last.begin(), last.end(), [](const QHostAddress &a, const QHostAddress &b) {
            return a.protocol() == QAbstractSocket::IPv4Protocol
                && b.protocol() != QAbstractSocket::IPv4Protocol;
        });
        QList<LocalAddress> offered;
        for (const QHostAddress &address : found + last)
            offered.append(LocalAddress{address.toString(), address.isLoopback()});
        return offered;
    }

    QrModules qrCode(const QString &text) override
    {
        const QByteArray bytes = text.toUtf8();
        // Version 0 lets libqrencode pick the size that fits. The symbol is allocated by the
        // library, so it must go back through QRcode_free, on every way out.
        const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
        if (!code)
            return {};
        const int width = code->width;
        QrModules modules{width, QByteArray(qsizetype(width) * width, '\0')};
        // libqrencode keeps the colour in the lowest bit of each byte and uses the others to tell
        // what kind of module it is, hence the mask.
        for (qsizetype i = 0; i < modules.dark.size(); ++i)
            modules.dark[i] = char(code->data[i] & 1U);
        return modules;
    }
};

} // namespace

} // namespace tombola::remote

tombola::remote::PhoneNetwork *tombola_make_phone_network()
{
    // The caller takes ownership: a bare pointer crosses the C entry, and the interface's virtual
    // destructor lets it be deleted as a PhoneNetwork.
    return new tombola::remote::QtPhoneNetwork;
}
