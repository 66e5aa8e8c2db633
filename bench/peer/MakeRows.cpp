// Writes a document of COUNT receipts and COUNT payments (at most 65,535 each),
// the rows the largest-document benchmarks use.
#include "MaxDocument.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    const int count = argc == 3 ? std::atoi(argv[1]) : -1;
    if (count < 0 || count > 65535) {
        std::fprintf(stderr, "usage: vrk-peer-rows COUNT OUT.vx\n");
        return 2;
    }
    try {
        vrk::bench::MakeDocument(count).SaveToFile(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
