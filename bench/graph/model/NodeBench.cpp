// Per-object costs that loading and editing large graphs multiply: reading a node
// from its stream body (with caption layout), laying out a caption, and following a
// moved node with its links.
#include "graph/document/GraphDocument.h"
#include "graph/model/GraphLink.h"
#include "graph/model/NodeShapes.h"

#include <benchmark/benchmark.h>

namespace zov {
namespace {

// The rectangular node is saved once; each iteration rewinds the body and creates a new node from
// it, so the time also includes creating and freeing each copy.
void BM_ReadNodeBody(benchmark::State& state) {
    TGraphDocument graph;
    auto* node = TGraphNode::CreateNew(TRectangularNode::Class(), &graph, {100, 60, 220, 110});
    node->SetText(QStringLiteral("Check the order against stock"));
    node->Brush().SetColor(clCream);
    TMemoryStream body;
    node->SaveToStream(body);
    // The source node is freed before the loop, so only the current copy exists during timing.
    node->Free();
    for (auto _ : state) {
        body.SetPosition(0);
        TGraphObject* copy = TGraphObject::CreateByReading(TRectangularNode::Class(), &graph, body);
        benchmark::DoNotOptimize(copy);
        copy->Free();
    }
}
BENCHMARK(BM_ReadNodeBody);

void BM_NodeCaptionLayout(benchmark::State& state) {
    TGraphDocument graph;
    auto* node = TGraphNode::CreateNew(TEllipticNode::Class(), &graph, {0, 0, 140, 70});
    const QString captions[] = {QStringLiteral("Ship the goods to the customer"),
                                QStringLiteral("Ship the goods to the customer!")};
    int i = 0;
    for (auto _ : state) {
        // i++ & 1 gives 0, 1, 0, 1, so consecutive calls alternate between the two captions, which
        // differ only in the final "!", and no call repeats the caption set just before.
        node->SetText(captions[i++ & 1]);
    }
}
BENCHMARK(BM_NodeCaptionLayout);

void BM_MoveNodeWithLinks(benchmark::State& state) {
    TGraphDocument graph;
    // With Arg(10) the last node's right edge is 9 * 150 + 100 = 1450, well inside the 100 000
    // square set here.
    graph.GraphConstraints().SetBoundsRect({0, 0, 100000, 100000});
    auto* hub = TGraphNode::CreateNew(TRectangularNode::Class(), &graph, {500, 500, 600, 560});
    for (int i = 0; i < state.range(0); ++i) {
        auto* other = TGraphNode::CreateNew(TRectangularNode::Class(), &graph,
                                            {i * 150, 0, i * 150 + 100, 60});
        // The hub is the first end of every link, so each move of the hub has all state.range(0)
        // links to follow, each with a caption.
        TGraphLink::CreateNew(&graph, hub, {}, other)->SetText(QStringLiteral("link"));
    }
    int step = 1;
    for (auto _ : state) {
        // The offset alternates +1 and -1, so the hub moves between x 500 and 501 and never
        // drifts.
        hub->OffsetBy(step, 0);
        step = -step;
    }
}
BENCHMARK(BM_MoveNodeWithLinks)->Arg(10);

} // namespace
} // namespace zov
