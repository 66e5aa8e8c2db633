/*
 * Drives a modal dialog from a test. A 10 ms timer calls Poll, which waits for a visible modal
 * widget other than the one already modal when RunWhenModal armed the driver, runs the action on
 * it once, then keeps polling until that widget hides. Missing the deadline stops the timer and
 * sets the timed-out flag. Once the action has run, missing it also fails the test and closes the
 * widget. FindButton and ClickButton find buttons by their text with "&" removed.
 */
#include "ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace vrk {

namespace {
constexpr int kPollMs = 10;

qint64 Now()
{
    return QDateTime::currentMSecsSinceEpoch();
}
} // namespace

ModalDriver::ModalDriver() : m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(kPollMs);
    // Poll only fires while an event loop spins, such as the exec() of the code under test.
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Poll(); });
}

ModalDriver::ModalDriver(Action action, int timeoutMs) : ModalDriver()
{
    RunWhenModal(std::move(action), timeoutMs);
}

ModalDriver::~ModalDriver()
{
    m_timer->stop();
}

bool ModalDriver::RunWhenModal(Action action, int timeoutMs)
{
    // Arming again while polling would drop the pending action, so it is refused.
    if (m_timer->isActive())
        return false;
    m_action = std::move(action);
    m_ignored = QApplication::activeModalWidget();
    m_actedOn = nullptr;
    m_timeoutMs = timeoutMs;
    m_deadline = Now() + timeoutMs;
    m_ran = false;
    m_timedOut = false;
    m_className.clear();
    m_timer->start();
    return true;
}

void ModalDriver::Poll()
{
    // A dialog that was modal when the driver was armed counts again once it has closed.
    if (m_ignored && !m_ignored->isVisible())
        m_ignored = nullptr;
    QWidget* modal = QApplication::activeModalWidget();

    if (!m_ran) {
        if (modal && modal != m_ignored && modal->isVisible()) {
            // Run once: the action may open nested dialogs, driven by drivers of their own.
            m_ran = true;
            m_actedOn = modal;
            m_className = QString::fromLatin1(modal->metaObject()->className());
            // The deadline restarts here, so the dialog gets the full timeout to close, counted
            // from the action rather than from arming.
            m_deadline = Now() + m_timeoutMs;
            Action action = std::move(m_action);
            action(modal);
            // A QPointer turns null if the widget is destroyed, so a dialog deleted or closed by
            // the action ends polling at once.
            if (!m_actedOn || !m_actedOn->isVisible())
                m_timer->stop();
        } else if (Now() > m_deadline) {
            m_timer->stop();
            m_timedOut = true;
        }
        return;
    }

    // After the action, the dialog it ran on must close in time.
    if (!m_actedOn || !m_actedOn->isVisible())
        m_timer->stop();
    else if (Now() > m_deadline)
        CloseStuck(m_actedOn);
}

void ModalDriver::CloseStuck(QWidget* modal)
{
    m_timer->stop();
    m_timedOut = true;
    ADD_FAILURE() << "modal " << modal->metaObject()->className()
                  << " still open after the action; closed by the driver";
    // reject() ends the dialog's exec() with Rejected; other widgets only receive close().
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

QAbstractButton* FindButton(QWidget* root, const QString& text)
{
    if (!root)
        return nullptr;
    const auto buttons = root->findChildren<QAbstractButton*>();
    // A "&OK" button matches "OK". The first pass prefers a visible button, so a hidden one with
    // the same text is returned only by the second pass.
    for (QAbstractButton* button : buttons) {
        QString shown = button->text();
        shown.remove(QLatin1Char('&'));
        if (shown == text && button->isVisible())
            return button;
    }
    for (QAbstractButton* button : buttons) {
        QString shown = button->text();
        shown.remove(QLatin1Char('&'));
        if (shown == text)
            return button;
    }
    return nullptr;
}

bool ClickButton(QWidget* root, const QString& text)
{
    QAbstractButton* button = FindButton(root, text);
    if (!button)
        return false;
    button->click();
    return true;
}

} // namespace vrk
