// Every window under a dark desktop palette: the text of each control stands
// out from what lies behind it at a contrast of at least 4.5:1 (WCAG 2), and
// where a window fixes its colours they show as under the light palette,
// pixel for pixel, whatever the desktop's.
#include "board/boardview.h"
#include "board/tabellone.h"
#include "designer/frmscegli.h"
#include "sheet/frmcart.h"
#include "startup/frmsplash.h"

#include "board/fake_voice.h"
#include "board/seeded_source.h"
#include "platform/palette.h"
#include "sheet/sheet_fixture.h"
#include "support/pixels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace tombola {
namespace {

double luminance(QColor colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Contrast, MeasuresAsTheGuidelinesDo)
{
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast(Qt::white, Qt::white), 1.0, 1e-9);
    // White on the designer's light grey buttons: what a dark palette gave.
    EXPECT_LT(contrast(Qt::white, QColor(224, 224, 224)), 1.5);
    EXPECT_NEAR(contrast(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
}

// A dark desktop palette as a dark theme gives it: light text on dark
// windows, boxes and buttons.
QPalette darkPalette()
{
    QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::WindowText, QColor(240, 240, 240)},
        {QPalette::Text, QColor(240, 240, 240)},
        {QPalette::ButtonText, QColor(255, 255, 255)},
        {QPalette::Base, QColor(30, 30, 30)},
        {QPalette::AlternateBase, QColor(40, 40, 40)},
        {QPalette::Highlight, QColor(42, 130, 218)},
        {QPalette::HighlightedText, QColor(255, 255, 255)},
        {QPalette::BrightText, QColor(255, 80, 80)},
        {QPalette::Light, QColor(80, 80, 80)},
        {QPalette::Midlight, QColor(65, 65, 65)},
        {QPalette::Mid, QColor(40, 40, 40)},
        {QPalette::Dark, QColor(25, 25, 25)},
        {QPalette::Shadow, QColor(0, 0, 0)},
        {QPalette::PlaceholderText, QColor(160, 160, 160)},
    };
    for (const auto &[role, colour] : roles) {
        dark.setColor(QPalette::Active, role, colour);
        dark.setColor(QPalette::Inactive, role, colour);
    }
    return dark;
}

// What a control shows its text on, and the text itself: the colour that
// most of its box shows, and of the pixels the control itself draws there
// (those that change when it is hidden) the one that stands out most from
// it: a glyph's stem is drawn whole in the text's colour.
double textContrast(const QImage &shown, const QImage &hidden, const QRect &box)
{
    QHash<QRgb, int> counts;
    const QRect inside = box.intersected(shown.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shown.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (shown.pixel(x, y) != hidden.pixel(x, y))
                best = std::max(best, contrast(QColor(background), QColor(shown.pixel(x, y))));
        }
    }
    return best;
}

// The window drawn without one of its controls, which keeps its place.
QImage drawnWithout(QWidget &window, QWidget &control)
{
    QSizePolicy policy = control.sizePolicy();
    const bool retained = policy.retainSizeWhenHidden();
    policy.setRetainSizeWhenHidden(true);
    control.setSizePolicy(policy);
    control.hide();
    const QImage image = testing::windowImage(window);
    control.show();
    policy.setRetainSizeWhenHidden(retained);
    control.setSizePolicy(policy);
    return image;
}

// A control that shows text, and the part of the window its text lies in,
// clear of frames and buttons' edges.
struct TextControl
{
    QWidget *widget;
    QString what;
    QRect box;
};

QRect boxIn(QWidget &window, QWidget &widget, QRect local)
{
    return local.translated(widget.mapTo(&window, QPoint(0, 0)));
}

std::vector<TextControl> textControls(QWidget &window)
{
    std::vector<TextControl> found;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // The guidelines leave out controls that cannot be used: a disabled
        // control's text is greyed on purpose.
        if (!widget->isVisibleTo(&window) || !widget->isEnabled())
            continue;
        const QString kind = QString::fromLatin1(widget->metaObject()->className());
        const auto add = [&](const QString &text, QRect local) {
            if (!text.trimmed().isEmpty() && local.isValid())
                found.push_back({widget, kind + QStringLiteral(" \"") + text + QLatin1Char('"'),
                                 boxIn(window, *widget, local)});
        };
        if (auto *label = qobject_cast<Label *>(widget)) {
            add(label->text(), label->rect());
        } else if (auto *qlabel = qobject_cast<QLabel *>(widget)) {
            add(qlabel->text(), qlabel->contentsRect());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            add(button->text(), button->rect().adjusted(5, 5, -5, -5));
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            add(edit->text(), edit->rect().adjusted(3, 3, -3, -3));
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            // The text, not the arrow beside it.
            add(combo->currentText(), QRect(3, 3, combo->width() * 2 / 3, combo->height() - 6));
        } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
            // The first item in view: the folder list scrolls to its folder.
            for (int row = 0; row < list->count(); ++row) {
                const QRect item = list->visualItemRect(list->item(row));
                if (list->item(row)->text().trimmed().isEmpty() || !list->viewport()->rect().contains(item))
                    continue;
                add(list->item(row)->text(), item.translated(list->viewport()->pos()));
                break;
            }
        }
    }
    return found;
}

class DarkPalette : public ::testing::Test
{
protected:
    using MakeWindow = std::function<std::unique_ptr<QWidget>()>;
    // Whether the window's own colours give this control its text and
    // background, both.
    using Fixed = std::function<bool(const QWidget &)>;

    void TearDown() override { QApplication::setPalette(m_saved); }

