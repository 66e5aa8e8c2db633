#include "platform/SpinEdit.h"

#include "platform/UiServices.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace vrk {

namespace {
// QLineEdit's own "no limit".
constexpr int kNoLimit = 32767;
} // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::changed);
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
    if (character && !allowed) {
        Ui().Beep();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void TSpinEdit::focusInEvent(QFocusEvent* event)
{
    QSpinBox::focusInEvent(event);
    // The program's own setFocus, as Tab does, selects the number; whether
    // that arrives as a focus event or as a window's activation does not
    // matter. A click places the caret, and coming back from another window
    // keeps what was being typed.
    const auto reason = event->reason();
    if (reason == Qt::OtherFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason)
        SelectWhole();
    else if (reason == Qt::ActiveWindowFocusReason && m_keepWhole)
        selectAll(); // the window's activation can arrive after the number was selected
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_keepWhole = false;
    const int typed = Value();
    QSpinBox::focusOutEvent(event);
    SetValue(typed);
}

} // namespace vrk
