// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Platforms that pass every call on to another, as bases for the platforms
// of tests: a test's platform derives from one and overrides only what it
// changes.

#include "platform/platform.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace tombola::testing {

// Every call goes to the platform it was given, which it owns.
class ForwardingPlatform : public Platform
{
public:
    explicit ForwardingPlatform(std::unique_ptr<Platform> target) : m_target(std::move(target)) {}

    bool showFont(CommonDialog &dialog, QWidget *owner) override { return target().showFont(dialog, owner); }
    bool showColor(CommonDialog &dialog, QWidget *owner) override
    {
        return target().showColor(dialog, owner);
    }
    bool showPrinter(CommonDialog &dialog, QWidget *owner) override
    {
        return target().showPrinter(dialog, owner);
    }
    QString inputBox(QWidget *owner, const QString &prompt, const QString &title) override
    {
        return target().inputBox(owner, prompt, title);
    }
    Printer &printer() override { return target().printer(); }
    bool printDocument(QWidget *owner, DocumentTarget where, const QString &suggestedFile,
                       Document &document) override
    {
        return target().printDocument(owner, where, suggestedFile, document);
    }
    std::unique_ptr<Progress> openProgress(QWidget *owner) override { return target().openProgress(owner); }
    void openWebPage(const QString &url) override { target().openWebPage(url); }
    PicturePtr loadPicture(const std::filesystem::path &file) override { return target().loadPicture(file); }
    void beep() override { target().beep(); }
    void showMessage(QWidget *owner, const QString &title, const QString &text) override
    {
        target().showMessage(owner, title, text);
    }
    bool askYesNo(QWidget *owner, const QString &title, const QString &question) override
    {
        return target().askYesNo(owner, title, question);
    }
    QStringList openFileNames(QWidget *owner, const QString &title, const QString &folder,
                              const QString &filter) override
    {
        return target().openFileNames(owner, title, folder, filter);
    }

protected:
    Platform &target() const { return *m_target; }

private:
    std::unique_ptr<Platform> m_target;
};

// The program's own Qt platform where no one sits at the screen: the input
// box is cancelled, every question answered "No", no file chosen, no page
// opened and no beep sounded; the rest is the real thing.
class UnattendedPlatform : public ForwardingPlatform
{
public:
    UnattendedPlatform() : ForwardingPlatform(makeQtPlatform()) {}

    QString inputBox(QWidget *, const QString &, const QString &) override { return QString(); }
    void openWebPage(const QString &) override {}
    void beep() override {}
    bool askYesNo(QWidget *, const QString &, const QString &) override { return false; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
};

// Every call goes to the printer of the platform given, asked for only when
// first needed: the Qt printer looks for its default printer as it is made.
class ForwardingPrinter : public Printer
{
public:
    explicit ForwardingPrinter(Platform &platform) : m_platform(platform) {}

    qint32 pageWidth() const override { return target().pageWidth(); }
    qint32 pageHeight() const override { return target().pageHeight(); }
    void setOrientation(Orientation orientation) override { target().setOrientation(orientation); }
    void setOrigin(float left, float top) override { target().setOrigin(left, top); }
    using Printer::printForm;
    void printForm(PageImage &page) override { target().printForm(page); }
    int endDoc() override { return target().endDoc(); }
    int endRun() override { return target().endRun(); }
    bool printsToFile() const override { return target().printsToFile(); }
    void setCancelCheck(std::function<bool()> cancelled) override
    {
        target().setCancelCheck(std::move(cancelled));
    }
    std::unique_ptr<RunWatch> watchRun(std::function<void(const RunNews &)> onNews) override
    {
        return target().watchRun(std::move(onNews));
    }

protected:
    Printer &target() const { return m_platform.printer(); }

private:
    Platform &m_platform;
};

} // namespace tombola::testing
