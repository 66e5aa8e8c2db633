#pragma once

#include <functional>
#include <future>

namespace vrk {

// Work for a second thread, beside the calling thread's: the book check
// gives it the payments. The thread is started once and kept, as starting
// one for each check would cost as much as a month's check.
class SecondThread final {
  public:
    // Starts work on the second thread (after work given before), starting
    // the thread first if need be. An invalid future where no thread can
    // run it (in a child process made by fork): the caller does the work
    // itself then. The caller waits for the future before what work uses
    // goes; it holds what work threw.
    static std::future<void> Start(std::function<void()> work);
};

} // namespace vrk
