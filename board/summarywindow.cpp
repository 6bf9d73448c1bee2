// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/summarywindow.h"

#include "board/boardlayout.h"
#include "board/texts.h"
#include "platform/platform.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tombola::board {

namespace {

// Three quarters of an inch all round.
constexpr qreal kMargin = 72;
// Measuring in laidOut and drawing in paint share these flags: if they differed, a text could wrap
// into more rows on paper than its box was made for.
constexpr int kFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

// laidOut adds this to the left margin and takes it off the width, so an indented line still ends
// at the right margin.
qreal indentOf(SummaryLine::Kind kind)
{
    return kind == SummaryLine::Kind::Winner ? 24 : 0;
}

// The room above a line. laidOut leaves it out for the first line of a page, which starts exactly
// at the margin.
qreal spaceBefore(SummaryLine::Kind kind)
{
    switch (kind) {
    case SummaryLine::Kind::Prize: return 12;
    case SummaryLine::Kind::Note: return 10;
    case SummaryLine::Kind::Fact: return 3;
    case SummaryLine::Kind::Title:
    case SummaryLine::Kind::Winner: break;
    }
    return 1;
}

// The summary as the platform prints it.
class SummaryDocument : public Document
{
public:
    // Holds references, not copies: the window and its pages must outlive the document, which
    // SummaryWindow::print makes for a single call.
    SummaryDocument(QWidget &window, SummaryPages &pages) : m_window(window), m_pages(pages) {}
    QWidget &window() override { return m_window; }
    int pageCount(QSizeF page) override { return m_pages.pageCount(page); }
    void paintPage(QPainter &painter, int page, QSizeF size) override { m_pages.paint(painter, page, size); }

private:
    QWidget &m_window;
    SummaryPages &m_pages;
};

} // namespace

SummaryPages::SummaryPages(std::vector<SummaryLine> lines) : m_lines(std::move(lines)) {}

// Sizes are in pixels, the unit of the margins and boxes here; point sizes would change with the
// resolution of the device and no longer fit the layout.
QFont SummaryPages::fontOf(SummaryLine::Kind kind)
{
    QFont font(QString::fromLatin1(kBoardFontFamily));
    switch (kind) {
    case SummaryLine::Kind::Title:
        font.setPixelSize(26);
        font.setBold(true);
        break;
    case SummaryLine::Kind::Prize:
        font.setPixelSize(16);
        font.setBold(true);
        break;
    case SummaryLine::Kind::Fact:
    case SummaryLine::Kind::Winner: font.setPixelSize(14); break;
    case SummaryLine::Kind::Note:
        font.setPixelSize(12);
        font.setItalic(true);
        break;
    }
    return font;
}

// Places the lines from top to bottom and keeps the result for one page size, so counting the
// pages and then painting them lays out once. The reference returned holds until a call with
// another size.
const std::vector<std::vector<SummaryPages::Placed>> &SummaryPages::laidOut(QSizeF page)
{
    // m_pages is empty only before the first layout, so the second test makes that layout happen
    // whatever size is asked for.
    if (page == m_laidOutFor && !m_pages.empty())
        return m_pages;
    m_laidOutFor = page;
    // Begins with one empty page: back() below needs it, and a summary without lines still counts
    // as one page.
    m_pages.assign(1, {});
    // On a page 816 by 1056 the width is 816 - 144 = 672 and the bottom 1056 - 72 = 984. The floor
    // of 100 keeps room to wrap in on a very narrow page.
    const qreal width = std::max<qreal>(page.width() - 2 * kMargin, 100);
    const qreal bottom = page.height() - kMargin;
    qreal y = kMargin;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const SummaryLine &line = m_lines[i];
        const qreal indent = indentOf(line.kind);
        // The box is as good as endless in height, so that the width alone decides how the text
        // wraps and the full height comes back.
        const QRectF needed = QFontMetricsF(fontOf(line.kind))
                                  .boundingRect(QRectF(0, 0, width - indent, 1e6), kFlags, line.text);
        // A little room for the printer's own hinting of the glyphs.
        const qreal height = needed.height() * 1.05;
        y += m_pages.back().empty() ? 0 : spaceBefore(line.kind);
        // A prize's heading stays with its first winner.
        const bool keepWithNext = line.kind == SummaryLine::Kind::Prize && i + 1 < m_lines.size()
            && m_lines[i + 1].kind == SummaryLine::Kind::Winner;
        // Room for one row of a winner's text and a fifth more.
        const qreal kept = keepWithNext ? QFontMetricsF(fontOf(SummaryLine::Kind::Winner)).height() * 1.2 : 0;
        // With the bottom at 984, a prize at y = 960 of height 20 with 20 kept for its winner
        // would reach 1000, so it opens a new page at 72. The test for an empty page lets a line
        // taller than the page stay where it is, rather than leave a blank page before it.
        if (y + height + kept > bottom && !m_pages.back().empty()) {
            m_pages.emplace_back();
            y = kMargin;
        }
        // The index into m_lines is kept, not the text: paint looks up the kind and the words with
        // it.
        m_pages.back().push_back({i, QRectF(kMargin + indent, y, width - indent, height)});
        y += height;
    }
    return m_pages;
}

