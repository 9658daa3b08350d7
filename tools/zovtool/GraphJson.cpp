/*
 * Writes a graph document as one JSON object through a streaming writer: its four info strings, an
 * array of its objects, its orientation letter and its paper type. WriteObject works out once
 * whether an object is a node, a text node or a link. It then walks the kFields table and writes
 * only the fields that apply to that kind. Small helpers write enumerations and sets by name from
 * name tables, and fonts, brushes, pens, rectangles and point lists as nested objects or arrays.
 * The table's key order is checked at compile time, and the top-level keys are written in sorted
 * order too.
 */
#include "GraphJson.h"

#include "JsonStreamWriter.h"
#include "graph/document/GraphDocument.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"
#include "graph/model/NodeShapes.h"
#include "platform/graphics/Color.h"

#include <algorithm>
#include <string_view>

namespace zov {

namespace {

// An enumeration value by name; a value outside the names as its number, in quotes.
template <typename E, std::size_t N>
void WriteName(TJsonStreamWriter& json, E value, const char* const (&names)[N]) {
    // The enumeration is used directly as an index into the name table. For example, a value of 3
    // with a two-entry table is written as the string "3" instead of reading past the table.
    const auto index = static_cast<std::size_t>(value);
    if (index < N) {
        json.Value(QLatin1StringView(names[index]));
    } else {
        json.Value(QString::number(index));
    }
}

// Writes a set as an array of the names of its members, in table order. An empty set gives [], and
// members numbered N or above are never tested, so they do not appear.
template <typename Set, std::size_t N>
void WriteNames(TJsonStreamWriter& json, Set set, const char* const (&names)[N]) {
    json.BeginArray();
    for (std::size_t i = 0; i < N; ++i) {
        // Each index is cast to the set's element type and tested, so the name table must follow
        // the enumeration's order.
        if (set.Contains(static_cast<typename Set::Element>(i))) {
            json.Value(QLatin1StringView(names[i]));
        }
    }
    json.EndArray();
}

// A missing object, such as a link end with nothing attached, is written as null; otherwise its ID
// is written as a number.
void WriteIDOrNull(TJsonStreamWriter& json, const TGraphObject* object) {
    if (object != nullptr) {
        json.Value(int64_t{object->ID()});
    } else {
        json.Null();
    }
}

void WriteFont(TJsonStreamWriter& json, const TFont& font) {
    json.BeginObject();
    json.Key("charset");
    // Writes the identifier when CharsetToIdent knows the charset, and the raw number when it does
    // not.
    if (const std::optional<QString> charset = CharsetToIdent(font.Charset())) {
        json.Value(*charset);
    } else {
        json.Value(int64_t{font.Charset()});
    }
    json.Key("color");
    json.Value(int64_t{font.Color()});
    json.Key("height");
    json.Value(int64_t{font.Height()});
    json.Key("name");
    json.Value(font.Name());
    json.Key("orientation");
    json.Value(int64_t{font.Orientation()});
    json.Key("pitch");
    WriteName(json, font.Pitch(), kFontPitchNames);
    json.Key("quality");
    WriteName(json, font.Quality(), kFontQualityNames);
    json.Key("style");
    WriteNames(json, font.Style(), kFontStyleNames);
    json.EndObject();
}

void WriteBrush(TJsonStreamWriter& json, const TBrush& brush) {
    json.BeginObject();
    json.Key("color");
    json.Value(int64_t{brush.Color()});
    json.Key("style");
    WriteName(json, brush.Style(), kBrushStyleNames);
    json.EndObject();
}

void WritePen(TJsonStreamWriter& json, const TPen& pen) {
    json.BeginObject();
    json.Key("color");
    json.Value(int64_t{pen.Color()});
    json.Key("mode");
    WriteName(json, pen.Mode(), kPenModeNames);
    json.Key("style");
    WriteName(json, pen.Style(), kPenStyleNames);
    json.Key("width");
    json.Value(int64_t{pen.Width()});
    json.EndObject();
}

void WriteBackground(TJsonStreamWriter& json, const TGraphNode& node) {
    // Without a graphic the background is null. With one, only its class name and byte count are
    // written, never the picture data.
    const TGraphic* picture = node.Background().Graphic();
    if (picture == nullptr) {
        json.Null();
        return;
    }
    json.BeginObject();
    json.Key("class");
    json.Value(picture->ClassName());
    json.Key("size");
    json.Value(int64_t{picture->Bytes().size()});
    json.EndObject();
}

void WriteRect(TJsonStreamWriter& json, const TRect& r) {
    json.BeginArray();
    // Writes the rectangle as [left, top, right, bottom].
    for (const int32_t value : {r.Left, r.Top, r.Right, r.Bottom}) {
        json.Value(int64_t{value});
    }
    json.EndArray();
}

// Writes each point as a two-element [x, y] array; an empty list gives [].
void WritePoints(TJsonStreamWriter& json, const TPoints& points) {
    json.BeginArray();
    for (const TPoint& pt : points) {
        json.BeginArray();
        json.Value(int64_t{pt.X});
        json.Value(int64_t{pt.Y});
        json.EndArray();
    }
    json.EndArray();
}

// One object and what it is, found out once.
struct TObjectView {
    // Node is null unless the object is a node. Link is null unless it is a link that is not a
    // node. TextNode is set only when the node is also a text node.
    const TGraphObject& Object;
    const TGraphNode* Node;
    const TGraphLink* Link;
    const TTextNode* TextNode;
};

// The kind of object a field belongs to; Applies tests it against a TObjectView.
enum class TFieldOf : uint8_t { Every, Nodes, TextNodes, Links };

struct TField {
    const char* Key;
    TFieldOf Of;
    // A plain function pointer, so capture-free lambdas fit in a constexpr table. It dereferences
    // the view pointer that matches Of without a check, which holds only because WriteObject calls
    // it after Applies.
    void (*Write)(TJsonStreamWriter& json, const TObjectView& view);
};

// The fields of an object, sorted by key as an indented QJsonDocument lists them.
constexpr TField kFields[] = {
    {"alignment", TFieldOf::Nodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteName(j, v.Node->Alignment(), kAlignmentNames);
     }},
    {"background", TFieldOf::Nodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteBackground(j, *v.Node);
     }},
    {"backgroundMargins", TFieldOf::Nodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteRect(j, v.Node->BackgroundMargins());
     }},
    {"beginSize", TFieldOf::Links,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Link->BeginSize()});
     }},
    {"beginStyle", TFieldOf::Links,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteName(j, v.Link->BeginStyle(), kLinkBeginEndStyleNames);
     }},
    {"brush", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteBrush(j, v.Object.Brush());
     }},
    {"class", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(v.Object.ClassType().Name);
     }},
    {"endSize", TFieldOf::Links,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Link->EndSize()});
     }},
    {"endStyle", TFieldOf::Links,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteName(j, v.Link->EndStyle(), kLinkBeginEndStyleNames);
     }},
    {"font", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteFont(j, v.Object.Font());
     }},
    {"height", TFieldOf::Nodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Node->Height()});
     }},
    {"hint", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(v.Object.Hint());
     }},
    {"id", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Object.ID()});
     }},
    {"layout", TFieldOf::Nodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteName(j, v.Node->Layout(), kTextLayoutNames);
     }},
    {"left", TFieldOf::Nodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Node->Left()});
     }},
    {"linkOptions", TFieldOf::Links,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteNames(j, v.Link->LinkOptions(), kGraphLinkOptionNames);
     }},
    {"margin", TFieldOf::Nodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Node->Margin()});
     }},
    {"nodeOptions", TFieldOf::Nodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteNames(j, v.Node->NodeOptions(), kGraphNodeOptionNames);
     }},
    {"options", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteNames(j, v.Object.Options(), kGraphObjectOptionNames);
     }},
    {"parentFont", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(v.Object.ParentFont());
     }},
    {"payloadSize", TFieldOf::TextNodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.TextNode->Payload().Size()});
     }},
    {"pen", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WritePen(j, v.Object.Pen());
     }},
    {"points", TFieldOf::Links,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WritePoints(j, v.Link->Polyline());
     }},
    {"source", TFieldOf::Links,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteIDOrNull(j, v.Link->Source());
     }},
    {"tag", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Object.Tag()});
     }},
    {"target", TFieldOf::Links,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         WriteIDOrNull(j, v.Link->Target());
     }},
    {"text", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(v.Object.Text());
     }},
    {"textPosition", TFieldOf::Links,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Link->TextPosition()});
     }},
    {"textSpacing", TFieldOf::Links,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Link->TextSpacing()});
     }},
    {"top", TFieldOf::Nodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Node->Top()});
     }},
    {"visible", TFieldOf::Every,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(v.Object.Visible());
     }},
    {"width", TFieldOf::Nodes,
     [](TJsonStreamWriter& j, const TObjectView& v) {
         j.Value(int64_t{v.Node->Width()});
     }},
};
// A field added out of alphabetical place fails the build instead of changing the output's key
// order.
static_assert(std::is_sorted(std::begin(kFields), std::end(kFields),
                             [](const TField& a, const TField& b) {
                                 return std::string_view(a.Key) < std::string_view(b.Key);
                             }),
              "fields must be sorted by key");

