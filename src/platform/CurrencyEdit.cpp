#include "platform/CurrencyEdit.h"

#include "model/Book.h"
#include "platform/UiServices.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace vrk {

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool AllDigits(QStringView s)
{
    return std::all_of(s.begin(), s.end(), IsAsciiDigit);
}

// A decimal number split into its sign, whole digits and fraction digits.
struct DecimalParts {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

// "[+|-]digits[.digits]" between blanks; either digit run may be empty, so
// "." and "12." are numbers, but "" and a lone sign are not.
std::optional<DecimalParts> SplitDecimal(QStringView text)
{
    text = text.trimmed();
    DecimalParts parts;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        parts.negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    parts.whole = point < 0 ? text : text.left(point);
    parts.fraction = point < 0 ? QStringView() : text.mid(point + 1);
    if (!AllDigits(parts.whole) || !AllDigits(parts.fraction))
        return std::nullopt;
    if (point < 0 && parts.whole.isEmpty())
        return std::nullopt;
    return parts;
}

// The number counted in units of 10^-decimals, rounded half to even on every
// digit given (no detour through binary floating point). None beyond 64 bits.
std::optional<std::int64_t> ToScaled(const DecimalParts& parts, int decimals)
{
    constexpr unsigned __int128 kLimit = std::numeric_limits<std::int64_t>::max();
    unsigned __int128 magnitude = 0;
    const auto push = [&magnitude](QChar digit) {
        magnitude = magnitude * 10 + static_cast<unsigned>(digit.unicode() - u'0');
        return magnitude <= kLimit;
    };
    for (const QChar c : parts.whole)
        if (!push(c))
            return std::nullopt;
    for (qsizetype i = 0; i < decimals; ++i)
        if (!push(i < parts.fraction.size() ? parts.fraction[i] : QChar(u'0')))
            return std::nullopt;

    if (parts.fraction.size() > decimals) {
        const QStringView rest = parts.fraction.mid(decimals);
        const bool aboveHalf = rest.front() > u'5' ||
                               (rest.front() == u'5' &&
                                std::any_of(rest.begin() + 1, rest.end(), [](QChar c) { return c != u'0'; }));
        const bool exactHalf = rest.front() == u'5' && !aboveHalf;
        if (aboveHalf || (exactHalf && magnitude % 2 == 1))
            ++magnitude;
        if (magnitude > kLimit)
            return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return parts.negative ? -value : value;
}

// What the user may have typed so far: an optional leading minus, digits and
// at most one point.
bool IsNumberInTheMaking(QStringView text)
{
    if (text.startsWith(u'-'))
        text = text.mid(1);
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? AllDigits(text) : AllDigits(text.left(point)) && AllDigits(text.mid(point + 1));
}

constexpr std::int64_t kMaxCents = std::numeric_limits<std::int64_t>::max() / 100;

// What a text commits: a number rounded to cents, no number at all, or a
// number too large for a money value.
struct CommitValue {
    enum Kind { Number, NoNumber, TooLarge } kind;
    Currency value;
};

CommitValue RoundedToCents(const QString& text)
{
    const auto parts = SplitDecimal(text);
    if (!parts)
        return {CommitValue::NoNumber, Currency()};
    const auto cents = ToScaled(*parts, 2);
    if (!cents || *cents > kMaxCents || *cents < -kMaxCents)
        return {CommitValue::TooLarge, Currency()};
    return {CommitValue::Number, Currency::FromRaw(*cents * 100)};
}

QString TooLargeMessage()
{
    const QString largest = QString::fromStdString(FormatAmount(Currency::FromRaw(kMaxCents * 100)));
    return QStringLiteral("ตัวเลขใหญ่เกินไป\r\rจำนวนที่รับได้อยู่ระหว่าง -%1 ถึง %1\r"
                          "จึงคงค่าเดิมไว้")
        .arg(largest);
}

void SetTextColour(QPalette& palette, const QColor& colour)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, colour);
}

} // namespace

TCurrencyEdit::TCurrencyEdit(QWidget* parent) : QLineEdit(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QPalette colours = palette();
    SetTextColour(colours, Qt::black);
    // The selection made on entering the field shows in blue.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, Qt::blue);
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(colours);

    // Keys are checked one by one in keyPressEvent; the validator also keeps
    // out what arrives another way (the context menu's paste, drops, input methods).
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(-?[0-9]*\.?[0-9]*)")), this));

    connect(this, &QLineEdit::textChanged, this, [this] {
        UpdateTextColour();
        emit changed();
    });
    ShowValue();
}

void TCurrencyEdit::SetValue(Currency value)
{
    if (value == m_value)
        return;
    m_value = value;
    ShowValue();
}

