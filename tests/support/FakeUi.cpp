#include "FakeUi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vrk {

namespace {
template <typename T> T Take(std::deque<T>& queue, T otherwise)
{
    if (queue.empty())
        return otherwise;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}
} // namespace

FakeUi::FakeUi()
{
    SetUi(this);
}
FakeUi::~FakeUi()
{
    SetUi(nullptr);
}

void FakeUi::QueueAnswer(MsgAnswer answer)
{
    m_answers.push_back(answer);
}
void FakeUi::QueueOpenName(std::optional<QString> name)
{
    m_openNames.push_back(std::move(name));
}
void FakeUi::QueueSaveName(std::optional<QString> name)
{
    m_saveNames.push_back(std::move(name));
}
void FakeUi::QueuePdfName(std::optional<QString> name)
{
    m_pdfNames.push_back(std::move(name));
}
void FakeUi::QueueCsvName(std::optional<QString> name)
{
    m_csvNames.push_back(std::move(name));
}
void FakeUi::QueueCsvOpenName(std::optional<QString> name)
{
    m_csvOpenNames.push_back(std::move(name));
}
void FakeUi::QueueFont(std::optional<ReportFont> font)
{
    m_fonts.push_back(std::move(font));
}
void FakeUi::QueuePrintSetup(bool accepted)
{
    m_printSetups.push_back(accepted);
}

bool FakeUi::AllAnswersUsed() const
{
    return m_answers.empty() && m_openNames.empty() && m_saveNames.empty() && m_pdfNames.empty() &&
           m_csvNames.empty() && m_csvOpenNames.empty() && m_fonts.empty() && m_printSetups.empty();
}

const FakeUi::Call& FakeUi::Last() const
{
    static const Call none{CallKind::Beep, {}, {}, MsgIcon::None, MsgButtons::Ok, {}};
    if (m_calls.empty()) {
        ADD_FAILURE() << "no user-interface call was made";
        return none;
    }
    return m_calls.back();
}

int FakeUi::Count(CallKind kind) const
{
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                          [kind](const Call& call) { return call.Kind == kind; }));
}

std::vector<QString> FakeUi::Texts(CallKind kind) const
{
    std::vector<QString> texts;
    for (const Call& call : m_calls) {
        if (call.Kind == kind)
            texts.push_back(call.Text);
    }
    return texts;
}

void FakeUi::PlainMessage(const QString& text)
{
    m_calls.push_back({CallKind::PlainMessage, kAppTitle, text, MsgIcon::None, MsgButtons::Ok, {}});
    if (OnMessage)
        OnMessage(Call(m_calls.back()));
}

MsgAnswer FakeUi::MessageBox(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons)
{
    m_calls.push_back({CallKind::MessageBox, caption, text, icon, buttons, {}});
    if (OnMessage)
        OnMessage(Call(m_calls.back()));
    const MsgAnswer otherwise = buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    return Take(m_answers, otherwise);
}

void FakeUi::ErrorReport(const QString& text)
{
    m_calls.push_back({CallKind::ErrorReport, kAppTitle, text, MsgIcon::Error, MsgButtons::Ok, {}});
    if (OnMessage)
        OnMessage(Call(m_calls.back()));
}

void FakeUi::Beep()
{
    m_calls.push_back({CallKind::Beep, {}, {}, MsgIcon::None, MsgButtons::Ok, {}});
}

std::optional<QString> FakeUi::OpenFileName(QWidget*)
{
    m_calls.push_back({CallKind::OpenDialog, {}, {}, MsgIcon::None, MsgButtons::Ok, {}});
    return Take(m_openNames, std::optional<QString>());
}

std::optional<QString> FakeUi::SaveFileName(QWidget*, const QString& initialName)
{
    m_calls.push_back({CallKind::SaveDialog, {}, initialName, MsgIcon::None, MsgButtons::Ok, {}});
    return Take(m_saveNames, std::optional<QString>());
}

std::optional<QString> FakeUi::SavePdfFileName(QWidget*, const QString& initialName)
{
    m_calls.push_back({CallKind::PdfDialog, {}, initialName, MsgIcon::None, MsgButtons::Ok, {}});
    return Take(m_pdfNames, std::optional<QString>());
}

std::optional<QString> FakeUi::SaveCsvFileName(QWidget*, const QString& initialName)
{
    m_calls.push_back({CallKind::CsvDialog, {}, initialName, MsgIcon::None, MsgButtons::Ok, {}});
    return Take(m_csvNames, std::optional<QString>());
}

std::optional<QString> FakeUi::OpenCsvFileName(QWidget*)
{
    m_calls.push_back({CallKind::CsvOpenDialog, {}, {}, MsgIcon::None, MsgButtons::Ok, {}});
    return Take(m_csvOpenNames, std::optional<QString>());
}

std::optional<ReportFont> FakeUi::ChooseFont(QWidget*, const ReportFont& current)
{
    m_calls.push_back({CallKind::FontDialog, {}, {}, MsgIcon::None, MsgButtons::Ok, current});
    return Take(m_fonts, std::optional<ReportFont>());
}

bool FakeUi::PrintSetup(QWidget*, QPrinter&)
{
    m_calls.push_back({CallKind::PrintSetup, {}, {}, MsgIcon::None, MsgButtons::Ok, {}});
    return Take(m_printSetups, false);
}

} // namespace vrk
