/*
 * Checks how a graph document is stored as bytes and read back, by building files by hand from
 * small helpers and comparing them with what the document writes. A file here is the signature
 * "0.GS", a 32-bit little-endian object count, then a class name and a record body per object. An
 * optional trailer follows: four 50-byte information lines, an orientation byte and a paper byte.
 * The fixture's Save, Load and Merge run the document through memory streams. The tests cover
 * exact output, replacing and merging, ID clashes, damaged or cut input, text encoding, payloads,
 * object states and real files.
 */
#include "graph/document/support/DocumentFixture.h"
#include "graph/model/NodeShapes.h"
#include "graph/persistence/GraphStreams.h"
#include "platform/types/Exceptions.h"
#include "support/Bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <set>

namespace zov {
namespace {

using test::Bytes;
using test::DocumentTest;
using test::Short;

// The body of a node with the given ID and caption at (100, 60) sized 120 x 50.
QByteArray NodeBody(int id, const char* caption) {
    // Only the ID and caption vary; the geometry bytes are fixed, so every body built here loads
    // as the same rectangle.
    return QByteArray("TPF0") + Short("TGraphStreamableObject") + Bytes({0}) + Short("ID") +
           Bytes({2, id}) + Short("G.Text") + Bytes({6}) + Short(caption) + Short("G.Left") +
           Bytes({2, 0x64}) + Short("G.Top") + Bytes({2, 0x3C}) + Short("G.Width") +
           Bytes({2, 0x78}) + Short("G.Height") + Bytes({2, 0x32}) + Bytes({0, 0});
}

QByteArray Int32(int32_t value) {
    // qToLittleEndian writes the value low byte first whatever the host order, so 1 becomes 01 00
    // 00 00.
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Utf16Name(const char* name) {
    // Each character gets a zero byte after it, and one more zero byte closes the field. The count
    // covers the field plus that last byte, so "TRectangularNode" (16 characters) is written as
    // the count 33, then 32 bytes, then 0. Each char is copied as one byte, so only ASCII names
    // come out as intended.
    QByteArray field;
    for (const char* c = name; *c != '\0'; ++c) {
        field.append(*c).append('\0');
    }
    return Int32(static_cast<int32_t>(field.size() + 1)) + field + Bytes({0});
}

QByteArray AnsiName(const char* name) {
    // The count is the plain character count with no terminator, as in the older single-byte
    // records.
    return Int32(static_cast<int32_t>(qstrlen(name))) + QByteArray(name);
}

QByteArray InfoBlock(const char* text) {
    // Padded with zero bytes to a fixed 50; resize would also cut anything longer.
    QByteArray block = Short(text);
    block.resize(50, '\0');
    return block;
}

class GraphFileTest : public DocumentTest {
protected:
    // Saves the whole document into memory and returns the bytes written.
    QByteArray Save() {
        TMemoryStream stream;
        graph->SaveToStream(stream);
        return stream.Bytes();
    }
    void Load(const QByteArray& bytes) {
        // Each call reads from a fresh stream over the given bytes, starting at position 0.
        TMemoryStream stream(bytes);
        graph->LoadFromStream(stream);
    }
    void Merge(const QByteArray& bytes, int32_t dX = 0, int32_t dY = 0) {
        // dX and dY go to MergeFromStream unchanged; the tests here leave them at 0.
        TMemoryStream stream(bytes);
        graph->MergeFromStream(stream, dX, dY);
    }
    TGraphNode* NodeAt(int32_t index) {
        // Returns null for an object that is not a node, as dynamic_cast does.
        return dynamic_cast<TGraphNode*>(graph->Objects().Items(index));
    }
    // The graph file of one rectangle "Start" with ID 1, information lines "1" .. "4",
    // landscape A4.
    static QByteArray StartFile() {
        // The trailer after NodeBody is 4 × 50 + 2 = 202 bytes; OnlyWholeGraphsCountAsComplete
        // strips it to get the older form. The paper byte is the last byte of the file.
        return QByteArray("0.GS") + Int32(1) + Utf16Name("TRectangularNode") +
               NodeBody(1, "Start") + InfoBlock("1") + InfoBlock("2") + InfoBlock("3") +
               InfoBlock("4") + QByteArray("L") + Bytes({8});
    }
};

TEST_F(GraphFileTest, OneNodeGraphIsWrittenByteForByte) {
    // The node sits at (100, 60) with size 120 × 50, the same as NodeBody, so the saved record can
    // match byte for byte.
    Node({100, 60, 220, 110})->SetText(QStringLiteral("Start"));
    for (int i = 0; i < 4; ++i) {
        graph->SetInfo(i, QString::number(i + 1));
    }
    const QByteArray bytes = Save();
    EXPECT_EQ(bytes.size(), 334);
    // Compared as spaced hex, so a failure shows where the bytes differ.
    EXPECT_EQ(bytes.toHex(' '), StartFile().toHex(' '));
    // Saving clears the modified flag.
    EXPECT_FALSE(graph->Modified());
}

TEST_F(GraphFileTest, LoadReplacesTheGraphAndLeavesItUnmodified) {
    Node({0, 0, 50, 50});
    Node({60, 0, 110, 50});
    // State that Load has to reset: two nodes, a different command mode, paper and orientation.
    graph->SetCommandMode(cmPan);
    graph->SetPaperType(pA3);
    graph->SetLage(TPageOrientation::Portrait);
    // Events from the setup are discarded, so only those of the load are counted.
    TakeEvents();

    Load(StartFile());

    ASSERT_EQ(graph->Objects().Count(), 1);
    TGraphNode* node = NodeAt(0);
    EXPECT_EQ(node->ClassType().Name, QStringLiteral("TRectangularNode"));
    EXPECT_EQ(node->ID(), 1u);
    EXPECT_EQ(node->Text(), QStringLiteral("Start"));
    EXPECT_EQ(node->BoundsRect(), (TRect{100, 60, 220, 110}));
    EXPECT_EQ(graph->Info(0), QStringLiteral("1"));
    EXPECT_EQ(graph->Info(3), QStringLiteral("4"));
    EXPECT_EQ(graph->Lage(), TPageOrientation::Landscape);
    EXPECT_EQ(graph->PaperType(), pA4);
    // The constraints follow the loaded paper and orientation, not what was set before.
    EXPECT_EQ(graph->GraphConstraints().BoundsRect(), (TRect{28, 28, 1197, 855}));
    // Loading returns the command mode to cmEdit.
    EXPECT_EQ(graph->CommandMode(), cmEdit);
    EXPECT_FALSE(graph->Modified());
    EXPECT_EQ(graph->FindObjectByID(1), node);
    EXPECT_EQ(graph->FindObjectByID(2), nullptr);
    const auto events = TakeEvents();
    // Exactly one "saved" change, as the last event, and never "modified", so a loaded graph
    // starts clean.
    EXPECT_EQ(std::count(events.begin(), events.end(), "GraphChange saved"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "GraphChange modified"), 0);
    EXPECT_EQ(events.back(), "GraphChange saved");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Insert 1"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Remove 2"), 1);
}

TEST_F(GraphFileTest, WrongSignatureLeavesTheGraphUntouched) {
    Node({0, 0, 50, 50});
    QByteArray bytes = StartFile();
    // Changing the first byte of the signature makes the stream invalid.
    bytes[0] = 'X';
    try {
        Load(bytes);
        FAIL() << "loaded a stream without signature";
    } catch (const EGraphStreamError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid stream content"));
    }
    // Merge rejects the same bytes.
    EXPECT_THROW(Merge(bytes), EGraphStreamError);
    // Neither call touched the graph: the node is still there and the modified flag from adding it
    // stays set.
    EXPECT_EQ(graph->Objects().Count(), 1);
    EXPECT_TRUE(graph->Modified());
}

TEST_F(GraphFileTest, MergeRenumbersTheNewNodeAndKeepsTheOldOnes) {
    Node({0, 0, 50, 50}, 1);
    Node({60, 0, 110, 50}, 2);
    // Cleared so the merge's own effect on the flag can be checked.
    graph->SetModified(false);
    TakeEvents();

    Merge(StartFile());

    ASSERT_EQ(graph->Objects().Count(), 3);
    // IDs 1 and 2 are taken, so the merged node, ID 1 in the file, becomes 3.
    EXPECT_EQ(graph->Objects().Items(2)->ID(), 3u);
    EXPECT_EQ(graph->FindObjectByID(3), graph->Objects().Items(2));
    EXPECT_EQ(graph->FindObjectByID(1), graph->Objects().Items(0));
    // Merged objects are not left selected.
    EXPECT_EQ(graph->SelectedObjects().Count(), 0);
    EXPECT_TRUE(graph->Modified());
    // The merge reports a single graph change in all.
    EXPECT_EQ(GraphChanges(), 1);
}

TEST_F(GraphFileTest, MergedLinkStaysOnTheMergedNodes) {
    TGraphNode* old1 = Node({300, 300, 350, 350}, 1);
    TGraphNode* old2 = Node({400, 300, 450, 350}, 2);
    // The same graph saved elsewhere: nodes 1 and 2 joined by link 3.
    TGraphDocument other;
    TGraphNode* a = other.InsertNode({100, 100, 150, 150});
    TGraphNode* b = other.InsertNode({200, 100, 250, 150});
    ASSERT_NE(other.InsertLink(a, b), nullptr);
    TMemoryStream file;
    other.SaveToStream(file);

    Merge(file.Bytes());

    // The two old nodes plus the merged two nodes and the link.
    ASSERT_EQ(graph->Objects().Count(), 5);
    auto* link = dynamic_cast<TGraphLink*>(graph->Objects().Items(4));
    ASSERT_NE(link, nullptr);
    TGraphObject* newA = graph->Objects().Items(2);
    TGraphObject* newB = graph->Objects().Items(3);
    // The free IDs above those in use, counting the link's 3 that is still to come.
    EXPECT_EQ(newA->ID(), 4u);
    EXPECT_EQ(newB->ID(), 5u);
    EXPECT_EQ(link->ID(), 3u);
    // The link follows the renumbering to the new nodes, and the old nodes holding the file's IDs
    // stay without links.
    EXPECT_EQ(link->Source(), newA);
    EXPECT_EQ(link->Target(), newB);
    EXPECT_EQ(old1->LinkOutputCount(), 0);
    EXPECT_EQ(old2->LinkInputCount(), 0);
}

TEST_F(GraphFileTest, ObjectsSharingAnIDInAFileGetTheirOwn) {
    // Two nodes with ID 1, and a link from 1 to a node with ID 2.
    QByteArray link;
    {
        // The link record is taken from a real document where it runs from the first node to the
        // second.
        TGraphDocument other;
        TGraphNode* a = other.InsertNode({100, 100, 150, 150});
        TGraphNode* b = other.InsertNode({300, 100, 350, 150});
        TMemoryStream stream;
        WriteObjectRecord(stream, *other.InsertLink(a, b));
        link = stream.Bytes();
    }
    // The count says 4: three hand-built nodes with IDs 1, 1 and 2, then the link.
    const QByteArray shared = QByteArray("0.GS") + Int32(4) + Utf16Name("TRectangularNode") +
                              NodeBody(1, "A") + Utf16Name("TRectangularNode") + NodeBody(1, "B") +
                              Utf16Name("TRectangularNode") + NodeBody(2, "C") + link;
    // The same bytes are first loaded, then merged on top, so the second pass also checks new IDs
    // against the four already present.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "load" : "merge");
        if (pass == 0) {
            Load(shared);
        } else {
            Merge(shared);
        }
        // Index of this pass's first object: 0 after the load, 4 after the merge.
        const int32_t first = graph->Objects().Count() - 4;
        std::set<uint32_t> ids;
        for (int32_t i = 0; i < graph->Objects().Count(); ++i) {
            ids.insert(graph->Objects().Items(i)->ID());
        }
        // Every object's ID is distinct, across both passes.
        EXPECT_EQ(ids.size(), static_cast<size_t>(graph->Objects().Count()));
        auto* l = dynamic_cast<TGraphLink*>(graph->Objects().Items(first + 3));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->Source(), graph->Objects().Items(first + 1)); // "B", the last with ID 1
        EXPECT_EQ(l->Target(), graph->Objects().Items(first + 2));
    }
}