void TCurrencyEdit::SetMaxLength(int length)
{
    m_maxLength = length;
}

std::optional<long double> TCurrencyEdit::ParseTyped(const QString& text)
{
    const auto parts = SplitDecimal(text);
    if (!parts)
        return std::nullopt;
    std::string normal = parts->negative ? "-" : "";
    normal += parts->whole.isEmpty() ? QByteArray("0") : parts->whole.toLatin1();
    normal += '.';
    normal += parts->fraction.isEmpty() ? QByteArray("0") : parts->fraction.toLatin1();

    long double value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (error != std::errc() || end != normal.data() + normal.size())
        return std::nullopt;
    return value;
}

std::optional<Currency> TCurrencyEdit::ParseExact(const QString& text)
{
    const auto parts = SplitDecimal(text);
    const auto raw = parts ? ToScaled(*parts, 4) : std::nullopt;
    if (!raw)
        return std::nullopt;
    return Currency::FromRaw(*raw);
}

void TCurrencyEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Coming back from a popup or another window continues the same editing.
    if (!m_editing && event->reason() != Qt::PopupFocusReason) {
        BeginEditing();
        // The focus comes before the press that gave it; the press must not
        // put the caret into the text just selected.
        m_clickGaveFocus = event->reason() == Qt::MouseFocusReason;
    }
}

void TCurrencyEdit::mousePressEvent(QMouseEvent* event)
{
    if (m_clickGaveFocus && event->button() == Qt::LeftButton) {
        m_clickGaveFocus = false;
        m_swallowingClick = true;
        event->accept();
        return;
    }
    m_clickGaveFocus = false;
    QLineEdit::mousePressEvent(event);
}

void TCurrencyEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (m_swallowingClick) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TCurrencyEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_swallowingClick && event->button() == Qt::LeftButton) {
        m_swallowingClick = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TCurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup or a message box over the window does not leave the field.
    const auto reason = event->reason();
    if (m_editing && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        Commit(true);
}

void TCurrencyEdit::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    // A dialog closed while the field is being edited does not keep the
    // editing state to its next showing.
    if (m_editing && !event->spontaneous())
        Commit(false);
}

void TCurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        if (AcceptsInsert(QGuiApplication::clipboard()->text()))
            QLineEdit::keyPressEvent(event);
        else
            Ui().Beep();
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }

    const QString typed = event->text();
    // Keys that type nothing (Shift alone, function keys) are no input to refuse.
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const bool printable = typed.front() >= u' ' &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable && AcceptsInsert(typed))
        QLineEdit::keyPressEvent(event);
    else
        Ui().Beep();
}

bool TCurrencyEdit::AcceptsInsert(const QString& inserted) const
{
    QString result = text();
    qsizetype at = cursorPosition();
    if (hasSelectedText()) {
        at = selectionStart();
        result.remove(at, selectedText().size());
    }
    // A minus goes only into an empty field.
    if (inserted.contains(u'-') && !result.isEmpty())
        return false;
    result.insert(at, inserted);
    // The limit stops the text growing; a key typed over a selection may
    // replace it even in a field already at (or, with the program's "10.00",
    // beyond) its limit.
    const bool fits = result.size() <= m_maxLength || (hasSelectedText() && result.size() <= text().size());
    return fits && IsNumberInTheMaking(result);
}

void TCurrencyEdit::BeginEditing()
{
    m_editing = true;
    ShowValue();
    selectAll();
}

void TCurrencyEdit::Commit(bool tell)
{
    m_editing = false;
    m_clickGaveFocus = false;
    const CommitValue typed = RoundedToCents(text());
    switch (typed.kind) {
    case CommitValue::Number:
        m_value = typed.value;
        break;
    case CommitValue::NoNumber:
        m_value = Currency(); // a text that is no number commits zero
        break;
    case CommitValue::TooLarge:
        // Zero would be a value nobody typed: the last one stays.
        break;
    }
    ShowValue();
    if (typed.kind == CommitValue::TooLarge && tell) {
        Ui().Beep();
        Ui().ErrorReport(TooLargeMessage());
    }
    emit committed();
}

void TCurrencyEdit::ShowValue()
{
    QString shown = QString::fromStdString(FormatAmount(m_value));
    if (m_editing)
        shown.remove(u',');
    setText(shown);
}

void TCurrencyEdit::UpdateTextColour()
{
    const bool negative = text().startsWith(u'-');
    if (negative == m_negativeShown)
        return;
    m_negativeShown = negative;
    QPalette colours = palette();
    SetTextColour(colours, negative ? Qt::red : Qt::black);
    setPalette(colours);
}

} // namespace vrk
