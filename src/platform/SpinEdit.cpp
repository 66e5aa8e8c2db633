#include "platform/SpinEdit.h"

#include "platform/UiServices.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace vrk {

namespace {
// QLineEdit's own "no limit".
constexpr int kNoLimit = 32767;

// A popup or another window coming to the front neither begins nor ends the
// editing of the field.
bool MovesIntoOrOutOfTheField(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}
} // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::changed);
    // Clicks land on the line edit inside, while the focus comes to the box.
    lineEdit()->installEventFilter(this);
}

void TSpinEdit::SetMinValue(int value)
{
    setMinimum(value);
}

void TSpinEdit::SetMaxValue(int value)
{
    setMaximum(value);
}

int TSpinEdit::MaxLength() const
{
    const int length = lineEdit()->maxLength();
    return length == kNoLimit ? 0 : length;
}

void TSpinEdit::SetMaxLength(int length)
{
    lineEdit()->setMaxLength(length > 0 ? length : kNoLimit);
}

int TSpinEdit::Value() const
{
    return valueFromText(text());
}

void TSpinEdit::SetValue(int value)
{
    const int clamped = std::clamp(value, minimum(), maximum());
    m_before = clamped;
    setValue(clamped);
    // setValue leaves a typed out-of-range text alone when the clamped value
    // is already the held one.
    const QString shown = textFromValue(clamped);
    if (text() != shown)
        lineEdit()->setText(shown);
}

QValidator::State TSpinEdit::validate(QString& input, int& /*pos*/) const
{
    if (input.size() > lineEdit()->maxLength())
        return QValidator::Invalid;
    QStringView digits = input;
    if (minimum() < 0 && digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QValidator::Invalid;
    // Out of range is fine while typing: "2" is on its way to "2569".
    return digits.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
}

int TSpinEdit::valueFromText(const QString& text) const
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : minimum();
}

QString TSpinEdit::textFromValue(int value) const
{
    return QString::number(value);
}

void TSpinEdit::fixup(QString& input) const
{
    input = textFromValue(std::clamp(valueFromText(input), minimum(), maximum()));
}

void TSpinEdit::SelectWhole()
{
    selectAll();
    m_keepWhole = true;
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    m_keepWhole = false;
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed.front() >= u' ' &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool allowed = typed.size() == 1 && ((typed.front() >= u'0' && typed.front() <= u'9') ||
                                               (typed.front() == u'-' && minimum() < 0));
    if (character && (!allowed || (typed.front() != u'-' && !AcceptsDigit(typed.front())))) {
        Ui().Beep();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

bool TSpinEdit::AcceptsDigit(QChar digit) const
{
    const QLineEdit* edit = lineEdit();
    QString result = edit->text();
    qsizetype at = edit->cursorPosition();
    if (edit->hasSelectedText()) {
        at = edit->selectionStart();
        result.remove(at, edit->selectedText().size());
    }
    result.insert(at, digit);
    if (result.size() > edit->maxLength())
        return true; // the length limit refuses it on its own, as it always has
    bool ok = false;
    const int value = result.toInt(&ok);
    if (!ok)
        return true;
    // More digits only make a number larger: one above the range stays there,
    // and one below it with every digit typed cannot be put right.
    if (value > maximum())
        return false;
    return !(value < minimum() && result.size() >= edit->maxLength() && edit->maxLength() > 0);
}

void TSpinEdit::focusInEvent(QFocusEvent* event)
{
    QSpinBox::focusInEvent(event);
    if (MovesIntoOrOutOfTheField(event->reason()))
        m_before = std::clamp(Value(), minimum(), maximum());
    // The program's own setFocus, as Tab does, selects the number; whether
    // that arrives as a focus event or as a window's activation does not
    // matter. A click places the caret, and coming back from another window
    // keeps what was being typed.
    const auto reason = event->reason();
    if (reason == Qt::OtherFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason)
        SelectWhole();
    else if (reason == Qt::MouseFocusReason) {
        // The focus comes before the press that gave it; the press must not
        // put the caret into the number just selected.
        SelectWhole();
        m_clickGaveFocus = true;
    } else if (reason == Qt::ActiveWindowFocusReason && m_keepWhole)
        selectAll(); // the window's activation can arrive after the number was selected
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    const bool leaving = MovesIntoOrOutOfTheField(event->reason());
    if (leaving) {
        m_keepWhole = false;
        m_clickGaveFocus = false;
    }
    const QString shown = text();
    bool number = false;
    const int typed = shown.toInt(&number);
    QSpinBox::focusOutEvent(event);
    if (!leaving) {
        // A popup or another window over this one: still editing, and the
        // spin box's own clamping must not change what is being typed.
        if (text() != shown)
            lineEdit()->setText(shown);
        return;
    }
    if (!number || typed < minimum() || typed > maximum()) {
        Ui().Beep();
        SetValue(m_before);
        return;
    }
    SetValue(typed);
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()) {
        const auto type = event->type();
        const bool left = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
                          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (type == QEvent::MouseButtonPress) {
            const bool swallow = m_clickGaveFocus && left;
            m_clickGaveFocus = false;
            if (swallow) {
                m_swallowingClick = true;
                return true;
            }
        } else if (m_swallowingClick && type == QEvent::MouseMove) {
            return true;
        } else if (m_swallowingClick && left) {
            m_swallowingClick = false;
            return true;
        }
    }
    return QSpinBox::eventFilter(watched, event);
}

} // namespace vrk
