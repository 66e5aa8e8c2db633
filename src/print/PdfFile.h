#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vrk {

// A PDF file written front to back: its pages as they are drawn, then the
// objects that describe them. Each page's content is compressed and written
// on a thread of its own while the next page is drawn. Numbers 1 to 4 are
// the catalogue, the page tree, the shared resources and the document
// information; the caller writes 2 to 4 (and whatever they refer to) after
// the last page.
class PdfFile final {
  public:
    static constexpr int kPages = 2;
    static constexpr int kResources = 3;
    static constexpr int kInfo = 4;

    // widthPt × heightPt: every page's size in points.
    PdfFile(double widthPt, double heightPt);
    ~PdfFile(); // stops the writing thread; the file is left to the caller
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // Creates or truncates path; false when it cannot be written.
    bool Open(const std::string& path);
    // A page with this content stream; it waits while a few pages are
    // still being compressed, so memory stays bounded.
    void AddPage(std::string content);
    // Waits for the pages; from now on the object functions may be used.
    void EndPages();
    // The object numbers of the pages so far, in order.
    std::vector<int> PageObjects() const;

    int NewObject();
    // number 0 obj <<dict>> endobj.
    void WriteObject(int number, const std::string& dict);
    // A stream object, compressed; extra goes into its dictionary.
    void WriteStream(int number, const std::string& extra, const char* data, std::size_t size);
    // The catalogue, the cross-reference table and the trailer; true when
    // every byte reached the file and it was closed.
    bool Finish();

  private:
    void Write(const char* data, std::size_t size);
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    void BeginObject(int number);
    std::string Compressed(const char* data, std::size_t size);
    void WritePages(); // the thread's loop

    std::FILE* m_file = nullptr;
    std::atomic<bool> m_failed = false;
    long long m_offset = 0;
    std::vector<long long> m_offsets; // by object number; 0 for none yet
    std::string m_mediaBox;
    int m_pageCount = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;
    bool m_ending = false;
    std::thread m_writer;
};

} // namespace vrk
