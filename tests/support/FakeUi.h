#pragma once

#include "platform/UiServices.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace vrk {

// The recording double of the user-interface services. It records every call
// in order and answers from queues the test fills. Installed for its lifetime.
//
// Answers when a queue is empty: MessageBox answers Ok to an OK box and
// Cancel to a Yes/No/Cancel box (the answer that changes nothing); the open,
// save, PDF, CSV and font dialogs are cancelled; printer setup is cancelled (false).
class FakeUi final : public IUiServices {
  public:
    enum class CallKind {
        PlainMessage,
        MessageBox,
        ErrorReport,
        Beep,
        OpenDialog,
        SaveDialog,
        PdfDialog,
        CsvDialog,
        CsvOpenDialog,
        FontDialog,
        PrintSetup
    };

    struct Call {
        CallKind Kind;
        QString Caption; // the application title for plain messages and error reports
        QString Text;    // the message, or the initial name of the save or PDF dialog
        MsgIcon Icon = MsgIcon::None;
        MsgButtons Buttons = MsgButtons::Ok;
        ReportFont Font; // the font offered to the font dialog
    };

    FakeUi();
    ~FakeUi() override;
    FakeUi(const FakeUi&) = delete;
    FakeUi& operator=(const FakeUi&) = delete;

    // Answers for the next calls, first in first out.
    void QueueAnswer(MsgAnswer answer);
    void QueueOpenName(std::optional<QString> name);
    void QueueSaveName(std::optional<QString> name);
    void QueuePdfName(std::optional<QString> name);
    void QueueCsvName(std::optional<QString> name);
    void QueueCsvOpenName(std::optional<QString> name);
    void QueueFont(std::optional<ReportFont> font);
    void QueuePrintSetup(bool accepted);
    // True when every queued answer has been used.
    bool AllAnswersUsed() const;

    const std::vector<Call>& Calls() const { return m_calls; }
    const Call& Last() const; // fails the test when nothing was called
    int Count(CallKind kind) const;
    int BeepCount() const { return Count(CallKind::Beep); }
    // The texts of the plain messages, the message boxes, the error reports.
    std::vector<QString> PlainMessages() const { return Texts(CallKind::PlainMessage); }
    std::vector<QString> MessageBoxes() const { return Texts(CallKind::MessageBox); }
    std::vector<QString> ErrorReports() const { return Texts(CallKind::ErrorReport); }
    void ClearCalls() { m_calls.clear(); }
    // Runs as each message box (plain, with buttons, error report) is asked,
    // while it would be on the screen: for what the user sees behind it.
    std::function<void(const Call&)> OnMessage;

    void PlainMessage(const QString& text) override;
    MsgAnswer MessageBox(const QString& caption, const QString& text, MsgIcon icon,
                         MsgButtons buttons) override;
    void ErrorReport(const QString& text) override;
    void Beep() override;
    std::optional<QString> OpenFileName(QWidget* parent) override;
    std::optional<QString> SaveFileName(QWidget* parent, const QString& initialName) override;
    std::optional<QString> SavePdfFileName(QWidget* parent, const QString& initialName) override;
    std::optional<QString> SaveCsvFileName(QWidget* parent, const QString& initialName) override;
    std::optional<QString> OpenCsvFileName(QWidget* parent) override;
    std::optional<ReportFont> ChooseFont(QWidget* parent, const ReportFont& current) override;
    bool PrintSetup(QWidget* parent, QPrinter& printer) override;

  private:
    std::vector<QString> Texts(CallKind kind) const;

    std::vector<Call> m_calls;
    std::deque<MsgAnswer> m_answers;
    std::deque<std::optional<QString>> m_openNames;
    std::deque<std::optional<QString>> m_saveNames;
    std::deque<std::optional<QString>> m_pdfNames;
    std::deque<std::optional<QString>> m_csvNames;
    std::deque<std::optional<QString>> m_csvOpenNames;
    std::deque<std::optional<ReportFont>> m_fonts;
    std::deque<bool> m_printSetups;
};

} // namespace vrk