bool Applies(TFieldOf of, const TObjectView& view) {
    switch (of) {
    case TFieldOf::Every:
        return true;
    case TFieldOf::Nodes:
        return view.Node != nullptr;
    case TFieldOf::TextNodes:
        return view.TextNode != nullptr;
    case TFieldOf::Links:
        return view.Link != nullptr;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

void WriteObject(TJsonStreamWriter& json, const TGraphObject& object) {
    // The link cast is tried only when the object is not a node, so one object never counts as
    // both. The text-node cast starts from the node pointer; dynamic_cast of a null pointer yields
    // null, so a non-node gets a null TextNode.
    const auto* node = dynamic_cast<const TGraphNode*>(&object);
    const TObjectView view{object, node,
                           node == nullptr ? dynamic_cast<const TGraphLink*>(&object) : nullptr,
                           dynamic_cast<const TTextNode*>(node)};
    json.BeginObject();
    // A link gets the Every and Links fields; a text node gets Every, Nodes and TextNodes. Because
    // the table is sorted, each object's keys still come out in sorted order.
    for (const TField& field : kFields) {
        if (Applies(field.Of, view)) {
            json.Key(field.Key);
            field.Write(json, view);
        }
    }
    json.EndObject();
}

} // namespace

bool WriteGraphJson(TGraphDocument& graph, std::FILE* out) {
    TJsonStreamWriter json(out);
    json.BeginObject();
    json.Key("info");
    json.BeginArray();
    // Exactly the info entries 0 to 3 are written.
    for (int i = 0; i < 4; ++i) {
        json.Value(graph.Info(i));
    }
    json.EndArray();
    json.Key("objects");
    json.BeginArray();
    // Objects are written in the document's list order.
    for (int32_t i = 0; i < graph.Objects().Count(); ++i) {
        WriteObject(json, *graph.Objects().Items(i));
    }
    json.EndArray();
    json.Key("orientation");
    // The orientation is written as a one-character string, the letter LetterOf gives for the
    // document's Lage value.
    json.Value(QString(QChar::fromLatin1(LetterOf(graph.Lage()))));
    json.Key("paperType");
    json.Value(int64_t{graph.PaperType()});
    json.EndObject();
    // The function returns whatever Finish reports about the stream.
    return json.Finish();
}

} // namespace zov
