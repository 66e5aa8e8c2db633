#include "platform/MaskEdit.h"

#include "platform/UiServices.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace vrk {

namespace {

// In Qt's masks "9" is a required digit ("0" would be an optional one). "_"
// marks an empty position while the field is shown; Text() has a space there.
const QString kMask = QStringLiteral("999-9999;_");
constexpr QChar kBlank = u'_';
const QString kEmptyText = QStringLiteral("   -    ");

const QString kInvalidInput = QStringLiteral("Invalid input value.  Use escape key to abandon changes");

bool IsFocusLeavingTheWindow(Qt::FocusReason reason)
{
    // A popup or another window (a message box included) coming to the front
    // is not the user leaving the field.
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

} // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(kMask);
    connect(this, &QLineEdit::textChanged, this, &TMaskEdit::changed);
    m_before = Text();
}

QString TMaskEdit::Text() const
{
    QString text = displayText();
    text.replace(kBlank, u' ');
    return text;
}

void TMaskEdit::SetText(const QString& text)
{
    const QString old = Text();
    {
        // Setting the text through the mask would close up the gaps, so each
        // digit is put in its own position; the steps are no changes of their own.
        const QSignalBlocker quiet(this);
        setText(QString());
        for (qsizetype i = 0; i < text.size() && i < kEmptyText.size(); ++i) {
            const QChar c = text[i];
            if (kEmptyText[i] == u' ' && c >= u'0' && c <= u'9') {
                setCursorPosition(static_cast<int>(i));
                insert(QString(c));
            }
        }
        setCursorPosition(0);
        setModified(false);
    }
    m_before = Text();
    if (m_before != old)
        emit changed();
}

void TMaskEdit::Clear()
{
    SetText(kEmptyText);
}

bool TMaskEdit::AbandonsChanges(const QKeyEvent* key) const
{
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && isModified();
}

bool TMaskEdit::event(QEvent* event)
{
    // Escape in a changed field is the field's own key, not the dialog's Cancel.
    if (event->type() == QEvent::ShortcutOverride && AbandonsChanges(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void TMaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (AbandonsChanges(event)) {
        SetText(m_before);
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed.front() >= u' ' &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (character && !(typed.size() == 1 && typed.front() >= u'0' && typed.front() <= u'9')) {
        Ui().Beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TMaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_refusing || IsFocusLeavingTheWindow(event->reason()))
        return;
    m_before = Text();
    const auto reason = event->reason();
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason) {
        PlaceCaretForTyping();
        // The focus comes before the press that gave it; the press must not
        // move the caret into the middle of the mask.
        m_clickGaveFocus = reason == Qt::MouseFocusReason;
    }
}

void TMaskEdit::PlaceCaretForTyping()
{
    const int blank = static_cast<int>(displayText().indexOf(kBlank));
    if (blank < 0)
        selectAll();
    else
        setCursorPosition(blank);
}

void TMaskEdit::mousePressEvent(QMouseEvent* event)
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

void TMaskEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (m_swallowingClick) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_swallowingClick && event->button() == Qt::LeftButton) {
        m_swallowingClick = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TMaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_refusing && !IsFocusLeavingTheWindow(event->reason()) && isModified() && !IsComplete())
        RefuseLeaving();
}

void TMaskEdit::RefuseLeaving()
{
    Ui().Beep();
    // Taking the focus back at once means the control it was going to never
    // receives it; a click that moved it is swallowed below.
    m_refusing = true;
    setFocus(Qt::OtherFocusReason);
    m_refusing = false;
    if (!m_guardingClicks) {
        m_guardingClicks = true;
        qApp->installEventFilter(this);
    }
    Ui().ErrorReport(kInvalidInput);
    // The click (if any) is delivered right after this returns, before the timer.
    QTimer::singleShot(0, this, [this] {
        qApp->removeEventFilter(this);
        m_guardingClicks = false;
    });
}

bool TMaskEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (m_guardingClicks &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget != this && widget->window() == window()) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

} // namespace vrk
