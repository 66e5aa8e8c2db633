#pragma once

#include <cstddef>
#include <string>

namespace vrk {

// Where a writer's bytes go: a file through the safe write, or memory.
// Write throws when the bytes cannot be taken (IoError for a file).
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
};

// The bytes kept in memory.
class StringSink final : public ByteSink {
  public:
    void Write(const char* data, std::size_t size) override { m_bytes.append(data, size); }
    const std::string& Bytes() const { return m_bytes; }

  private:
    std::string m_bytes;
};

} // namespace vrk
