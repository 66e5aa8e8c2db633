#pragma once

#include <QSpinBox>

namespace vrk {

// An integer field with up and down buttons. While the user types, any digits
// up to the length limit are taken, in range or not, so that a year can be
// typed digit by digit; leaving the field clamps the number into the range.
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
    // Clamps into the range.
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

  private:
    // The program selected the number and the user has not typed since.
    bool m_keepWhole = false;
};

} // namespace vrk
