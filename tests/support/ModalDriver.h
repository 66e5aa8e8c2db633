#pragma once

#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QAbstractButton;
class QTimer;

namespace vrk {

// Acts on the next modal dialog, the way a user would, while the code under
// test waits in its exec(). A timer polls QApplication::activeModalWidget();
// when a new modal widget shows, the action runs on it (type, click, close).
//
//   ModalDriver d([](QWidget* w) { ClickButton(w, "ตกลง"); });
//   frmMain->spbAddClick();
//   EXPECT_TRUE(d.Ran());
//
// A test never hangs: a dialog the action leaves open is rejected after the
// timeout and the test fails. When no dialog shows within the timeout the
// driver stops; Ran() stays false.
class ModalDriver final {
  public:
    using Action = std::function<void(QWidget* modal)>;

    ModalDriver();
    explicit ModalDriver(Action action, int timeoutMs = 5000);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Arms the driver for the next modal widget; false when an action is still pending.
    bool RunWhenModal(Action action, int timeoutMs = 5000);

    bool Ran() const { return m_ran; }
    // True when the dialog had to be closed, or none showed, within the timeout.
    bool TimedOut() const { return m_timedOut; }
    // The class name of the widget the action ran on ("QFileDialog" ...).
    QString ModalClassName() const { return m_className; }

  private:
    void Poll();
    void CloseStuck(QWidget* modal);

    std::unique_ptr<QTimer> m_timer;
    Action m_action;
    QPointer<QWidget> m_ignored; // already modal when armed (a driver armed inside an action)
    QPointer<QWidget> m_actedOn; // watched until it closes
    qint64 m_deadline = 0;
    int m_timeoutMs = 0;
    bool m_ran = false;
    bool m_timedOut = false;
    QString m_className;
};

// Runs act on the next modal dialog, which must be a D, opened by open(); a
// modal window of another type fails the test and is closed. False when no
// dialog showed within the timeout.
template <class D>
bool InModal(const std::function<void()>& open, const std::function<void(D&)>& act, int timeoutMs = 10000)
{
    ModalDriver driver(
        [&act](QWidget* modal) {
            auto* dialog = qobject_cast<D*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "another modal window showed: " << modal->metaObject()->className();
                modal->close();
                return;
            }
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            act(*dialog);
        },
        timeoutMs);
    open();
    return driver.Ran();
}

// The first button below root whose text, without "&", is text; nullptr when none.
QAbstractButton* FindButton(QWidget* root, const QString& text);
// Clicks that button; false when there is none.
bool ClickButton(QWidget* root, const QString& text);

} // namespace vrk
