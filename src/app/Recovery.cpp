#include "app/Recovery.h"

#include "app/MainWindow.h"
#include "docwin/DocumentWindow.h"
#include "model/Recovery.h"
#include "platform/StartupTrace.h"
#include "platform/UiServices.h"

#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

namespace vrk {
namespace {

int g_signalPipe[2] = {-1, -1};

void OnEndSignal(int signal)
{
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

class RecoveryKeeper final : public QObject {
  public:
    RecoveryKeeper() : m_session(RecoveryFolder())
    {
        connect(frmMain, &TfrmMain::ChildAdded, this, [this](TfrmChild* child) { Track(child); });
        for (TfrmChild* child : frmMain->Children())
            Track(child);
        if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
            m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, [this] { EndBySignal(); });
            struct sigaction action {};
            action.sa_handler = &OnEndSignal;
            action.sa_flags = SA_RESTART;
            sigemptyset(&action.sa_mask);
            for (int signal : {SIGTERM, SIGHUP})
                ::sigaction(signal, &action, nullptr);
        }
    }
    ~RecoveryKeeper() override
    {
        for (int signal : {SIGTERM, SIGHUP})
            ::signal(signal, SIG_DFL);
        delete m_notifier;
        for (int& fd : g_signalPipe) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }

    // Writes the file of every document changed since its last file and
    // removes the files of documents no longer changed.
    void WriteFiles()
    {
        const QList<TfrmChild*> children = frmMain->Children();
        for (auto it = m_docs.begin(); it != m_docs.end();) {
            const auto next = std::next(it);
            if (!children.contains(it->first))
                Forget(it->first); // closed, its deletion still to come
            it = next;
        }
        for (TfrmChild* child : children) {
            Tracked& tracked = Track(child);
            const TVrkObj& doc = child->Doc().Book();
            const std::string file = m_session.FileFor(tracked.Id);
            if (doc.Modified() && (!tracked.HasFile || tracked.Written != doc.Revision())) {
                try {
                    WriteRecoveryFile(file, doc, child->Doc().TaxText());
                    tracked.HasFile = true;
                    tracked.Written = doc.Revision();
                } catch (const IoError&) {
                    // Tried again after the next change; the document itself is untouched.
                }
            } else if (!doc.Modified() && tracked.HasFile) {
                ::unlink(file.c_str());
                tracked.HasFile = false;
            }
        }
    }

    void OfferLeftBehind()
    {
        for (const std::string& path : m_session.LeftBehind()) {
            // Claimed before the question: another copy started at the same
            // time never offers the same file.
            const RecoveryClaim claim(path);
            if (!claim.Held())
                continue;
            TVrkObj recovered;
            std::string tax;
            try {
                ReadRecoveryFile(path, recovered, &tax);
            } catch (const IoError& e) {
                // Not ours to judge further; left where it is. Only a file too
                // large to be one is told: it is not read at all.
                std::error_code error;
                const std::uintmax_t size = std::filesystem::file_size(path, error);
                if (!error && size > static_cast<std::uintmax_t>(kMaxRecoveryFileBytes))
                    Ui().ErrorReport(QString::fromStdString(e.what()));
                continue;
            }
            const QString name = recovered.FileName().empty() ? QStringLiteral("เอกสารใหม่ที่ยังไม่ได้ตั้งชื่อ")
                                                              : QString::fromStdString(recovered.FileName());
            const MsgAnswer answer = Ui().MessageBox("VRK - กู้คืนข้อมูล",
                                                     "พบรายการที่ยังไม่ได้บันทึกของแฟ้ม " + name +
                                                         "\rจากการทำงานครั้งก่อนที่สิ้นสุดลงโดยไม่ได้บันทึก" +
                                                         QString("\r(รายรับ %1 รายการ รายจ่าย %2 รายการ)")
                                                             .arg(recovered.CountRcp())
                                                             .arg(recovered.CountPmt()) +
                                                         "\r\rคุณต้องการกู้คืนรายการเหล่านี้หรือไม่?",
                                                     MsgIcon::Question, MsgButtons::YesNoCancel);
            if (answer == MsgAnswer::Cancel)
                continue; // asked again at the next start
            if (answer == MsgAnswer::Yes)
                Open(std::move(recovered), tax);
            ::unlink(path.c_str());
        }
        m_session.RemoveEndedLocks();
    }

