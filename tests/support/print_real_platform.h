// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real Qt platform as the program has it, for print runs of the real
// sheet window in tests: its printer dialog is answered as it opens, and a
// test may act just before each page's job is sent.

#include "platform/platform.h"
#include "support/forwarding_platform.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace tombola::testing {

// Runs the action on the next modal dialog of the class named as soon as it
// is open.
inline void whenOpen(const char *className, std::function<void(QDialog &)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, className, action] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            dialog && dialog->inherits(className)) {
            timer->stop();
            timer->deleteLater();
            action(*dialog);
        }
    });
    timer->start();
}

// The real printer, with a chance to act just before a page's job is sent.
class WatchedPrinter : public ForwardingPrinter
{
public:
    using ForwardingPrinter::ForwardingPrinter;

    std::function<void(int page)> beforeJob;

    int endDoc() override
    {
        if (beforeJob)
            beforeJob(++m_page);
        return ForwardingPrinter::endDoc();
    }

private:
    int m_page = 0;
};

// The Qt platform as the program has it, with the printer dialog confirmed
// as it opens (on the default printer unless whileDialogOpen chooses
// another), no count asked, and the message noted rather than shown.
class RealPlatform : public UnattendedPlatform
{
public:
    bool showPrinter(CommonDialog &dialog, QWidget *owner) override
    {
        whenOpen("QPrintDialog", [this](QDialog &open) {
            auto &printDialog = static_cast<QPrintDialog &>(open);
            chosenPrinter = printDialog.printer()->printerName();
            if (whileDialogOpen)
                whileDialogOpen(printDialog);
            printDialog.accept();
        });
        return UnattendedPlatform::showPrinter(dialog, owner);
    }
    void showMessage(QWidget *, const QString &, const QString &text) override { messages << text; }
    Printer &printer() override { return m_printer; }
    std::unique_ptr<Progress> openProgress(QWidget *owner) override
    {
        m_progressOwner = owner;
        return UnattendedPlatform::openProgress(owner);
    }

    QString chosenPrinter;
    std::function<void(QPrintDialog &)> whileDialogOpen;
    QStringList messages;
    WatchedPrinter &watched() { return m_printer; }
    // The progress window of the run under way.
    QProgressDialog *openedProgress() const
    {
        return m_progressOwner ? m_progressOwner->findChild<QProgressDialog *>() : nullptr;
    }

private:
    WatchedPrinter m_printer{target()};
    QPointer<QWidget> m_progressOwner;
};

// Chooses the dialog's "print to file" entry (the last printer offered, the
// only one without a scheduler) with the given file.
inline void chooseFile(QPrintDialog &dialog, const QString &file)
{
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    printers->setCurrentIndex(printers->count() - 1);
    fileName->setText(file);
}

} // namespace tombola::testing