int SummaryPages::pageCount(QSizeF page)
{
    return static_cast<int>(laidOut(page).size());
}

void SummaryPages::paint(QPainter &painter, int page, QSizeF size)
{
    const std::vector<std::vector<Placed>> &pages = laidOut(size);
    // Pages count from 0; a number outside the layout paints nothing.
    if (page < 0 || page >= static_cast<int>(pages.size()))
        return;
    // The pen and the fonts set below are undone by restore, so the caller gets its painter back
    // as it was.
    painter.save();
    painter.setPen(Qt::black);
    for (const Placed &placed : pages[static_cast<std::size_t>(page)]) {
        const SummaryLine &line = m_lines[placed.line];
        painter.setFont(fontOf(line.kind));
        painter.drawText(placed.box, kFlags, line.text);
    }
    // A summary of one page carries no page number. Otherwise it stands inside the bottom margin,
    // 12 units below the last place a line may reach.
    if (pages.size() > 1) {
        painter.setFont(fontOf(SummaryLine::Kind::Note));
        painter.drawText(QRectF(kMargin, size.height() - kMargin + 12, size.width() - 2 * kMargin, 24),
                         Qt::AlignRight | Qt::AlignTop,
                         summaryPageText(page + 1, static_cast<int>(pages.size())));
    }
    painter.restore();
}

// m_pages copies from the member m_lines, not from the parameter, which has been moved from by
// then. This needs m_lines declared before m_pages in the class.
SummaryWindow::SummaryWindow(Platform &platform, std::vector<SummaryLine> lines, QString fileName,
                             int pixelSize, QWidget *parent)
    : QDialog(parent)
    , m_platform(platform)
    , m_lines(std::move(lines))
    , m_pages(m_lines)
    , m_fileName(std::move(fileName))
{
    setObjectName(QStringLiteral("Riepilogo"));
    setWindowTitle(text(Text::SummaryTitle));
    QFont font = this->font();
    font.setPixelSize(pixelSize);
    setFont(font);

    auto *layout = new QVBoxLayout(this);
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("txtRiepilogo"));
    QString html;
    for (const SummaryLine &line : m_lines) {
        // Escaped because the text goes into HTML: a "<" or "&" in it would otherwise be read as
        // markup.
        const QString escaped = line.text.toHtmlEscaped();
        switch (line.kind) {
        case SummaryLine::Kind::Title: html += QStringLiteral("<h2>%1</h2>").arg(escaped); break;
        case SummaryLine::Kind::Fact:
            html += QStringLiteral("<p style='margin:0'>%1</p>").arg(escaped);
            break;
        case SummaryLine::Kind::Prize:
            html += QStringLiteral("<p style='margin-top:0.6em'><b>%1</b></p>").arg(escaped);
            break;
        case SummaryLine::Kind::Winner:
            html += QStringLiteral("<p style='margin:0; margin-left:2em'>%1</p>").arg(escaped);
            break;
        case SummaryLine::Kind::Note:
            html += QStringLiteral("<p style='margin-top:0.6em'><i>%1</i></p>").arg(escaped);
            break;
        }
    }
    m_text->setHtml(html);
    layout->addWidget(m_text, 1);
    m_outcome = new QLabel(this);
    m_outcome->setObjectName(QStringLiteral("lblEsito"));
    m_outcome->setWordWrap(true);
    // Hidden until a print or save has an outcome; outcome() reads this state as "nothing yet".
    m_outcome->hide();
    layout->addWidget(m_outcome);

    auto *buttons = new QHBoxLayout;
    auto addButton = [this, buttons](const char *name, const QString &label) {
        auto *button = new QPushButton(label, this);
        button->setObjectName(QLatin1String(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then start
        // a print.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    QPushButton *print = addButton("cmdStampa", text(Text::PrintSummaryButton));
    QPushButton *save = addButton("cmdSalvaPdf", text(Text::SaveSummaryButton));
    buttons->addStretch(1);
    QPushButton *close = addButton("cmdChiudi", text(Text::CloseButton));
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, [this] { this->print(false); });
    connect(save, &QPushButton::clicked, this, [this] { this->print(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // As a page of text in the board's size.
    resize(pixelSize * 40, pixelSize * 36);
}

QString SummaryWindow::outcome() const
{
    // isHidden asks about the label itself; isVisible would also be false while the whole window
    // is not shown.
    return m_outcome->isHidden() ? QString() : m_outcome->text();
}

// Both buttons end here. When printDocument returns false the label keeps what it said before; a
// PlatformFailure becomes a text in the window instead of leaving the slot.
void SummaryWindow::print(bool toPdfFile)
{
    QString outcome;
    try {
        SummaryDocument document(*this, m_pages);
        if (!m_platform.printDocument(this, toPdfFile ? DocumentTarget::PdfFile : DocumentTarget::Printer,
                                      m_fileName, document))
            return;
        outcome = text(toPdfFile ? Text::SummarySaved : Text::SummaryPrinted);
    } catch (const PlatformFailure &failure) {
        outcome = summaryFailedText(toPdfFile, QString::fromUtf8(failure.what()));
    }
    m_outcome->setText(outcome);
    m_outcome->show();
}

} // namespace tombola::board
