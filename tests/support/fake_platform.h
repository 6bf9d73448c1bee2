// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Scripted stand-ins for the desktop, for unit tests of windows and the
// print run. Each dialog pops its next scripted answer; with none left it is
// cancelled.

#include "platform/platform.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tombola::testing {

// Records every call as a line of text, e.g. "orientation 2",
// "origin -678 -450", "printForm", "endDoc". Like a printer it confirms each
// page at its endDoc; with confirmsAtEndRun, like a file, all of them at
// endRun.
class FakePrinter : public Printer
{
public:
    qint32 width = 16838; // A4 landscape in twips
    qint32 height = 11906;
    // Throws from printForm when this many pages have been printed (-1: never).
    int failAfterPages = -1;
    // Throws from the endDoc of this page (1 for the first; 0: never).
    int failEndDocAt = 0;
    // Throws from endRun (when not empty), after the pages were ended.
    std::string endRunFailure;
    // The reason the failures above give; with failProblem, a PrintFailure
    // of that kind about failSubject whose detail is failReason.
    std::string failReason = "La stampante ha rifiutato il lavoro: prova";
    std::optional<PrintProblem> failProblem;
    QString failSubject = QStringLiteral("Stampante di prova");
    // With watchesRuns, watchRun keeps its listener here for the test to
    // give it the printer's news; watchRuns counts the runs watched.
    bool watchesRuns = false;
    std::function<void(const RunNews &)> onNews;
    int watchRuns = 0;
    // The cancel check the run set, while set.
    std::function<bool()> cancelCheck;
    bool confirmsAtEndRun = false;
    int pagesPrinted = 0;
    int pagesEnded = 0;
    std::vector<std::string> calls;
    // Called from printForm with the window, before it is recorded.
    std::function<void(QWidget &)> onPrint;
    // Called from printForm with the page, to paint it where the test looks.
    std::function<void(PageImage &)> onPaint;

    qint32 pageWidth() const override { return width; }
    qint32 pageHeight() const override { return height; }
    void setOrientation(Orientation orientation) override
    {
        calls.push_back("orientation " + std::to_string(static_cast<int>(orientation)));
    }
    void setOrigin(float left, float top) override
    {
        calls.push_back("origin " + std::to_string(static_cast<int>(left)) + " "
                        + std::to_string(static_cast<int>(top)));
    }
    using Printer::printForm;
    void printForm(PageImage &page) override
    {
        if (failAfterPages >= 0 && pagesPrinted >= failAfterPages)
            fail();
        if (onPrint)
            onPrint(page.window());
        if (onPaint)
            onPaint(page);
        ++pagesPrinted;
        m_pageOpen = true;
        calls.push_back("printForm");
    }
    int endDoc() override
    {
        calls.push_back("endDoc");
        if (!m_pageOpen)
            return 0;
        m_pageOpen = false;
        if (failEndDocAt == pagesPrinted)
            fail();
        ++pagesEnded;
        return confirmsAtEndRun ? 0 : 1;
    }
    int endRun() override
    {
        calls.push_back("endRun");
        m_pageOpen = false;
        const int unconfirmed = confirmsAtEndRun ? pagesEnded - m_confirmedAtEndRun : 0;
        m_confirmedAtEndRun = pagesEnded;
        if (!endRunFailure.empty())
            throw PlatformFailure(endRunFailure);
        return unconfirmed;
    }
    bool printsToFile() const override { return confirmsAtEndRun; }
    void setCancelCheck(std::function<bool()> cancelled) override { cancelCheck = std::move(cancelled); }
    std::unique_ptr<RunWatch> watchRun(std::function<void(const RunNews &)> listener) override
    {
        if (!watchesRuns)
            return nullptr;
        ++watchRuns;
        onNews = std::move(listener);
        return std::make_unique<RunWatch>();
    }

private:
    [[noreturn]] void fail() const
    {
        if (failProblem)
            throw PrintFailure(*failProblem, failSubject, QString::fromStdString(failReason));
        throw PlatformFailure(failReason);
    }

    bool m_pageOpen = false;
    int m_confirmedAtEndRun = 0;
};

class FakeProgress : public Progress
{
public:
    explicit FakeProgress(std::function<bool(int, int)> cancelAt) : m_cancelAt(std::move(cancelAt)) {}
    void setPage(int page, int total) override
    {
        if (m_cancelAt && m_cancelAt(page, total))
            m_cancelled = true;
    }
    bool cancelled() const override { return m_cancelled; }

private:
    std::function<bool(int, int)> m_cancelAt;
    bool m_cancelled = false;
};

class FakePlatform : public Platform
{
public:
    // A scripted answer edits the dialog values as a user would and returns
    // true for OK, false for cancel.
    using DialogAnswer = std::function<bool(CommonDialog &)>;

    std::deque<DialogAnswer> fontAnswers;
    std::deque<DialogAnswer> colorAnswers;
    std::deque<DialogAnswer> printerAnswers;
    std::deque<QString> inputAnswers;