TEST_F(GraphFileTest, PastedLinkWithoutItsEndsHooksTheExistingNodes) {
    TGraphNode* a = Node({100, 100, 150, 150});
    TGraphNode* b = Node({300, 100, 350, 150});
    TGraphLink* link = Link(a, b);
    // Only the link is copied, not its ends.
    TGraphObjectList copied;
    copied.Add(link);
    TMemoryStream clip;
    graph->WriteObjectList(clip, copied);
    // Rewound so ReadObjectList reads the clip from its start.
    clip.SetPosition(0);

    // The ends are not in the clip, so the pasted link hooks the nodes still in the graph.
    graph->ReadObjectList(clip);

    ASSERT_EQ(graph->Objects().Count(), 4);
    auto* copy = dynamic_cast<TGraphLink*>(graph->Objects().Items(3));
    ASSERT_NE(copy, nullptr);
    // IDs 1 to 3 are taken, so the copy gets 4.
    EXPECT_EQ(copy->ID(), 4u);
    EXPECT_EQ(copy->Source(), a);
    EXPECT_EQ(copy->Target(), b);
}

TEST_F(GraphFileTest, OlderRecordsWithSingleByteClassNamesLoad) {
    // Class names are written with AnsiName instead of Utf16Name, and both records have to load.
    Load(QByteArray("0.GS") + Int32(2) + AnsiName("TEllipticNode") + NodeBody(1, "A") +
         AnsiName("TRectangularNode") + NodeBody(2, "B"));
    ASSERT_EQ(graph->Objects().Count(), 2);
    EXPECT_EQ(graph->Objects().Items(0)->ClassType().Name, QStringLiteral("TEllipticNode"));
    EXPECT_EQ(graph->Objects().Items(1)->Text(), QStringLiteral("B"));
}

