// Peak memory of a process that loads the largest document, against the same
// process that does not. Runs itself twice and prints both peaks and the ratio
// of the difference to the file size.
#include "MaxDocument.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

long RunChild(const char* self, const char* mode, const std::string& path)
{
    const std::string command = std::string(self) + " " + mode + " " + path;
    FILE* pipe = ::popen(command.c_str(), "r");
    long kib = -1;
    if (pipe && std::fscanf(pipe, "%ld", &kib) != 1)
        kib = -1;
    if (pipe)
        ::pclose(pipe);
    return kib;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3) {
        if (std::string(argv[1]) == "--load") {
            vrk::TVrkObj doc;
            doc.LoadFromFile(argv[2]);
            std::printf("%ld\n", PeakKiB());
        } else {
            vrk::TVrkObj doc; // the same process, without the load
            std::printf("%ld\n", PeakKiB());
        }
        return 0;
    }
    const std::string path = vrk::bench::TempPath("peak.vx");
    vrk::bench::MakeMaxDocument().SaveToFile(path);
    const long fileKiB = vrk::GetFileSize(path) / 1024;
    const long idle = RunChild(argv[0], "--idle", path);
    const long loaded = RunChild(argv[0], "--load", path);
    std::remove(path.c_str());
    std::printf("file %ld KiB, peak without load %ld KiB, with load %ld KiB, "
                "extra = %.2f x file size\n",
                fileKiB, idle, loaded, static_cast<double>(loaded - idle) / fileKiB);
    return 0;
}