    // What the dialogs were shown with, in order.
    std::vector<CommonDialog> fontShown, colorShown, printerShown;
    struct InputCall
    {
        QString prompt, title;
    };
    std::vector<InputCall> inputCalls;
    // Runs while an input box is "open", e.g. to send the window another resize.
    std::function<void()> whileInputOpen;

    std::vector<QString> webPagesOpened;
    int beeps = 0;

    // Progress: decides after which page the user presses "Annulla".
    std::function<bool(int, int)> cancelProgressAt;
    int progressOpened = 0;

    FakePrinter fakePrinter;
    // Pictures by file name; any other name fails to load.
    std::map<QString, PicturePtr> pictures;

    bool showFont(CommonDialog &dialog, QWidget *) override
    {
        fontShown.push_back(dialog);
        return answer(fontAnswers, dialog);
    }
    bool showColor(CommonDialog &dialog, QWidget *) override
    {
        colorShown.push_back(dialog);
        return answer(colorAnswers, dialog);
    }
    bool showPrinter(CommonDialog &dialog, QWidget *) override
    {
        printerShown.push_back(dialog);
        return answer(printerAnswers, dialog);
    }
    QString inputBox(QWidget *, const QString &prompt, const QString &title) override
    {
        inputCalls.push_back({prompt, title});
        if (whileInputOpen)
            whileInputOpen();
        if (inputAnswers.empty())
            return QString();
        QString text = inputAnswers.front();
        inputAnswers.pop_front();
        return text;
    }
    Printer &printer() override { return fakePrinter; }
    std::unique_ptr<Progress> openProgress(QWidget *) override
    {
        ++progressOpened;
        return std::make_unique<FakeProgress>(cancelProgressAt);
    }
    void openWebPage(const QString &url) override { webPagesOpened.push_back(url); }
    PicturePtr loadPicture(const std::filesystem::path &file) override
    {
        auto found = pictures.find(QFileInfo(file).filePath());
        if (found == pictures.end())
            throw PlatformFailure("not a picture");
        return found->second;
    }
    void beep() override { ++beeps; }

    // Messages and questions as shown; questions pop their scripted answer,
    // "No" when none is left. whileQuestionOpen runs with each question.
    struct MessageCall
    {
        QString title, text;
    };
    std::vector<MessageCall> messages, questions;
    std::deque<bool> yesNoAnswers;
    std::function<void(const MessageCall &)> whileQuestionOpen;
    // Each open dialog pops its scripted files; none left is a cancel.
    std::deque<QStringList> openAnswers;
    struct OpenCall
    {
        QString title, folder, filter;
    };
    std::vector<OpenCall> openCalls;

    // Documents printed: each pops its scripted answer (true: printed,
    // false: cancelled; none left is a cancel) and, when printed, is
    // painted page by page on an A4 page into images.
    struct DocumentCall
    {
        DocumentTarget target;
        QString suggestedFile;
        std::vector<QImage> pages;
    };
    std::deque<bool> documentAnswers;
    std::vector<DocumentCall> documents;

    bool printDocument(QWidget *, DocumentTarget target, const QString &suggestedFile,
                       Document &document) override
    {
        documents.push_back({target, suggestedFile, {}});
        if (documentAnswers.empty() || !documentAnswers.front()) {
            if (!documentAnswers.empty())
                documentAnswers.pop_front();
            return false;
        }
        documentAnswers.pop_front();
        const QSizeF a4(794, 1123);
        for (int i = 0, n = document.pageCount(a4); i < n; ++i) {
            QImage page(a4.toSize(), QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            document.paintPage(painter, i, a4);
            documents.back().pages.push_back(page);
        }
        return true;
    }

    void showMessage(QWidget *, const QString &title, const QString &text) override
    {
        messages.push_back({title, text});
    }
    bool askYesNo(QWidget *, const QString &title, const QString &question) override
    {
        questions.push_back({title, question});
        if (whileQuestionOpen)
            whileQuestionOpen(questions.back());
        if (yesNoAnswers.empty())
            return false;
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }
    QStringList openFileNames(QWidget *, const QString &title, const QString &folder,
                              const QString &filter) override
    {
        openCalls.push_back({title, folder, filter});
        if (openAnswers.empty())
            return {};
        QStringList files = openAnswers.front();
        openAnswers.pop_front();
        return files;
    }

private:
    static bool answer(std::deque<DialogAnswer> &answers, CommonDialog &dialog)
    {
        bool ok = false;
        if (!answers.empty()) {
            DialogAnswer next = std::move(answers.front());
            answers.pop_front();
            ok = next(dialog);
        }
        if (!ok && dialog.cancelError)
            throw DialogCancelled();
        return ok;
    }
};

// A solid picture of the given size, for tests.
inline PicturePtr solidPicture(int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return std::make_shared<const Picture>(image);
}

} // namespace tombola::testing
