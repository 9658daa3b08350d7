#pragma once

#include "graph/document/GraphDocument.h"
#include "graph/document/GraphView.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zov::test {

std::string IDOf(const TGraphObject* object);

// The signals of a document written down as text, in order: "Insert 1", "Select 2 +",
// "GraphChange modified", "Hook 1 0", ... The log must outlive the document, whose end
// still reports its objects leaving.
class TDocumentEventLog {
public:
    void Watch(TGraphDocument& document);
    void Note(const std::string& text) { fEvents.push_back(text); }
    // The events since the last call, which clears them.
    std::vector<std::string> Take();
    int GraphChanges() const;

    std::vector<std::string> fEvents;

private:
    void Note(const char* name, const TGraphObject* object);
};

// A view of 800 x 600 graph units that shows nothing.
class TRecordingView : public TGraphView {
public:
    TRect VisibleBounds() const override { return {0, 0, 800, 600}; }
    bool UseRightToLeftReading() const override { return false; }
    void InvalidateRect(const TRect&) override {}
    void Invalidate() override {}
    void UpdateScrollRanges() override {}
    void UpdateEnded(bool) override {}
    void SetScreenCursor(TCursor) override {}
    void ScrollInView(const TPoint&) override {}
};

// A graph document shown in a view that does nothing, its signals logged.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest();
    ~DocumentTest() override;

    // A rectangle node; its ID is set when given.
    TGraphNode* Node(const TRect& bounds, uint32_t id = 0);
    TGraphLink* Link(TGraphObject* source, TGraphObject* target);
    std::vector<std::string> TakeEvents() { return log.Take(); }
    int GraphChanges() const { return log.GraphChanges(); }

    TDocumentEventLog log;
    TRecordingView view;
    std::unique_ptr<TGraphDocument> graph;
};

// A node of the default class on a graph; its ID is set when given.
TGraphNode* AddNode(TGraphDocument& graph, const TRect& bounds, uint32_t id = 0);

} // namespace zov::test
