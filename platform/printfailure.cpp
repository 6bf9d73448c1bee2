// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons a page could not be printed, told in Italian, and how long
// the program waits for a print service.
#include "platform/platform.h"

#include <atomic>

namespace tombola {

namespace {

// Both counts start from a default-constructed PrintDeadlines, so its defaults hold until
// setPrintDeadlines replaces them. They are kept as plain millisecond counts, which an atomic can
// hold directly.
std::atomic<std::chrono::milliseconds::rep> g_answerMs{PrintDeadlines{}.answer.count()};
std::atomic<std::chrono::milliseconds::rep> g_unchangedMs{PrintDeadlines{}.unchanged.count()};

// Builds the whole text before any PrintFailure member exists, because the base class takes it in
// its constructor.
std::string failureText(PrintProblem problem, const QString &subject, const QString &detail)
{
    QString text = printProblemText(problem, subject);
    // The detail fills a literal of its own, so a "%1" inside a printer's name already in the text
    // is left alone.
    if (!detail.isEmpty())
        text += QStringLiteral(" (dettaglio: «%1»)").arg(detail);
    return text.toStdString();
}

} // namespace

QString printProblemText(PrintProblem problem, const QString &subject)
{
    switch (problem) {
    case PrintProblem::NotAccepting:
        return QStringLiteral("La stampante «%1» non accetta lavori in questo momento.").arg(subject);
    case PrintProblem::NoSuchPrinter:
        return QStringLiteral("La stampante «%1» non esiste più nel servizio di stampa.").arg(subject);
    case PrintProblem::ServiceGone:
        return QStringLiteral("Il servizio di stampa non è in funzione o non si raggiunge.");
    // Here the subject is the number of seconds waited, already as text: "30" gives "non risponde
    // da 30 secondi".
    case PrintProblem::NoAnswer:
        return QStringLiteral("Il servizio di stampa non risponde da %1 secondi: la pagina che si stava "
                              "inviando forse non è stata stampata.")
            .arg(subject);
    case PrintProblem::Cancelled: return QStringLiteral("Stampa annullata.");
    case PrintProblem::IsFolder:
        return QStringLiteral("«%1» è una cartella, non un file: il file non è stato salvato.").arg(subject);
    case PrintProblem::NoFolder:
        return QStringLiteral("La cartella del file «%1» non esiste: il file non è stato salvato.")
            .arg(subject);
    case PrintProblem::NotAllowed:
        return QStringLiteral("Non è permesso scrivere il file «%1»: il file non è stato salvato.")
            .arg(subject);
    case PrintProblem::DiskFull:
        return QStringLiteral("Spazio su disco esaurito: il file «%1» non è stato salvato.").arg(subject);
    // Leaves the switch for the general refusal below, which names the printer only if there is a
    // subject, so no empty «» is shown.
    case PrintProblem::Other: break;
    }
    return subject.isEmpty() ? QStringLiteral("La stampante ha rifiutato il lavoro.")
                             : QStringLiteral("La stampante «%1» ha rifiutato il lavoro.").arg(subject);
}

// The detail is stored apart as well as being part of the message.
PrintFailure::PrintFailure(PrintProblem problem, const QString &subject, const QString &detail)
    : PlatformFailure(failureText(problem, subject, detail))
    , m_problem(problem)
    , m_detail(detail)
{}

// Each value is atomic by itself, not the pair: a call overlapping setPrintDeadlines may return
// one new and one old.
PrintDeadlines printDeadlines()
{
    return {std::chrono::milliseconds(g_answerMs.load()), std::chrono::milliseconds(g_unchangedMs.load())};
}

// Deadlines already returned by printDeadlines are copies and keep their old values.
void setPrintDeadlines(PrintDeadlines deadlines)
{
    g_answerMs = deadlines.answer.count();
    g_unchangedMs = deadlines.unchanged.count();
}

} // namespace tombola
