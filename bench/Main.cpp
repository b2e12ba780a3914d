#include <benchmark/benchmark.h>

#include <optional>

#include "app/Session.h"
#include "platform/core/Resources.h"

// The scenes use the project's layers and physics settings, as the game does: the assets must be found first.
int main(int argc, char** argv) {
    Resources::SetRoot(FindAssetsFolder(std::nullopt));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