// A record of an unknown class has no length of its own to skip it by, so the read
// ends there: the objects before it stay, nothing after it is guessed at.
TEST_F(GraphFileTest, UnknownClassEndsTheReadAndKeepsTheObjectsBeforeIt) {
    Load(QByteArray("0.GS") + Int32(3) + Utf16Name("TRectangularNode") + NodeBody(1, "A") +
         Utf16Name("TCloudNode") + NodeBody(2, "B") + Utf16Name("TRectangularNode") +
         NodeBody(3, "C"));
    // Only "A", read before TCloudNode, remains; "C" is not read even though its class is known.
    ASSERT_EQ(graph->Objects().Count(), 1);
    EXPECT_EQ(graph->Objects().Items(0)->Text(), QStringLiteral("A"));
    // Stopping there raises no exception, and the graph stays unmodified.
    EXPECT_FALSE(graph->Modified());
}

TEST_F(GraphFileTest, DamagedCountsAndRecordsEndTheReadCheaply) {
    struct Case {
        const char* name;
        QByteArray objects;
    };
    // Each case puts bad data right after the signature: a count far beyond the records present, a
    // negative count, a name field claiming about two billion bytes with 40 present, or a body cut
    // at 30 bytes.
    const Case cases[] = {
        {"huge count, nothing follows", Int32(0x7FFFFFFF)},
        {"huge count, one record",
         Int32(0x7FFFFFFF) + Utf16Name("TRectangularNode") + NodeBody(1, "A")},
        {"negative count", Int32(-5) + Utf16Name("TRectangularNode") + NodeBody(1, "A")},
        {"huge name field", Int32(1) + Int32(0x7FFFFFF0) + QByteArray(40, 'x')},
        {"body cut short", Int32(1) + Utf16Name("TRectangularNode") + NodeBody(1, "A").left(30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case throws out of Load; each ends early, with at most the one whole record.
        Load(QByteArray("0.GS") + c.objects);
        EXPECT_LE(graph->Objects().Count(), 1);
        // Capacity stays small, so the count in the file is not used to reserve room for its
        // objects.
        EXPECT_LT(graph->Objects().Capacity(), 1000);
    }
}

TEST_F(GraphFileTest, FileCutBeforeItsObjectCountIsAReadError) {
    try {
        // The signature and one byte of the four-byte count.
        Load(QByteArray("0.GS\x01"));
        FAIL() << "loaded a file without object count";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream read error"));
    }
    // Nothing was added, and the document is not left in an update after the exception.
    EXPECT_EQ(graph->Objects().Count(), 0);
    EXPECT_FALSE(graph->Updating());
}

TEST_F(GraphFileTest, InformationLineKeepsFortyNineOfFiftyCharacters) {
    // 25 'a' and 25 'b' make exactly 50 characters, one more than a stored line holds.
    const QString fifty = QString(25, QLatin1Char('a')) + QString(25, QLatin1Char('b'));
    graph->SetInfo(1, fifty);
    // In memory the line keeps all 50; only saving cuts it to 49, dropping the last 'b'.
    EXPECT_EQ(graph->Info(1), fifty);
    const QByteArray bytes = Save();
    TGraphDocument other;
    TMemoryStream stream(bytes);
    other.LoadFromStream(stream);
    EXPECT_EQ(other.Info(1), fifty.left(49));
}

TEST_F(GraphFileTest, InformationLinesAreWindows1252) {
    TZOVstring line;
    // The stored form is a length byte, here 3, followed by that many Windows-1252 bytes.
    std::array<uint8_t, TZOVstring::kStoredSize> stored{3, 0x80, 0x84, 0x93};
    line.SetStored(stored);
    EXPECT_EQ(line.Text(), QString::fromUtf8("\u20AC\u201E\u201C"));
    // Setting the decoded text back gives the same first four stored bytes.
    line.SetText(line.Text());
    EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + 4, line.Bytes().begin()));
    // A character outside the code page is saved as '?'.
    line.SetText(QString::fromUtf8("\u20ACx\u0100\u00E9"));
    EXPECT_EQ(line.Text(), QString::fromUtf8("\u20ACx?\u00E9"));

    // The same line set through the document has to appear in the file in that stored form and
    // load back unchanged.
    graph->SetInfo(2, QString::fromUtf8("\u20AC\u201E\u201C"));
    const QByteArray bytes = Save();
    EXPECT_TRUE(bytes.contains(QByteArray("\x03\x80\x84\x93")));
    TGraphDocument other;
    TMemoryStream stream(bytes);
    other.LoadFromStream(stream);
    EXPECT_EQ(other.Info(2), QString::fromUtf8("\u20AC\u201E\u201C"));
}

