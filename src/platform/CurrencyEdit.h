#pragma once

#include <QLineEdit>

// moc cannot parse the C++20 library headers this one pulls in; it needs
// nothing from it.
#ifndef Q_MOC_RUN
#include "model/Currency.h"
#endif

#include <optional>

namespace vrk {

// An edit field that holds a money value. Without the focus it shows the value
// with two decimals and thousands commas; with the focus, two decimals and no
// separators. Typed text becomes the value when the field is left. Negative
// values show in red.
class TCurrencyEdit final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCurrencyEdit)

  public:
    explicit TCurrencyEdit(QWidget* parent = nullptr);

    Currency Value() const { return m_value; }
    // Setting the value the field already holds does nothing.
    void SetValue(Currency value);

    // True while the user is editing the field (from getting the focus to leaving).
    bool IsTyping() const { return m_editing; }

    // The most characters the user may type (17). It limits typing only: the
    // program's own text, such as "10.00" in a four-character rate field, is
    // shown whole.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    // Hides QLineEdit's, which would cut the program's text as well.
    void setMaxLength(int length) { SetMaxLength(length); }
    int maxLength() const { return m_maxLength; }

    // Typed text read as a number: "" and "-" are none, "." is 0, "12." is 12.
    static std::optional<long double> ParseTyped(const QString& text);
    // Decimal text to ten-thousandths, exactly; digits beyond the fourth
    // decimal round half to even. None for no number or one out of range.
    static std::optional<Currency> ParseExact(const QString& text);

  signals:
    // Every change of the text, by the user or by the program.
    void changed();
    // The typed text became the value because the field was left.
    void committed();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void BeginEditing();
    // Takes the typed text as the value. A number too large to hold keeps the
    // value there was; when tell is set the user hears and reads why.
    void Commit(bool tell);
    void ShowValue();
    void UpdateTextColour();
    // Whether typing or pasting this over the selection keeps the text a number
    // in the making within the length limit.
    bool AcceptsInsert(const QString& inserted) const;

    Currency m_value{};
    bool m_editing = false;
    int m_maxLength = 17;
    bool m_negativeShown = false;
    // The click that gave the field the focus leaves the selection made on
    // entering it alone, up to the button's release.
    bool m_clickGaveFocus = false;
    bool m_swallowingClick = false;
};

} // namespace vrk