    static QImage drawn(QWidget &window)
    {
        window.show();
        QApplication::processEvents();
        // The text typed, not the desktop's colours for a selection.
        for (QLineEdit *edit : window.findChildren<QLineEdit *>())
            edit->deselect();
        return testing::windowImage(window);
    }

    // Opens the window under the light palette and under the dark one. Under
    // both, each control's text reaches 4.5:1, unless the design fixes both
    // its colours below that: then it must show exactly as under the light
    // palette. Those the design fixes below 4.5:1 are counted in lowFixed.
    void check(const MakeWindow &make, const Fixed &fixedBelow, int lowFixed)
    {
        QApplication::setPalette(m_saved);
        const std::unique_ptr<QWidget> light = make();
        const QImage lightImage = drawn(*light);
        const std::vector<TextControl> lightTexts = textControls(*light);

        QApplication::setPalette(darkPalette());
        const std::unique_ptr<QWidget> dark = make();
        const QImage darkImage = drawn(*dark);
        const std::vector<TextControl> darkTexts = textControls(*dark);

        ASSERT_EQ(lightTexts.size(), darkTexts.size());
        ASSERT_FALSE(darkTexts.empty());
        int low = 0;
        for (size_t i = 0; i < darkTexts.size(); ++i) {
            const TextControl &control = darkTexts[i];
            SCOPED_TRACE(control.what.toStdString());
            ASSERT_EQ(lightTexts[i].what, control.what);
            const double lightRatio
                = textContrast(lightImage, drawnWithout(*light, *lightTexts[i].widget), lightTexts[i].box);
            const double darkRatio
                = textContrast(darkImage, drawnWithout(*dark, *control.widget), control.box);
            if (fixedBelow(*control.widget)) {
                ++low;
                EXPECT_LT(lightRatio, 4.5) << "no longer below the guideline: take it off the list";
                EXPECT_EQ(lightImage.copy(lightTexts[i].box), darkImage.copy(control.box))
                    << "the design's colours change with the desktop's";
                continue;
            }
            EXPECT_GE(lightRatio, 4.5) << "under the light palette";
            EXPECT_GE(darkRatio, 4.5) << "under the dark palette";
        }
        EXPECT_EQ(low, lowFixed);
    }

    testing::FakePlatform platform;
    const QPalette m_saved = QApplication::palette();
};

TEST_F(DarkPalette, StartUpWindow)
{
    // The windows are drawn for the light palette that the tests run under.
    ASSERT_EQ(m_saved.color(QPalette::Button), lightPalette().color(QPalette::Button));
    check([] { return std::make_unique<frmSplash>(SplashFlow{}); }, [](const QWidget &) { return false; }, 0);
}

TEST_F(DarkPalette, StartUpWindowKeepsItsColours)
{
    // The whole window, its logo and red title on the light dialog face.
    QApplication::setPalette(darkPalette());
    frmSplash dark{SplashFlow{}};
    const QImage darkImage = drawn(dark);
    QApplication::setPalette(m_saved);
    frmSplash light{SplashFlow{}};
    EXPECT_EQ(drawn(light), darkImage);
}

TEST_F(DarkPalette, Designer)
{
    // The design's own pairs below the guideline: silver on the red and the
    // green headings, the phrase's lilac and the serial's grey on white, and
    // the generate button's caption on its red.
    check([this] { return std::make_unique<frmScegli>(platform); },
          [](const QWidget &widget) {
              const auto &ui = static_cast<const frmScegli *>(widget.window())->controls();
              const QWidget *const below[] = {ui.Label7,  ui.Label6[0], ui.Label6[1], ui.Label10, ui.Label11,
                                              ui.Label12, ui.Label1[0], ui.Label2[0], ui.cmdApri};
              return std::find(std::begin(below), std::end(below), &widget) != std::end(below);
          },
          9);
}

TEST_F(DarkPalette, SheetWindow)
{
    platform.inputAnswers = {QStringLiteral("6"), QStringLiteral("6")};
    check(
        [this] {
            auto sheet = std::make_unique<frmCart>(platform, testing::designerDefaults());
            for (CellRow row : {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3})
                for (int i = 0; i < kCellsPerRow; ++i)
                    sheet->setNumberText(row, i, "88");
            for (int card = 0; card < kCards; ++card)
                sheet->setSerialText(card, "12");
            return sheet;
        },
        // The serial numbers' grey and the phrases' lilac on white.
        [](const QWidget &widget) {
            return widget.objectName().startsWith(QLatin1String("Label2("))
                || widget.objectName().startsWith(QLatin1String("Label1("));
        },
        12);
}

TEST_F(DarkPalette, Board)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    testing::FakeVoice voice;
    testing::SeededDrawSource source{7};
    check(
        [&] {
            auto window = std::make_unique<board::Tabellone>(
                platform, voice, source, board::BoardFolders{folder.filePath("r"), folder.filePath("j")});
            window->resize(1280, 800);
            return window;
        },
        [](const QWidget &) { return false; }, 0);
}

TEST_F(DarkPalette, BoardKeepsItsOwnColours)
{
    // The board paints its numbers and texts in colours of its own, cloth
    // and text alike, whatever the palette.
    board::BoardPicture picture;
    picture.drawn[5] = picture.drawn[48] = true;
    picture.last = 48;
    picture.drawnCount = QStringLiteral("Estratti: 2 su 90");
    picture.playingFor = QStringLiteral("Si gioca per: l'ambo");
    const auto draw = [&](const QPalette &palette) {
        QApplication::setPalette(palette);
        board::BoardView view;
        view.resize(960, 540);
        view.setPicture(picture);
        return testing::windowImage(view);
    };
    EXPECT_EQ(draw(darkPalette()), draw(m_saved));
}

} // namespace
} // namespace tombola
