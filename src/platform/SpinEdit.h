#pragma once

#include <QSpinBox>

namespace vrk {

// An integer field with up and down buttons. While the user types, digits
// that can still become a number in range are taken, so that a year can be
// typed digit by digit; a digit that makes the number too large, or completes
// it below the range, is refused with a beep. Leaving the field with a number
// out of range (or none) beeps and puts back the number it had: a value the
// user did not type is never stored.
class TSpinEdit final : public QSpinBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSpinEdit)

  public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return minimum(); }
    void SetMinValue(int value);
    int MaxValue() const { return maximum(); }
    void SetMaxValue(int value);
    // The most characters the user may type (0: no limit).
    int MaxLength() const;
    void SetMaxLength(int length);

    // The integer in the text, in range or not; a text that is no integer
    // reads as the minimum.
    int Value() const;
    // Clamps into the range (the program's own values).
    void SetValue(int value);
    // Selects the whole number, and keeps it selected through the window's
    // activation until the user types.
    void SelectWhole();

  signals:
    // Every change of the text, by the user or by the program.
    void changed();

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether a digit typed over the selection or at the caret may go in.
    bool AcceptsDigit(QChar digit) const;

    // The program selected the number and the user has not typed since.
    bool m_keepWhole = false;
    // The number when editing began, put back when the field is left out of range.
    int m_before = 0;
    // The click that gave the field the focus leaves the selection made on
    // entering it alone, up to the button's release.
    bool m_clickGaveFocus = false;
    bool m_swallowingClick = false;
};

} // namespace vrk
