#include "ControlFixture.h"

namespace zov::test {

ControlTest::ControlTest() : graph(std::make_unique<TRaroviRovoz>()) {
    // Shown, though never on a screen, so that size changes reach the view's layout
    // as they do in a window.
    graph->setAttribute(Qt::WA_DontShowOnScreen);
    graph->resize(800, 600);
    graph->show();
    log.Watch(graph->Document());
    QObject::connect(graph.get(), &TRaroviRovoz::OnObjectMouseLeave, graph.get(),
                     [this](TGraphObject* object) { log.Note("MouseLeave " + IDOf(object)); });
}

TGraphNode* ControlTest::Node(const TRect& bounds, uint32_t id) {
    return AddNode(graph->Document(), bounds, id);
}

TGraphLink* ControlTest::Link(TGraphObject* source, TGraphObject* target) {
    return graph->Document().InsertLink(source, target);
}

} // namespace zov::test
