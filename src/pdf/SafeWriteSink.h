#pragma once

#include "model/SafeWrite.h"
#include "pdf/ByteSink.h"

namespace vrk {

// A file written through the safe write: nothing reaches the named file
// until the owner commits.
class SafeWriteSink final : public ByteSink {
  public:
    explicit SafeWriteSink(SafeWrite& file) : m_file(file) {}
    void Write(const char* data, std::size_t size) override { m_file.Write(data, size); }

  private:
    SafeWrite& m_file;
};

} // namespace vrk
