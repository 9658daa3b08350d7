/*
 * Runs the zovtool executable as a child process and checks its dump, export and rtf commands: the
 * files they write, JSON on standard output, exit codes and the single error line on failure.
 * Zovtool starts the binary at ZOVTOOL_PATH and collects the exit code and both streams, while
 * ZovtoolTest gives each test a temporary folder. Graphs are built in process with TGraphDocument
 * and saved before the tool reads them, and the seed tests compare against recorded outputs. Two
 * tests run without the tool itself: one asks ldd which libraries it links, and one checks
 * TJsonStreamWriter's strings against QJsonDocument.
 */
#include "JsonStreamWriter.h"
#include "graph/document/GraphDocument.h"
#include "graph/model/GraphLink.h"
#include "graph/model/NodeShapes.h"
#include "richtext/RtfReader.h"
#include "support/ImageCompare.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace zov {
namespace {

// The exit code and the two captured streams of one tool run.
struct ToolRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Waits up to a minute. A timeout fails the current test but still returns whatever the process
// produced.
ToolRun Zovtool(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the tool picks its platform itself
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZOVTOOL_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Each test gets its own QTemporaryDir, removed with the fixture; Path names a file inside it.
class ZovtoolTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// Builds a rectangle, an ellipse, a text node with a seven-byte payload and an arrow link, then
// checks the dump. Objects come out in insertion order with ids from 1, so the link's source 1 and
// target 2 are the first two nodes. The box {100, 60, 220, 110} gives left 100 and height 50.
TEST_F(ZovtoolTest, DumpPrintsTheGraphAsJson) {
    TGraphDocument graph;
    TGraphNode* start = graph.InsertNode({100, 60, 220, 110});
    start->SetText(QStringLiteral("Start"));
    start->Font().SetStyle({fsBold});
    TGraphNode* end = graph.InsertNode({300, 60, 400, 110}, &TEllipticNode::Class());
    auto* text =
        static_cast<TTextNode*>(graph.InsertNode({100, 300, 300, 400}, &TTextNode::Class()));
    text->Payload().WriteBuffer("{\\rtf1}", 7);
    TGraphLink* link = graph.InsertLink(start, end);
    ASSERT_NE(link, nullptr);
    link->SetEndStyle(lsArrow);
    graph.SetInfo(0, QStringLiteral("first line"));
    graph.SetLage(TPageOrientation::Portrait);
    graph.SaveToFile(Path("graph.zov"));

    const ToolRun run = Zovtool({QStringLiteral("dump"), Path("graph.zov")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    // Parsing is checked first, so malformed output fails here and shows the raw text.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();

    EXPECT_EQ(json["info"].toArray().at(0).toString(), QStringLiteral("first line"));
    EXPECT_EQ(json["orientation"].toString(), QStringLiteral("P"));
    EXPECT_EQ(json["paperType"].toInt(), 8);
    const QJsonArray objects = json["objects"].toArray();
    ASSERT_EQ(objects.size(), 4);

    const QJsonObject node = objects[0].toObject();
    EXPECT_EQ(node["class"].toString(), QStringLiteral("TRectangularNode"));
    EXPECT_EQ(node["id"].toInt(), 1);
    EXPECT_EQ(node["text"].toString(), QStringLiteral("Start"));
    EXPECT_EQ(node["left"].toInt(), 100);
    EXPECT_EQ(node["height"].toInt(), 50);
    EXPECT_EQ(node["brush"]["style"].toString(), QStringLiteral("bsSolid"));
    EXPECT_EQ(node["brush"]["color"].toInteger(), static_cast<qint64>(clWhite));
    EXPECT_EQ(node["pen"]["mode"].toString(), QStringLiteral("pmCopy"));
    EXPECT_EQ(node["font"]["style"].toArray(), QJsonArray{QStringLiteral("fsBold")});
    EXPECT_EQ(node["font"]["charset"].toString(), QStringLiteral("DEFAULT_CHARSET"));
    EXPECT_FALSE(node["parentFont"].toBool());
    EXPECT_EQ(node["nodeOptions"].toArray().size(), 3);
    EXPECT_TRUE(node["background"].isNull());
    // payloadSize appears only for a node with a payload, such as the text node at index 2.
    EXPECT_FALSE(node.contains("payloadSize"));

    EXPECT_EQ(objects[1].toObject()["class"].toString(), QStringLiteral("TEllipticNode"));
    EXPECT_EQ(objects[2].toObject()["payloadSize"].toInt(), 7);

    const QJsonObject edge = objects[3].toObject();
    EXPECT_EQ(edge["class"].toString(), QStringLiteral("TGraphLink"));
    EXPECT_EQ(edge["source"].toInt(), 1);
    EXPECT_EQ(edge["target"].toInt(), 2);
    EXPECT_EQ(edge["endStyle"].toString(), QStringLiteral("lsArrow"));
    // The straight link has two points, each an [x, y] pair.
    EXPECT_EQ(edge["points"].toArray().size(), 2);
    EXPECT_EQ(edge["points"][0].toArray().size(), 2);
}

// The fuzzer's seed graphs dump and export like their recordings: the formats the
// program writes field by field (the JSON dump, EMF records, SVG text) byte for byte,
// the PNG picture pixel by pixel within a tolerance, since smoothed edges differ a
// little between builds and the encoder's bytes between zlib versions.
class SeedGraphTest : public ZovtoolTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SeedGraphTest, DumpsAndExportsLikeTheRecording) {
    const QString input = QStringLiteral(ZOV_FUZZ_CORPUS "/graph_file/%1.zov").arg(GetParam());
    const QString recorded = QStringLiteral(ZOV_TEST_DATA "/seeds/%1.").arg(GetParam());
    const struct {
        const char* extension;
        bool picture;
    } outputs[] = {{"json", false}, {"emf", false}, {"svg", false}, {"png", true}};
    for (const auto& output : outputs) {
        const QString extension = QString::fromLatin1(output.extension);
        // Names the format in every failure, since one test covers all four.
        SCOPED_TRACE(output.extension);
        QFile recording(recorded + extension);
        // A missing recording stops the test rather than comparing against empty bytes.
        ASSERT_TRUE(recording.open(QIODevice::ReadOnly)) << recording.fileName().toStdString();
        const QByteArray expected = recording.readAll();
        QByteArray written;
        if (extension == QLatin1String("json")) {
            const ToolRun dump = Zovtool({QStringLiteral("dump"), input});
            ASSERT_EQ(dump.exitCode, 0) << dump.err.constData();
            written = dump.out;
        } else {
            // Export chooses the format from the output file's extension, so only the ending of
            // the name matters.
            const QString file = Path("out.") + extension;
            const ToolRun run = Zovtool({QStringLiteral("export"), input, file});
            ASSERT_EQ(run.exitCode, 0) << run.err.constData();
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            written = out.readAll();
        }
        if (output.picture) {
            // Builds differ in a few hundred smoothed pixels of the largest picture,
            // a small share of it; a shape or line gone would be far more.
            EXPECT_TRUE(test::ImagesAlike(QImage::fromData(expected, "PNG"),
                                          QImage::fromData(written, "PNG"), 64, 0.003));
        } else {
            EXPECT_EQ(written, expected);
        }
    }
}

// Each seed's name becomes the test suffix, so a failure names its seed.
INSTANTIATE_TEST_SUITE_P(Seeds, SeedGraphTest,
                         ::testing::Values("all_objects", "older_records", "start", "ten_shapes"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// The tool reads, writes and exports graphs without any window code.
TEST(ZovtoolLinkTest, ToolNeedsNoWidgetLibrary) {
    // Skips rather than fails where ldd is missing or cannot list the binary's libraries.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(ZOVTOOL_PATH)});
    if (!ldd.waitForFinished(60000) || ldd.exitCode() != 0) {
        GTEST_SKIP() << "ldd cannot list the tool's libraries here";
    }
    const QByteArray libraries = ldd.readAllStandardOutput();
    // Linking the Qt GUI library is expected; only the widget library must be absent.
    EXPECT_TRUE(libraries.contains("libQt6Gui")) << libraries.constData();
    EXPECT_FALSE(libraries.contains("libQt6Widgets")) << libraries.constData();
}

// Strings that need JSON's escapes, UTF-8 or \u escapes come out as QJsonDocument
// writes them.
TEST(JsonStreamWriterTest, StringsAreWrittenAsQJsonDocumentWritesThem) {
    // Covers the short escapes, other control characters and DEL, characters beyond ASCII
    // including one outside the basic plane, unpaired surrogates around a letter, and a null
    // string.
    const QString texts[] = {
        QStringLiteral("plain"),
        QStringLiteral("quote \" backslash \\ slash /"),
        QStringLiteral("\b\f\n\r\t"),
        QString(QChar(0x01)) + QChar(0x1F) + QChar(0x7F),
        QString::fromUtf8("\u00E9\u20AC\U0001D11E"),
        QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00),
        QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // The writer takes a FILE*, so a temporary stdio file is used, then rewound and read back
        // through QFile.
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        TJsonStreamWriter json(file);
        json.BeginObject();
        json.Key("list");
        json.BeginArray();
        json.Value(text);
        json.EndArray();
        json.Key("none");
        json.BeginArray();
        json.EndArray();
        json.EndObject();
        // The file is read back only after Finish reports success.
        ASSERT_TRUE(json.Finish());
        std::rewind(file);
        QFile written;
        ASSERT_TRUE(written.open(file, QIODevice::ReadOnly));
        const QJsonObject object{{"list", QJsonArray{text}}, {"none", QJsonArray{}}};
        // The writer's output, including the empty array, must match QJsonDocument's indented form
        // exactly.
        EXPECT_EQ(written.readAll(), QJsonDocument(object).toJson(QJsonDocument::Indented));
        // QFile wraps the same FILE*, so it is closed before fclose releases the stream.
        written.close();
        std::fclose(file);
    }
}

// A missing file and a text file that is not a graph must each give exit code 1, nothing on
// standard output, and one error line that starts with the tool's name and names the file.
TEST_F(ZovtoolTest, UnreadableFilesGiveOneErrorLine) {
    QFile text(Path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a graph\n");
    text.close();
    for (const char* name : {"missing.zov", "notes.txt"}) {
        SCOPED_TRACE(name);
        const ToolRun run = Zovtool({QStringLiteral("dump"), Path(name)});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        EXPECT_TRUE(run.err.startsWith("zovtool: ")) << run.err.constData();
        EXPECT_TRUE(run.err.contains(name)) << run.err.constData();
    }
}

// Exports two linked nodes to each format and checks each file's magic bytes at their offset: 40
// for EMF, 0 for the rest. The upper-case .PDF shows the extension is matched without regard to
// case.
TEST_F(ZovtoolTest, ExportWritesEveryFormatByItsExtension) {
    TGraphDocument graph;
    TGraphNode* a = graph.InsertNode({100, 60, 220, 110});
    a->SetText(QStringLiteral("Export"));
    TGraphNode* b = graph.InsertNode({300, 60, 400, 110}, &TEllipticNode::Class());
    graph.InsertLink(a, b)->SetEndStyle(lsArrow);
    graph.SaveToFile(Path("graph.zov"));
    const TRect bounds = graph.BoundsOfObjects(graph.Objects());

    struct Case {
        const char* name;
        QByteArray magic;
        int offset;
    };
    for (const Case& c :
         {Case{"out.emf", " EMF", 40}, Case{"out.bmp", "BM", 0}, Case{"out.png", "\x89PNG", 0},
          Case{"out.svg", "<?xml", 0}, Case{"out.PDF", "%PDF", 0}}) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Zovtool({QStringLiteral("export"), Path("graph.zov"), Path(c.name)});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
        QFile out(Path(c.name));
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        EXPECT_EQ(out.readAll().mid(c.offset, c.magic.size()), c.magic);
    }
    // The pictures have the objects' size, one graph unit per pixel.
    for (const char* name : {"out.bmp", "out.png"}) {
        const QImage image(Path(name));
        // The picture is one pixel larger than the bounds' Width() and Height(), so both edge rows
        // and columns are included.
        EXPECT_EQ(image.size(), QSize(bounds.Width() + 1, bounds.Height() + 1)) << name;
        // With column 0 on the first node's left edge at graph x 100, column 150 is graph x 250.
        // That falls in the gap before the ellipse at 300, so the pixel there is white.
        EXPECT_EQ(image.pixel(0, 25), qRgb(0, 0, 0)) << name; // the node's left edge
        EXPECT_EQ(image.pixel(150, 1), qRgb(255, 255, 255)) << name;
    }
    // Both bitmap files hold the same pixels, whatever their compression.
    EXPECT_EQ(QImage(Path("out.png")).convertToFormat(QImage::Format_RGB32),
              QImage(Path("out.bmp")).convertToFormat(QImage::Format_RGB32));
}

TEST_F(ZovtoolTest, FailedExportsLeaveNoFileBehind) {
    TGraphDocument graph;
    graph.InsertNode({100, 60, 220, 110});
    graph.SaveToFile(Path("graph.zov"));
    struct Case {
        QString input;
        QString output;
    };
    for (const Case& c :
         {Case{Path("graph.zov"), Path("out.gif")}, Case{Path("missing.zov"), Path("out.png")},
          Case{Path("graph.zov"), Path("no/such/folder/out.png")},
          Case{Path("graph.zov"), Path("no/such/folder/out.svg")}}) {
        SCOPED_TRACE(c.output.toStdString());
        const ToolRun run = Zovtool({QStringLiteral("export"), c.input, c.output});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        EXPECT_TRUE(run.err.startsWith("zovtool: ")) << run.err.constData();
        EXPECT_FALSE(QFile::exists(c.output));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("graph.zov")});
}

// One RTF input holds a centred, indented paragraph with a red bold run, a one-row two-cell table,
// and a bulleted paragraph with an accented letter. It is converted to six formats chosen by
// extension, and each output is then inspected.
TEST_F(ZovtoolTest, RtfConvertsByTheOutputExtension) {
    QFile rtf(Path("in.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
              "\\pard\\qc\\li720\\sa120\\sl360\\slmult1\\f0\\fs20 Hello {\\b\\cf1 world}\\par"
              "\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
              "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}caf\\'e9\\par}");
    rtf.close();
    for (const char* name : {"out.txt", "out.html", "out.rtf", "out.json", "out.png", "out.pdf"}) {
        SCOPED_TRACE(name);
        const ToolRun run = Zovtool({QStringLiteral("rtf"), Path("in.rtf"), Path(name)});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    }
    const auto read = [this](const char* name) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    };
    // Plain text gives each paragraph and each table cell a line of its own.
    EXPECT_EQ(read("out.txt"), QString::fromUtf8("Hello world\na\nb\ncafé\n").toUtf8());
    EXPECT_TRUE(read("out.html").contains("world")) << read("out.html").constData();
    EXPECT_TRUE(read("out.rtf").startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(read("out.pdf").startsWith("%PDF"));
    EXPECT_EQ(QImage(Path("out.png")).width(), 605); // 16 cm at 96 dpi

    const QJsonObject json = QJsonDocument::fromJson(read("out.json")).object();
    const QJsonArray blocks = json["blocks"].toArray();
    ASSERT_EQ(blocks.size(), 4);
    const QJsonObject hello = blocks[0].toObject();
    EXPECT_EQ(hello["text"], "Hello world");
    EXPECT_EQ(hello["align"], "center");
    // Indent and spacing come out in the RTF's twips: \li720 gives 720 and \sa120 gives 120.
    // \sl360 with \slmult1 becomes a multiple of 360 / 240 = 1.5.
    EXPECT_EQ(hello["leftIndent"], 720);
    EXPECT_EQ(hello["spaceAfter"], 120);
    EXPECT_EQ(hello["lineSpacing"].toObject(), (QJsonObject{{"rule", "multiple"}, {"value", 1.5}}));
    EXPECT_TRUE(hello["list"].isNull());
    EXPECT_TRUE(hello["cell"].isNull());
    // Run 0 is "Hello "; run 1 is the bold red group, whose size 10 comes from \fs20 in
    // half-points.
    const QJsonObject world = hello["runs"].toArray()[1].toObject();
    EXPECT_EQ(world, (QJsonObject{{"text", "world"},
                                  {"font", "Arial"},
                                  {"size", 10},
                                  {"bold", true},
                                  {"italic", false},
                                  {"underline", false},
                                  {"strike", false},
                                  {"color", "#FF0000"},
                                  {"highlight", QJsonValue()}}));
    EXPECT_EQ(blocks[2].toObject()["cell"].toArray(), (QJsonArray{0, 0, 1}));
    EXPECT_EQ(blocks[3].toObject()["list"].toObject(),
              (QJsonObject{{"style", "disc"}, {"level", 0}}));
    EXPECT_EQ(json["tables"].toArray(), (QJsonArray{QJsonObject{{"rows", 1}, {"columns", 2}}}));
    EXPECT_EQ(json["images"].toArray(), QJsonArray());
}

// The PDF is the PNG's layout on pages: the same width, no margins or page numbers of
// its own, so lines break at the same words.
TEST_F(ZovtoolTest, RtfPdfBreaksLinesLikeThePng) {
    // 120 words in one paragraph fill several lines at the PNG width, so a differing break
    // anywhere shows up.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 1; i <= 120; ++i) {
        rtf += "word" + QByteArray::number(i) + " ";
    }
    rtf += "\\par}";
    QFile in(Path("long.rtf"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(rtf);
    in.close();
    const ToolRun run = Zovtool({QStringLiteral("rtf"), Path("long.rtf"), Path("long.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QString text = test::PdfText(Path("long.pdf"));
    // PdfText returns a null string when the text extractor is unavailable, and the test is
    // skipped.
    if (text.isNull()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    QTextDocument document;
    ReadRtf(rtf, document);
    document.setTextWidth(605); // the PNG's width: 16 cm at 96 dpi
    document.size();            // lays it out
    const QTextLayout* layout = document.begin().layout();
    QStringList expected;
    // The expected lines come from Qt's own layout of the same RTF at the PNG width, one trimmed
    // string per layout line.
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        expected << document.begin().text().mid(line.textStart(), line.textLength()).trimmed();
    }
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Page-break form feeds and blank lines are dropped, leaving only text lines; a page number
    // would show up as an extra line.
    for (QString& line : lines) {
        line = line.remove(QLatin1Char('\f')).trimmed();
    }
    lines.removeAll(QString());
    // The same lines, and no page number after them.
    EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(),
              expected.join(QLatin1Char('|')).toStdString());
}

// The rtf command follows the same one-line error rule, and neither a missing input nor plain text
// may create out.txt.
TEST_F(ZovtoolTest, RtfOfUnreadableFilesGivesOneErrorLine) {
    QFile text(Path("notes.rtf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain words\n");
    text.close();
    for (const char* name : {"missing.rtf", "notes.rtf"}) {
        SCOPED_TRACE(name);
        const ToolRun run = Zovtool({QStringLiteral("rtf"), Path(name), Path("out.txt")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        EXPECT_TRUE(run.err.contains(name)) << run.err.constData();
        EXPECT_FALSE(QFile::exists(Path("out.txt")));
    }
}

} // namespace
} // namespace zov
