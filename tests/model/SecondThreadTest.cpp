#include "model/SecondThread.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vrk {
namespace {

TEST(SecondThread, RunsWorkInTurnOffThisThreadAndCarriesWhatItThrew)
{
    const std::thread::id here = std::this_thread::get_id();
    std::vector<int> done;
    std::vector<std::thread::id> where;
    std::vector<std::future<void>> futures;
    for (int n = 1; n <= 3; ++n)
        futures.push_back(SecondThread::Start([&, n] {
            done.push_back(n);
            where.push_back(std::this_thread::get_id());
            if (n == 2)
                throw std::runtime_error("work 2");
        }));
    futures[0].get();
    EXPECT_THROW(futures[1].get(), std::runtime_error);
    futures[2].get();
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
    for (const std::thread::id id : where)
        EXPECT_NE(id, here);
}

// A child made by fork has no second thread: it is told so rather than
// left waiting for work that never runs, and leaves by exit without
// waiting for that thread.
TEST(SecondThread, AForkedChildDoesTheWorkItself)
{
    SecondThread::Start([] {}).get(); // the thread started in this process
    const int code = testing_model::InChild([] {
        ::alarm(20); // a wait would end the child
        std::exit(SecondThread::Start([] {}).valid() ? 1 : 0);
        return 2;
    });
    EXPECT_EQ(code, 0);
}

} // namespace
} // namespace vrk
