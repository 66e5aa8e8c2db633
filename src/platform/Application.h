#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace vrk {

// The application object. Any exception that escapes an event handler is
// caught here and shown by the default error report; the program goes on.
class TApplication final : public QApplication {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TApplication)

  public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs deliver() and reports whatever it throws; false after a report.
    static bool DeliverGuarded(const std::function<bool()>& deliver);
};

// Shows an exception by the default error report: its text, or the
// out-of-memory message for a failed allocation.
void ReportException(std::exception_ptr error);

inline const QString kOutOfMemoryText = QStringLiteral("หน่วยความจำไม่พอ");
inline const QString kUnknownErrorText = QStringLiteral("เกิดข้อผิดพลาดที่ไม่ทราบสาเหตุ");

} // namespace vrk
