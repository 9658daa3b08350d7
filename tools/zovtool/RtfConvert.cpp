/*
 * Converts an RTF file into another format, chosen by the output file's extension: plain text,
 * HTML, RTF again, a JSON structure, a PNG picture or a PDF. The input is read whole and parsed
 * into a QTextDocument by ReadRtf. Each branch opens a QSaveFile only once the format is known,
 * writes to it, and the result is committed at the end. A failed or unknown conversion therefore
 * leaves no partial output file. Failures at any step are thrown as exceptions naming the file.
 */
#include "RtfConvert.h"

#include "RtfJson.h"
#include "platform/types/Exceptions.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace zov {
namespace {

constexpr double kPageWidthMm = 160;
constexpr double kPageHeightMm = 240;
constexpr double kScreenDpi = 96;
// Caps the PNG's pixel height; a taller document is cut off at this height.
constexpr int kMaxImageHeight = 32000;

// A length of the page in pixels at 96 dpi.
double Pixels(double millimetres) {
    // For example, 160 mm / 25.4 × 96 = 604.72, which rounds to 605 pixels, and 240 mm rounds to
    // 907.
    return std::round(millimetres / 25.4 * kScreenDpi);
}

QByteArray PlainText(const QTextDocument& document) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        line.replace(QChar::LineSeparator, u'\n');
        line.remove(QChar::ObjectReplacementCharacter);
        text += line + u'\n';
    }
    return text.toUtf8();
}

// The document laid out 16 cm wide at 96 dpi, on white.
QImage Rendered(QTextDocument& document) {
    const double width = Pixels(kPageWidthMm);
    document.setTextWidth(width);
    // The laid-out height is truncated to an int and kept between 1 and 32000 pixels, so an empty
    // document still yields a valid one-pixel-high image.
    const int height = std::clamp(static_cast<int>(document.size().height()), 1, kMaxImageHeight);
    QImage image(static_cast<int>(width), height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter, QRectF(0, 0, width, height));
    painter.end();
    return image;
}

void WritePdf(QTextDocument& document, QIODevice& device) {
    QPdfWriter writer(&device);
    // At 96 dpi the document's pixel units match the PDF's device units, so the 605×907 page size
    // below fills the 160×240 mm page.
    writer.setResolution(static_cast<int>(kScreenDpi));
    writer.setPageSize(QPageSize(QSizeF(kPageWidthMm, kPageHeightMm), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Pages of the picture's width: with a page size of its own, print() adds neither
    // margins nor page numbers, so lines break as in the PNG.
    document.setPageSize(QSizeF(Pixels(kPageWidthMm), Pixels(kPageHeightMm)));
    document.print(&writer);
}

} // namespace

void ConvertRtf(const QString& inName, const QString& outName) {
    QFile in(inName);
    if (!in.open(QIODevice::ReadOnly)) {
        throw EFOpenError(Exception::Format(SFOpenErrorEx, {inName, in.errorString()}));
    }
    const QByteArray rtf = in.readAll();
    QTextDocument document;
    if (ReadRtf(rtf, document) == rrNotRtf) {
        throw EReadError(QStringLiteral("\"%1\" is not an RTF document").arg(inName));
    }
    // The extension is lower-cased, so "OUT.PDF" selects the PDF branch.
    const QString extension = QFileInfo(outName).suffix().toLower();
    QSaveFile out(outName);
    // Opening is deferred to each branch, so an unknown extension throws before any file is
    // created.
    const auto open = [&] {
        if (!out.open(QIODevice::WriteOnly)) {
            throw EFCreateError(Exception::Format(SFCreateErrorEx, {outName, out.errorString()}));
        }
    };
    if (extension == QLatin1String("txt")) {
        open();
        out.write(PlainText(document));
    } else if (extension == QLatin1String("html")) {
        open();
        out.write(document.toHtml().toUtf8());
    } else if (extension == QLatin1String("rtf")) {
        open();
        out.write(WriteRtf(document));
    } else if (extension == QLatin1String("json")) {
        open();
        out.write(QJsonDocument(RtfStructure(document)).toJson());
    } else if (extension == QLatin1String("png")) {
        open();
        // An encoding failure throws before commit, so the unfinished output is discarded.
        if (!Rendered(document).save(&out, "PNG")) {
            throw EFCreateError(Exception::Format(
                SFCreateErrorEx, {outName, QStringLiteral("The picture could not be encoded.")}));
        }
    } else if (extension == QLatin1String("pdf")) {
        open();
        WritePdf(document, out);
    } else {
        // An empty extension is shown as nothing rather than as a lone ".".
        throw Exception(QStringLiteral("cannot convert to \"%1\": unknown format \"%2\" "
                                       "(use .txt, .html, .rtf, .pdf, .png or .json)")
                            .arg(outName, extension.isEmpty() ? QString() : "." + extension));
    }
    // Committing moves the finished output into place; a failure here is reported like a failure
    // to create the file.
    if (!out.commit()) {
        throw EFCreateError(Exception::Format(SFCreateErrorEx, {outName, out.errorString()}));
    }
}

} // namespace zov
