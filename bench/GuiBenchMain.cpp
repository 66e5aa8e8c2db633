// The main of the window benchmarks: a QApplication on the offscreen platform.
#include "app/MainWindow.h"
#include "app/MemoryReuse.h"
#include "platform/Application.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    vrk::KeepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vrk::TApplication app(argc, argv);
    vrk::CreateApplicationWindows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vrk::DestroyApplicationWindows();
    return 0;
}
