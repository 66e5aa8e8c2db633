#pragma once

#include "model/SafeWrite.h"
#include "pdf/ByteSink.h"

#include <string>

namespace vrk {

// A file written through the safe write, in pieces of up to a megabyte (the
// writer hands over many small ones). Nothing reaches the named file until
// Commit; without it the safe write's owner cancels.
class SafeWriteSink final : public ByteSink {
  public:
    explicit SafeWriteSink(SafeWrite& file) : m_file(file) { m_buffer.reserve(kPiece); }

    void Write(const char* data, std::size_t size) override
    {
        if (m_buffer.size() + size > kPiece)
            Flush();
        if (size >= kPiece)
            m_file.Write(data, size);
        else
            m_buffer.append(data, size);
    }
    // Writes what is held back, then puts the file in its place.
    void Commit()
    {
        Flush();
        m_file.Commit();
    }

  private:
    static constexpr std::size_t kPiece = 1 << 20;

    void Flush()
    {
        if (!m_buffer.empty())
            m_file.Write(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    SafeWrite& m_file;
    std::string m_buffer;
};

} // namespace vrk