    void End()
    {
        WriteFiles();
        for (const auto& [child, tracked] : m_docs)
            if (tracked.HasFile)
                return; // a changed document stays recoverable
        m_session.RemoveAll();
    }

  private:
    struct Tracked {
        std::uint64_t Id;
        std::uint64_t Written;
        bool HasFile;
    };

    // Follows the window's document: each change brings a write of its file.
    Tracked& Track(TfrmChild* child)
    {
        auto [it, added] = m_docs.try_emplace(child, Tracked{m_nextId++, 0, false});
        if (added) {
            connect(child, &QObject::destroyed, this, [this, child] { Forget(child); });
            const Document* doc = &child->Doc();
            connect(doc, &Document::listChanged, this, [this] { WriteSoon(); });
            connect(doc, &Document::headerChanged, this, [this] { WriteSoon(); });
            connect(doc, &Document::taxChanged, this, [this] { WriteSoon(); });
            connect(doc, &Document::reloaded, this, [this] { WriteSoon(); });
            connect(doc, &Document::modifiedChanged, this, [this] { WriteSoon(); });
            // A window closed without saving leaves the frame at once, though
            // it is deleted only later: its file goes then.
            child->installEventFilter(this);
        }
        return it->second;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            WriteSoon();
        return QObject::eventFilter(watched, event);
    }

    // The files are written as soon as the event that made the changes is
    // done: a burst of changes (a document read whole, several undone steps)
    // writes each file once, and a kill after that event loses none of them.
    // On this thread, so that the write is done before the next event: 11 ms
    // for 500 receipts and 500 payments, 180 ms for the largest document.
    void WriteSoon()
    {
        if (m_writePending)
            return;
        m_writePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_writePending = false;
                WriteFiles();
            },
            Qt::QueuedConnection);
    }

    void Forget(TfrmChild* child)
    {
        const auto it = m_docs.find(child);
        if (it == m_docs.end())
            return;
        if (it->second.HasFile)
            ::unlink(m_session.FileFor(it->second.Id).c_str());
        m_docs.erase(it);
    }

    void Open(TVrkObj&& recovered, const std::string& tax)
    {
        auto* child = new TfrmChild(frmMain);
        frmMain->AddChild(child);
        child->Doc().SetUntitledName(QString("Untitled - %1").arg(frmMain->Children().size()));
        child->Doc().Adopt(std::move(recovered), tax);
        WriteFiles(); // its file in this session before the old one goes
    }

    // SIGTERM or SIGHUP (logout, shutdown): the changes go to their files, then
    // the program ends as the signal asks.
    void EndBySignal()
    {
        char signal = 0;
        if (::read(g_signalPipe[0], &signal, 1) != 1)
            return;
        WriteFiles();
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }

    RecoverySession m_session;
    std::map<TfrmChild*, Tracked> m_docs;
    std::uint64_t m_nextId = 1;
    bool m_writePending = false;
    QSocketNotifier* m_notifier = nullptr;
};

std::unique_ptr<RecoveryKeeper> g_keeper;

} // namespace

void StartRecovery()
{
    try {
        g_keeper = std::make_unique<RecoveryKeeper>();
    } catch (const IoError& e) {
        Ui().ErrorReport(QString::fromStdString(e.what()) + "\rจะไม่มีการเก็บข้อมูลไว้กู้คืนในการทำงานครั้งนี้");
        return;
    }
    QTimer::singleShot(0, g_keeper.get(), [] {
        StartupStep("recovery scan");
        g_keeper->OfferLeftBehind();
        StartupStep("recovery scan done");
    });
}

void StopRecovery()
{
    if (!g_keeper)
        return;
    g_keeper->End();
    g_keeper.reset();
}

} // namespace vrk
