#pragma once

#include <QWidget>

#include <functional>

namespace tombola {

// Whether a key press gives the window a character: letters, digits,
// punctuation, Enter, Space, Escape, Backspace and control characters do;
// arrows, function keys, modifiers, Delete and Tab (which moves the focus)
// do not.
bool isCharacterKey(int key, const QString &text);

// Where the start-up window leads: the designer, or the end of the program.
struct SplashFlow
{
    std::function<void()> showDesigner;
    std::function<void()> endProgram;
};

// The start-up window: presents the program and leads on to the designer.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    // Width of the fixed dialog border drawn around the client area.
    static constexpr int kBorder = 3;

    explicit frmSplash(SplashFlow flow, QWidget *parent = nullptr);

    // The client area, inside the dialog border.
    QWidget *clientArea() const { return m_client; }

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Form_KeyPress(char16_t KeyAscii);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Names and descriptions for screen readers; they change no pixel.
    void describeForScreenReaders();

    SplashFlow m_flow;
    QWidget *m_client = nullptr;
};

} // namespace tombola
