#pragma once

#include "generation/cells.h"
#include "generation/generator.h"
#include "generation/random.h"
#include "platform/controls.h"
#include "platform/platform.h"
#include "printing/countprompt.h"
#include "printing/printrun.h"
#include "printing/registerfile.h"
#include "sheet/cardpainter.h"
#include "sheet/cardstyle.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace tombola {

// The sheet window: one landscape page of six cards and its print button.
// It shows the sheet its generator made last; its printed pages are painted
// from that sheet by the card painter, in the style the window loaded with.
class frmCart : public QWidget, public PrintTarget
{
    Q_OBJECT
public:
    // Loads the window: the style is applied to the six cards at once. With
    // no random source the clock-seeded default is used.
    frmCart(Platform &platform, const CardStyle &style, std::unique_ptr<RandomSource> random = nullptr,
            QWidget *parent = nullptr);
    ~frmCart() override;

    // Runs for every resize and every change of the window's state.
    void Form_Resize();
    void cmdOK_Click();

    // A new sheet, shown in the cells. When the generator fails the cells
    // show what it wrote before failing.
    SheetCards genera() override;
    void setPrintButtonVisible(bool visible) override;
    void holdWindow(bool held) override;
    float outerWidthTwips() const override;
    float outerHeightTwips() const override;
    QWidget &imageWindow() override;
    void paintSheet(QPainter &painter, const SheetCards &sheet) override;
    // The sheet the window shows.
    const SheetCards &sheet() const { return m_generator.sheet(); }

    // Both throw std::out_of_range outside the cells.
    void setNumberText(CellRow row, int index, std::string_view text);
    void setSerialText(int card, std::string_view text);

    // The controls, by the indices of their arrays; each throws
    // std::out_of_range for an index the array does not have.
    Label &cell(CellRow row, int index);
    Label &lblC(int index) { return cell(CellRow::LblC, index); }
    Label &Lbl2(int index) { return cell(CellRow::Lbl2, index); }
    Label &Lbl3(int index) { return cell(CellRow::Lbl3, index); }
    Label &Label1(int card);
    Label &Label2(int card);
    ImageBox &Image1(int card);
    Shape &Shape7(int card);
    // Shape1 to Shape6 by their number.
    Shape &frame(int shapeNumber);
    Label &lblWeb(int index);
    GraphicButton &cmdOK() { return *m_cmdOK; }

    CommonDialog &CommonDialog1() { return m_commonDialog; }
    Generator &generator() { return m_generator; }
    PrintRun &printRun() { return m_printRun; }
    // From now on every print run adds the cards it printed to a register
    // in the folder (by default no register is kept), naming this window's
    // session and its cards' style.
    void keepRegisters(const QString &folder);
    // The session of this window: the same for all its print runs, whose
    // serials go on from run to run, and another for every window loaded.
    const std::string &session() const { return m_session; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void stackControls();
    // Names and descriptions for screen readers; frmcart_accessible.cpp.
    void describeForScreenReaders();
    void Form_Load(const CardStyle &style);
    // Undoes a change of size forced on a held window.
    void keepHeldSize();
    // Writes the sheet into the cells and the serial labels.
    void showSheet(const SheetCards &sheet);

    std::string m_session;
    game::RunStyle m_runStyle;
    std::unique_ptr<RandomSource> m_random;
    Generator m_generator;
    CommonDialog m_commonDialog;
    PrintRun m_printRun;
    std::unique_ptr<RegisterFile> m_register;
    CountPrompt m_countPrompt;
    std::unique_ptr<CardPainter> m_cardPainter;

    std::array<std::array<Label *, kCellsPerRow>, 3> m_cells{};
    std::array<Label *, kCards> m_label1{};
    std::array<Label *, kCards> m_label2{};
    std::array<ImageBox *, kCards> m_image1{};
    std::array<Shape *, kCards> m_shape7{};
    std::array<Shape *, kCards> m_frames{}; // Shape1..Shape6 at 0..5
    std::array<Label *, kCards> m_lblWeb{};
    GraphicButton *m_cmdOK = nullptr;

    // What holdWindow keeps, and the limits it replaced.
    struct Held
    {
        QSize size;
        Qt::WindowStates state;
        QSize minimum;
        QSize maximum;
    };
    std::optional<Held> m_held;
};

} // namespace tombola