TEST_F(GraphFileTest, TextNodePayloadTravelsByteForByte) {
    // The explicit length keeps the bytes past the embedded NUL, which a C string would cut off.
    const QByteArray rtf("{\\rtf1\\ansi \\b bold\\b0\\par}\0\xff", 30);
    auto* empty =
        static_cast<TTextNode*>(graph->InsertNode({50, 50, 150, 100}, &TTextNode::Class()));
    auto* full =
        static_cast<TTextNode*>(graph->InsertNode({200, 50, 300, 100}, &TTextNode::Class()));
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(full, nullptr);
    full->Payload().WriteBuffer(rtf.constData(), rtf.size());

    TGraphDocument other;
    TMemoryStream stream(Save());
    other.LoadFromStream(stream);

    ASSERT_EQ(other.Objects().Count(), 2);
    // A text node with nothing written loads with an empty payload; the other loads with the same
    // bytes.
    EXPECT_EQ(static_cast<TTextNode*>(other.Objects().Items(0))->Payload().Bytes(), QByteArray());
    EXPECT_EQ(static_cast<TTextNode*>(other.Objects().Items(1))->Payload().Bytes(), rtf);
}

TEST_F(GraphFileTest, StreamEndingAfterTheObjectsKeepsThePageInformation) {
    graph->SetInfo(0, QStringLiteral("kept"));
    graph->SetLage(TPageOrientation::Portrait);
    graph->SetPaperType(pA5);
    // The file stops after the objects, with no trailer.
    Load(QByteArray("0.GS") + Int32(1) + Utf16Name("TRectangularNode") + NodeBody(1, "A"));
    EXPECT_EQ(graph->Objects().Count(), 1);
    // Without a trailer, the information line, orientation and paper set before stay, and the
    // constraints follow those kept settings.
    EXPECT_EQ(graph->Info(0), QStringLiteral("kept"));
    EXPECT_EQ(graph->Lage(), TPageOrientation::Portrait);
    EXPECT_EQ(graph->PaperType(), pA5);
    EXPECT_EQ(graph->GraphConstraints().BoundsRect(), (TRect{28, 28, 28 + 583, 28 + 827}));
}

