#pragma once

#include "graph/control/RaroviRovoz.h"
#include "graph/document/support/DocumentFixture.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zov::test {

// A shown graph control of 800 x 600 pixels (never on a screen) whose document's
// signals are logged as text, with the control's "MouseLeave <id>".
class ControlTest : public ::testing::Test {
protected:
    ControlTest();

    // A rectangle node; its ID is set when given.
    TGraphNode* Node(const TRect& bounds, uint32_t id = 0);
    TGraphLink* Link(TGraphObject* source, TGraphObject* target);
    std::vector<std::string> TakeEvents() { return log.Take(); }
    int GraphChanges() const { return log.GraphChanges(); }

    TDocumentEventLog log; // outlives the graph, whose end still fires events
    std::unique_ptr<TRaroviRovoz> graph;
};

} // namespace zov::test
