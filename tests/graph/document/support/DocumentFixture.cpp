/*
 * Turns a document's signals into a text log and builds the fixture that the document tests start
 * from. Watch connects each signal to a slot that appends one line to fEvents, named after the
 * signal and the object's ID. Take hands the lines over and empties the log, and GraphChanges
 * counts the lines still in it. The fixture attaches the silent view, then starts logging, and
 * removes the document before the log goes.
 */
#include "DocumentFixture.h"

#include <algorithm>

namespace zov::test {

std::string IDOf(const TGraphObject* object) {
    // A null object is written as "nil" rather than dereferenced.
    return object != nullptr ? std::to_string(object->ID()) : "nil";
}

void TDocumentEventLog::Note(const char* name, const TGraphObject* object) {
    Note(std::string(name) + " " + IDOf(object));
}

void TDocumentEventLog::Watch(TGraphDocument& document) {
    TGraphDocument* d = &document;
    // Makes a slot that writes the given name and the object's ID. The name is a string literal,
    // so the pointer kept in the slot outlives every connection.
    const auto note = [this](const char* name) {
        return [this, name](TGraphObject* object) {
            Note(name, object);
        };
    };
    // Each connection has the document as its context object, so the slots are dropped with it.
    QObject::connect(d, &TGraphDocument::OnObjectInitInstance, d, note("InitInstance"));
    QObject::connect(d, &TGraphDocument::OnObjectInsert, d, note("Insert"));
    QObject::connect(d, &TGraphDocument::OnObjectRemove, d, note("Remove"));
    QObject::connect(d, &TGraphDocument::OnObjectChange, d, note("Change"));
    QObject::connect(d, &TGraphDocument::OnObjectSelect, d, [this](TGraphObject* object) {
        // Selected is read when the signal fires, so the sign shows the new state; the object must
        // not be null here.
        Note("Select " + IDOf(object) + (object->Selected() ? " +" : " -"));
    });
    QObject::connect(d, &TGraphDocument::OnObjectHook, d,
                     [this](TGraphObject* object, TGraphLink*, int32_t index) {
                         Note("Hook " + IDOf(object) + " " + std::to_string(index));
                     });
    QObject::connect(d, &TGraphDocument::OnObjectUnhook, d,
                     [this](TGraphObject* object, TGraphLink*, int32_t index) {
                         Note("Unhook " + IDOf(object) + " " + std::to_string(index));
                     });
    QObject::connect(d, &TGraphDocument::OnObjectBeginDrag, d,
                     [this](TGraphObject* object, uint32_t) { Note("BeginDrag " + IDOf(object)); });
    QObject::connect(d, &TGraphDocument::OnObjectEndDrag, d,
                     [this](TGraphObject* object, uint32_t, bool cancelled) {
                         Note("EndDrag " + IDOf(object) + (cancelled ? " cancelled" : ""));
                     });
    // The flag is read when the signal fires, so the line records whether the change left the
    // graph modified or saved.
    QObject::connect(d, &TGraphDocument::OnGraphChange, d, [this, d] {
        Note(d->Modified() ? "GraphChange modified" : "GraphChange saved");
    });
    QObject::connect(d, &TGraphDocument::OnCommandModeChange, d,
                     [this] { Note("CommandModeChange"); });
}

std::vector<std::string> TDocumentEventLog::Take() {
    std::vector<std::string> taken;
    // Swapping with an empty vector hands over the lines and leaves the log empty in one step.
    taken.swap(fEvents);
    return taken;
}

int TDocumentEventLog::GraphChanges() const {
    return static_cast<int>(std::count_if(fEvents.begin(), fEvents.end(), [](const std::string& e) {
        // rfind from position 0 can match only at the start, so this counts the untaken lines that
        // begin with GraphChange.
        return e.rfind("GraphChange", 0) == 0;
    }));
}

DocumentTest::DocumentTest() : graph(std::make_unique<TGraphDocument>()) {
    graph->AddView(&view);
    log.Watch(*graph);
}

// The document goes first: its objects leave with their events while the log stands.
DocumentTest::~DocumentTest() {
    graph.reset();
}

TGraphNode* AddNode(TGraphDocument& graph, const TRect& bounds, uint32_t id) {
    TGraphNode* node = graph.InsertNode(bounds);
    // An id of 0 keeps the ID the document assigned.
    if (node != nullptr && id != 0) {
        node->RenumberID(node->ID(), id);
    }
    return node;
}

TGraphNode* DocumentTest::Node(const TRect& bounds, uint32_t id) {
    return AddNode(*graph, bounds, id);
}

TGraphLink* DocumentTest::Link(TGraphObject* source, TGraphObject* target) {
    return graph->InsertLink(source, target);
}

} // namespace zov::test
