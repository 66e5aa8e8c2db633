#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vrk {

class ByteSink;

// A PDF file written front to back into a sink: its pages as they are drawn,
// then the objects that describe them. Each page's content is compressed and
// written on a thread of its own while the next page is drawn. Finish writes
// the page tree, the shared resources, the document information and the
// catalogue.
class PdfFile final {
  public:
    // widthPt × heightPt: every page's size in points. Writes the header.
    PdfFile(ByteSink& sink, double widthPt, double heightPt);
    ~PdfFile(); // stops the writing thread
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    void SetTitle(const QString& title) { m_title = title; }
    void SetProducer(const QString& producer) { m_producer = producer; }

    // A page with this content stream; it waits while a few pages are
    // still being compressed, so memory stays bounded. Throws what the sink
    // threw for an earlier page, so a failed file is not drawn to its end.
    void AddPage(std::string content);
    // Waits for the pages; from now on the object functions may be used.
    void EndPages();

    int NewObject();
    // number 0 obj <<dict>> endobj.
    void WriteObject(int number, const std::string& dict);
    // A stream object, compressed; extra goes into its dictionary.
    void WriteStream(int number, const std::string& extra, const char* data, std::size_t size);
    // A font the pages name as /name, in the shared resources.
    void AddFont(const std::string& name, int number);

    // The page tree, the resources, the information, the catalogue, the
    // cross-reference table and the trailer. Throws what the sink threw if
    // any byte did not reach it.
    void Finish();

  private:
    void Write(const char* data, std::size_t size);
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    void BeginObject(int number);
    void RethrowFailure();
    std::string Compressed(const char* data, std::size_t size);
    void WritePages(); // the thread's loop

    ByteSink& m_sink;
    std::atomic<bool> m_failed = false;
    std::exception_ptr m_failure; // the first; set before m_failed
    long long m_offset = 0;
    std::vector<long long> m_offsets; // by object number; 0 for none yet
    std::string m_mediaBox;
    std::string m_fonts;
    QString m_title;
    QString m_producer;
    int m_pageCount = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;
    bool m_ending = false;
    std::thread m_writer;
};

} // namespace vrk
