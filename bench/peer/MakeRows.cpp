// Writes a document of COUNT receipts and COUNT payments (at most 65,535 each):
// the real-looking rows of the largest-document benchmarks, or with
// --uniform the repeated rows they used before.
#include "MaxDocument.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    const bool uniform = argc == 4 && std::strcmp(argv[1], "--uniform") == 0;
    const int first = uniform ? 2 : 1;
    const int count = argc == first + 2 ? std::atoi(argv[first]) : -1;
    if (count < 0 || count > 65535) {
        std::fprintf(stderr, "usage: vrk-peer-rows [--uniform] COUNT OUT.vx\n");
        return 2;
    }
    try {
        vrk::TVrkObj doc = uniform ? vrk::bench::MakeUniformDocument(count) : vrk::bench::MakeDocument(count);
        doc.SaveToFile(argv[first + 1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
