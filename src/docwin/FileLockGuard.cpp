#include "docwin/FileLockGuard.h"

#include "model/DocumentLock.h"
#include "platform/UiServices.h"

#include <QFileInfo>
#include <QObject>
#include <QWidget>

namespace vrk {

namespace {

// The window's lock: a child object, so that it goes (and removes the lock
// file) with the window.
class WindowLock final : public QObject {
  public:
    WindowLock(QWidget& window, OpenLock lock) : QObject(&window), m_lock(std::move(lock))
    {
        setObjectName(QStringLiteral("documentLock"));
    }
    bool ReadOnly() const { return m_lock.ReadOnly; }

  private:
    OpenLock m_lock;
};

WindowLock* LockOf(const QWidget& window)
{
    return window.findChild<WindowLock*>(QStringLiteral("documentLock"), Qt::FindDirectChildrenOnly);
}

QString Who(const LockOwner& holder)
{
    QString who = QString::fromStdString(holder.User);
    if (!holder.Name.empty())
        who = who.isEmpty() ? QString::fromStdString(holder.Name)
                            : QStringLiteral("%1 (%2)").arg(QString::fromStdString(holder.Name), who);
    if (who.isEmpty())
        who = QStringLiteral("ผู้ใช้ที่ไม่ทราบชื่อ");
    if (!holder.Host.empty())
        who += QStringLiteral(" บนเครื่อง ") + QString::fromStdString(holder.Host);
    if (!holder.Time.empty())
        who += QStringLiteral(" ตั้งแต่ ") + QString::fromStdString(holder.Time);
    return who;
}

// A lock that another live copy holds, if any.
std::optional<LockOwner> LiveHolder(const QString& path)
{
    const auto holder = DocumentLock::Read(path.toStdString());
    if (!holder)
        return std::nullopt;
    const LockOwner me = ThisProcessOwner();
    if ((holder->Host == me.Host && holder->Pid == me.Pid) || IsStale(*holder, me.Host))
        return std::nullopt;
    return holder;
}

} // namespace

std::optional<OpenLock> LockForOpening(const QString& path)
{
    const LockOwner me = ThisProcessOwner();
    DocumentLock::Attempt attempt = DocumentLock::Take(path.toStdString(), me);
    if (attempt.Result != DocumentLock::Outcome::HeldByOther)
        return OpenLock{std::move(attempt.Lock), false};

    const QString text = QStringLiteral("แฟ้ม %1\rเปิดใช้อยู่แล้วโดย %2\r\r"
                                        "ใช่: เปิดแบบอ่านอย่างเดียว ดูและพิมพ์ได้ แต่บันทึกทับแฟ้มนี้ไม่ได้ "
                                        "(บันทึกเป็นแฟ้มอื่นได้)\r"
                                        "ไม่ใช่: เปิดเพื่อแก้ไขต่อไป ถ้าทั้งสองฝ่ายบันทึก "
                                        "สิ่งที่อีกฝ่ายบันทึกไว้จะถูกบันทึกทับ\r"
                                        "ยกเลิก: ไม่เปิดแฟ้มนี้")
                             .arg(path, Who(attempt.Holder));
    const MsgAnswer answer = Ui().MessageBox(QStringLiteral("VRK - ") + QFileInfo(path).fileName(), text,
                                             MsgIcon::Warning, MsgButtons::YesNoCancel);
    switch (answer) {
    case MsgAnswer::Yes:
        return OpenLock{nullptr, true};
    case MsgAnswer::No:
        return OpenLock{DocumentLock::TakeOver(path.toStdString(), me), false};
    default:
        return std::nullopt;
    }
}

void AttachLock(QWidget& window, OpenLock lock)
{
    delete LockOf(window);
    new WindowLock(window, std::move(lock));
}

bool IsReadOnly(const QWidget& window)
{
    const WindowLock* lock = LockOf(window);
    return lock && lock->ReadOnly();
}

bool MaySaveInto(QWidget& window, const QString& currentFile, const QString& path)
{
    if (path == currentFile) {
        if (!IsReadOnly(window))
            return true;
        Ui().Beep();
        Ui().PlainMessage(QStringLiteral("แฟ้ม %1\rเปิดไว้แบบอ่านอย่างเดียว จึงบันทึกทับไม่ได้\r\r"
                                         "ใช้ \"บันทึกแฟ้มเป็น\" เพื่อเก็บสิ่งที่แก้ไขไว้ในแฟ้มอื่น")
                              .arg(path));
        return false;
    }
    if (const auto holder = LiveHolder(path)) {
        Ui().Beep();
        Ui().PlainMessage(QStringLiteral("แฟ้ม %1\rเปิดใช้อยู่โดย %2\rจึงบันทึกทับไม่ได้\r\r"
                                         "เลือกชื่อแฟ้มอื่น หรือปิดแฟ้มนั้นก่อน")
                              .arg(path, Who(*holder)));
        return false;
    }
    return true;
}

void LockAfterSaveAs(QWidget& window, const QString& previousFile, const QString& path)
{
    if (path == previousFile)
        return;
    DocumentLock::Attempt attempt = DocumentLock::Take(path.toStdString(), ThisProcessOwner());
    AttachLock(window, OpenLock{std::move(attempt.Lock), false});
}

} // namespace vrk