TEST_F(GraphFileTest, OnlyWholeGraphsCountAsComplete) {
    const QByteArray whole = StartFile();
    // Drops the 202-byte trailer, leaving the header and the one record.
    const QByteArray objectsOnly = whole.left(whole.size() - 4 * 50 - 2);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool complete;
    };
    // A file with no trailer is complete, but one cut partway into it is not. A short record, an
    // unknown class or a count promising more records also make a file incomplete.
    const Case cases[] = {
        {"whole file", whole, true},
        {"no trailer, as older files", objectsOnly, true},
        {"empty graph", QByteArray("0.GS") + Int32(0), true},
        {"cut inside the trailer", whole.left(whole.size() - 1), false},
        {"cut inside the record", whole.left(whole.size() / 2), false},
        {"unknown class",
         QByteArray("0.GS") + Int32(1) + Utf16Name("TCloudNode") + NodeBody(1, "B"), false},
        {"count promises more records",
         QByteArray("0.GS") + Int32(2) + Utf16Name("TRectangularNode") + NodeBody(1, "A"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TGraphDocument::IsCompleteGraph(c.bytes), c.complete) << c.name;
    }
    // A wrong signature throws instead of returning false.
    EXPECT_THROW(TGraphDocument::IsCompleteGraph(QByteArray("0.XX")), EGraphStreamError);
}

