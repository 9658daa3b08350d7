// Saving and loading whole graph files: half captioned nodes, half links hooked
// between them, at 1 000, 10 000 and 100 000 objects.
#include "GeneratedGraphs.h"
#include "graph/control/RaroviRovoz.h"

#include <benchmark/benchmark.h>

namespace zov {
namespace {

// Generates a graph of count objects in a graph control that lives only inside this function,
// saves it to a memory stream and returns the bytes, which BM_LoadGraph then parses in its timed
// loop.
QByteArray GraphFile(int64_t count) {
    TRaroviRovoz graph;
    GenerateChain(graph.Document(), count);
    TMemoryStream stream;
    graph.Document().SaveToStream(stream);
    return stream.Bytes();
}

void BM_SaveGraph(benchmark::State& state) {
    TRaroviRovoz graph;
    GenerateChain(graph.Document(), state.range(0));
    // Each iteration saves into a fresh stream, so bytes ends as the size of one saved file, not a
    // sum over iterations.
    int64_t bytes = 0;
    for (auto _ : state) {
        TMemoryStream stream;
        graph.Document().SaveToStream(stream);
        bytes = stream.Size();
    }
    state.counters["objects"] = static_cast<double>(graph.Document().Objects().Count());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveGraph)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadGraph(benchmark::State& state) {
    // The file is built once, before the graph the loop reads into, so the timed loop covers only
    // LoadFromStream.
    const QByteArray file = GraphFile(state.range(0));
    TRaroviRovoz graph;
    for (auto _ : state) {
        TMemoryStream stream(file);
        // The same graph control takes every load, so the objects counter reports the document
        // after the last load.
        graph.Document().LoadFromStream(stream);
    }
    state.counters["objects"] = static_cast<double>(graph.Document().Objects().Count());
}
BENCHMARK(BM_LoadGraph)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Pasting a copy of the whole graph into itself: every ID is taken and renumbered.
void BM_PasteIntoSameGraph(benchmark::State& state) {
    TRaroviRovoz graph;
    GenerateChain(graph.Document(), state.range(0));
    TMemoryStream clip;
    // The whole object list is written once; each iteration rewinds with SetPosition(0) because
    // the previous read left the position at the end.
    graph.Document().WriteObjectList(clip, graph.Document().Objects());
    // count is the graph's size before any paste; after each timed paste the paused section
    // deletes items until the count is back at it, so every paste meets the same graph.
    const int32_t count = graph.Document().Objects().Count();
    for (auto _ : state) {
        clip.SetPosition(0);
        graph.Document().ReadObjectList(clip);
        state.PauseTiming();
        graph.Document().BeginUpdate();
        while (graph.Document().Objects().Count() > count) {
            // Deletes the last item each round; this restores the original graph only while pasted
            // objects sit at the end of the list.
            graph.Document().Objects().Delete(graph.Document().Objects().Count() - 1);
        }
        graph.Document().EndUpdate();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteIntoSameGraph)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zov
