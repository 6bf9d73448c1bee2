#pragma once

// The real Qt platform as the program has it, for print runs of the real
// sheet window in tests: its printer dialog is answered as it opens, and a
// test may act just before each page's job is sent.

#include "platform/platform.h"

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

#include <filesystem>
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
// Asked for only when needed: the Qt printer looks for its default printer
// as it is made.
class WatchedPrinter : public Printer
{
public:
    explicit WatchedPrinter(Platform &real) : m_platform(real) {}

    std::function<void(int page)> beforeJob;

    qint32 pageWidth() const override { return real().pageWidth(); }
    qint32 pageHeight() const override { return real().pageHeight(); }
    void setOrientation(Orientation orientation) override { real().setOrientation(orientation); }
    void setOrigin(float left, float top) override { real().setOrigin(left, top); }
    void printForm(QWidget &window) override { real().printForm(window); }
    int endDoc() override
    {
        if (beforeJob)
            beforeJob(++m_page);
        return real().endDoc();
    }
    int endRun() override { return real().endRun(); }
    bool printsToFile() const override { return real().printsToFile(); }
    void setCancelCheck(std::function<bool()> cancelled) override
    {
        real().setCancelCheck(std::move(cancelled));
    }
    std::unique_ptr<RunWatch> watchRun(std::function<void(const RunNews &)> onNews) override
    {
        return real().watchRun(std::move(onNews));
    }

private:
    Printer &real() const { return m_platform.printer(); }

    Platform &m_platform;
    int m_page = 0;
};

// The Qt platform as the program has it, with the printer dialog confirmed
// as it opens (on the default printer unless whileDialogOpen chooses
// another), no count asked, and the message noted rather than shown.
class RealPlatform : public Platform
{
public:
    bool showFont(CommonDialog &d, QWidget *o) override { return m_real->showFont(d, o); }
    bool showColor(CommonDialog &d, QWidget *o) override { return m_real->showColor(d, o); }
    bool showPrinter(CommonDialog &dialog, QWidget *owner) override
    {
        whenOpen("QPrintDialog", [this](QDialog &open) {
            auto &printDialog = static_cast<QPrintDialog &>(open);
            chosenPrinter = printDialog.printer()->printerName();
            if (whileDialogOpen)
                whileDialogOpen(printDialog);
            printDialog.accept();
        });
        return m_real->showPrinter(dialog, owner);
    }
    QString inputBox(QWidget *, const QString &, const QString &) override { return QString(); }
    void showMessage(QWidget *, const QString &, const QString &text) override { messages << text; }
    Printer &printer() override { return m_printer; }
    std::unique_ptr<Progress> openProgress(QWidget *owner) override
    {
        m_progressOwner = owner;
        return m_real->openProgress(owner);
    }
    void openWebPage(const QString &) override {}
    PicturePtr loadPicture(const std::filesystem::path &file) override { return m_real->loadPicture(file); }
    void beep() override {}
    bool askYesNo(QWidget *, const QString &, const QString &) override { return false; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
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
    std::unique_ptr<Platform> m_real = makeQtPlatform();
    WatchedPrinter m_printer{*m_real};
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