TEST_F(GraphFileTest, PaperTypeByteOutsideTheTableIsIgnored) {
    QByteArray bytes = StartFile();
    // Index 333 is the last byte of the 334-byte file, the paper byte.
    bytes[333] = static_cast<char>(200);
    graph->SetPaperType(pA3);
    Load(bytes);
    // A paper byte the document does not accept leaves the earlier paper in place.
    EXPECT_EQ(graph->PaperType(), pA3);
}

TEST_F(GraphFileTest, ObjectStatesPutChangedObjectsBack) {
    TGraphNode* a = Node({100, 100, 150, 150});
    TGraphNode* b = Node({300, 100, 350, 150});
    TGraphLink* link = Link(a, b);
    a->SetText(QStringLiteral("before"));
    TGraphObjectList saved;
    saved.Add(a);
    saved.Add(link);
    TMemoryStream states;
    // Only the node and the link are saved; b is not.
    graph->SaveObjectStates(states, saved);

    a->SetBoundsRect({400, 400, 480, 460});
    a->SetText(QStringLiteral("after"));
    // The point added here has to be gone after loading, leaving the link with its two points.
    link->InsertPoint(1, {700, 700});
    // Rewound so the states are read from the beginning.
    states.SetPosition(0);
    graph->LoadObjectStates(states);

    EXPECT_EQ(a->BoundsRect(), (TRect{100, 100, 150, 150}));
    EXPECT_EQ(a->Text(), QStringLiteral("before"));
    EXPECT_EQ(link->PointCount(), 2);
    EXPECT_EQ(link->Source(), a);
    EXPECT_EQ(link->Target(), b);
}

TEST_F(GraphFileTest, FilesSaveLoadAndReportErrors) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("graph.zov"));
    Node({100, 60, 220, 110})->SetText(QStringLiteral("Start"));
    graph->SaveToFile(fileName);
    EXPECT_FALSE(graph->Modified());
    // Saving leaves only the target file in the directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("graph.zov")});

    TGraphDocument other;
    other.LoadFromFile(fileName);
    ASSERT_EQ(other.Objects().Count(), 1);
    // Merging the same file adds a second copy of its node.
    other.MergeFromFile(fileName, 0, 0);
    EXPECT_EQ(other.Objects().Count(), 2);

    const QString missing = dir.filePath(QStringLiteral("missing.zov"));
    try {
        other.LoadFromFile(missing);
        FAIL() << "loaded a missing file";
    } catch (const EFOpenError& e) {
        // The error message names the file that could not be opened.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("missing.zov"))) << e.what();
    }
    // The failed load leaves the existing objects in place.
    EXPECT_EQ(other.Objects().Count(), 2);

    graph->SetInfo(0, QStringLiteral("changed"));
    graph->SetModified(true);
    // A path through directories that do not exist cannot be created.
    EXPECT_THROW(graph->SaveToFile(dir.filePath(QStringLiteral("no/such/dir/graph.zov"))),
                 EFCreateError);
    // A failed save keeps the modified flag set.
    EXPECT_TRUE(graph->Modified());
}

} // namespace
} // namespace zov
