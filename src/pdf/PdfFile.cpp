#include "pdf/PdfFile.h"

#include "pdf/ByteSink.h"

#include <QDateTime>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vrk {
namespace {

// Pages waiting to be compressed, at most: enough to keep the thread busy.
constexpr std::size_t kQueued = 4;
// zlib's default level: on its own thread it keeps pace with the drawing on
// two cores (the fastest level took as long and made the file a fifth larger).
constexpr int kLevel = Z_DEFAULT_COMPRESSION;

// Numbers 1 to 4: the catalogue, the page tree, the shared resources and the
// document information, written last; the pages refer to 2 and 3.
constexpr int kCatalogue = 1;
constexpr int kPages = 2;
constexpr int kResources = 3;
constexpr int kInfo = 4;

// Object numbers of page k (0-based): its content stream, then the page.
int ContentObject(int k)
{
    return 5 + 2 * k;
}

// A text string of the document information: UTF-16 with its byte-order mark.
std::string PdfText(const QString& text)
{
    std::string out = "<FEFF";
    char unit[8];
    for (const QChar c : text) {
        std::snprintf(unit, sizeof unit, "%04X", c.unicode());
        out += unit;
    }
    return out + ">";
}

} // namespace

PdfFile::PdfFile(ByteSink& sink, double widthPt, double heightPt) : m_sink(sink)
{
    char box[96];
    std::snprintf(box, sizeof box, "[0 0 %.6g %.6g]", widthPt, heightPt);
    m_mediaBox = box;
    m_offsets.resize(5, 0);
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    m_writer = std::thread([this] { WritePages(); });
}

PdfFile::~PdfFile()
{
    EndPages();
}

void PdfFile::Write(const char* data, std::size_t size)
{
    if (m_failed)
        return;
    try {
        m_sink.Write(data, size);
    } catch (...) {
        m_failure = std::current_exception();
        m_failed = true;
    }
    m_offset += static_cast<long long>(size);
}

void PdfFile::BeginObject(int number)
{
    if (static_cast<std::size_t>(number) >= m_offsets.size())
        m_offsets.resize(static_cast<std::size_t>(number) + 1, 0);
    m_offsets[static_cast<std::size_t>(number)] = m_offset;
    Write(std::to_string(number) + " 0 obj\n");
}

std::string PdfFile::Compressed(const char* data, std::size_t size)
{
    std::string out(compressBound(static_cast<uLong>(size)), '\0');
    uLongf length = static_cast<uLongf>(out.size());
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data),
                  static_cast<uLong>(size), kLevel) != Z_OK)
        throw std::bad_alloc();
    out.resize(length);
    return out;
}

void PdfFile::RethrowFailure()
{
    if (m_failed)
        std::rethrow_exception(m_failure);
}

void PdfFile::AddPage(std::string content)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < kQueued; });
    RethrowFailure();
    m_queue.push_back(std::move(content));
    ++m_pageCount;
    m_changed.notify_all();
}

void PdfFile::WritePages()
{
    for (int k = 0;; ++k) {
        std::string content;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_ending; });
            if (m_queue.empty())
                return;
            content = std::move(m_queue.front());
            m_queue.pop_front();
            m_changed.notify_all();
        }
        if (m_failed)
            continue; // the file is lost: only drain the queue
        try {
            const std::string packed = Compressed(content.data(), content.size());
            BeginObject(ContentObject(k));
            Write("<</Length " + std::to_string(packed.size()) + "/Filter/FlateDecode>>stream\n");
            Write(packed);
            Write("\nendstream\nendobj\n");
            BeginObject(ContentObject(k) + 1);
            Write("<</Type/Page/Parent " + std::to_string(kPages) + " 0 R/Resources " +
                  std::to_string(kResources) + " 0 R/MediaBox" + m_mediaBox + "/Contents " +
                  std::to_string(ContentObject(k)) + " 0 R>>\nendobj\n");
        } catch (...) {
            if (!m_failed) {
                m_failure = std::current_exception();
                m_failed = true;
            }
        }
    }
}

void PdfFile::EndPages()
{
    if (!m_writer.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_writer.join();
}

int PdfFile::NewObject()
{
    const int number = std::max(static_cast<int>(m_offsets.size()), ContentObject(m_pageCount));
    m_offsets.resize(static_cast<std::size_t>(number) + 1, 0);
    return number;
}

void PdfFile::WriteObject(int number, const std::string& dict)
{
    BeginObject(number);
    Write("<<" + dict + ">>\nendobj\n");
}

void PdfFile::WriteStream(int number, const std::string& extra, const char* data, std::size_t size)
{
    const std::string packed = Compressed(data, size);
    BeginObject(number);
    Write("<<" + extra + "/Length " + std::to_string(packed.size()) + "/Filter/FlateDecode>>stream\n");
    Write(packed);
    Write("\nendstream\nendobj\n");
}

void PdfFile::AddFont(const std::string& name, int number)
{
    m_fonts += "/" + name + " " + std::to_string(number) + " 0 R";
}

void PdfFile::Finish()
{
    EndPages();
    std::string kids;
    for (int k = 0; k < m_pageCount; ++k)
        kids += std::to_string(ContentObject(k) + 1) + " 0 R ";
    WriteObject(kPages, "/Type/Pages/Kids[" + kids + "]/Count " + std::to_string(m_pageCount));
    WriteObject(kResources, "/ProcSet[/PDF/Text]/Font<<" + m_fonts + ">>");
    const std::string created =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
    WriteObject(kInfo, "/Title" + PdfText(m_title) + "/Producer" + PdfText(m_producer) +
                           "/CreationDate(D:" + created + "Z)");
    WriteObject(kCatalogue, "/Type/Catalog/Pages " + std::to_string(kPages) + " 0 R");
    const long long xref = m_offset;
    Write("xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n");
    char entry[24];
    for (std::size_t n = 1; n < m_offsets.size(); ++n) {
        if (m_offsets[n] == 0)
            std::snprintf(entry, sizeof entry, "0000000000 65535 f \n");
        else
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", m_offsets[n]);
        Write(entry, 20);
    }
    Write("trailer\n<</Size " + std::to_string(m_offsets.size()) + "/Root " + std::to_string(kCatalogue) +
          " 0 R/Info " + std::to_string(kInfo) + " 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    RethrowFailure();
}

} // namespace vrk
