// A recovery copy of a document window's graph, the way the program writes it when
// idle: the graph file written from memory, then through a temporary file into the
// recovery folder. The user waits for this, so it must stay well under 50 ms at
// 10 000 objects.
#include "GeneratedGraphs.h"
#include "app/MDIChild.h"
#include "app/RecoveryKeeper.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace zov {
namespace {

void BM_RecoveryCopy(benchmark::State& state) {
    QTemporaryDir folder;
    TRecoveryKeeper keeper(folder.path());
    TMDIChild child;
    GenerateChain(child.Graph().Document(), state.range(0));
    keeper.Track(child);
    int step = 0;
    for (auto _ : state) {
        // A change, so the copy is due again.
        state.PauseTiming();
        child.Graph().Document().SetInfo(0, QString::number(++step));
        child.Graph().Document().SetModified(true);
        state.ResumeTiming();
        keeper.WriteCopies();
    }
    state.counters["objects"] = static_cast<double>(child.Graph().Document().Objects().Count());
    state.counters["bytes"] = static_cast<double>(QFileInfo(keeper.CopyPath(child)).size());
}
BENCHMARK(BM_RecoveryCopy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zov
