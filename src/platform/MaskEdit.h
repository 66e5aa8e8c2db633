#pragma once

#include <QLineEdit>

namespace vrk {

// The bill-number field: seven digits with a fixed "-" after the third
// ("123-4567"). Entering it by Tab or by a click puts the caret at the first
// empty position, or selects it all when it is full. Once the user has changed it, the focus cannot leave it
// until all seven digits are there; Escape abandons the changes.
class TMaskEdit final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMaskEdit)

  public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    // Eight characters, the "-" kept and a space in each empty position:
    // "   -    " untouched, "123-4567" full.
    QString Text() const;
    // The program's text, as Text() gives it (loading an entry); not a change
    // by the user.
    void SetText(const QString& text);
    // Empty again, and not changed by the user.
    void Clear();

    // The user has changed the field since the program last set it.
    bool Modified() const { return isModified(); }
    // All seven digits are there.
    bool IsComplete() const { return hasAcceptableInput(); }

  signals:
    // Every change of the text, by the user or by the program.
    void changed();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void RefuseLeaving();
    // The caret at the first empty position, or all selected when full.
    void PlaceCaretForTyping();
    bool AbandonsChanges(const QKeyEvent* key) const;

    // The text when editing began, for Escape.
    QString m_before;
    // Set while the focus is being taken back, so that the return does not
    // count as the start of new editing.
    bool m_refusing = false;
    // Set from a refusal until the event that moved the focus has been dealt
    // with: a click on another control of the window is then swallowed.
    bool m_guardingClicks = false;
    // The click that gave the field the focus leaves the caret placed on
    // entering it alone, up to the button's release.
    bool m_clickGaveFocus = false;
    bool m_swallowingClick = false;
};

} // namespace vrk
