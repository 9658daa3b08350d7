// The graph on the clipboard: its object list, a metafile and a bitmap of it.
#include "RaroviRovoz.h"
#include "graph/model/GraphNode.h"
#include "platform/pictures/Metafile.h"
#include "platform/pictures/Picture.h"
#include "platform/types/UpdateBracket.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <algorithm>

namespace zov {

namespace {

// The clipboard formats: the object list of the graph file, byte for byte.
const QString kNativeMimeType = QStringLiteral("application/x-rarovi-rovoz");
#ifdef Q_OS_WIN
// The name other programs register for the same data on Windows.
const QString kNativeWindowsFormat =
    QStringLiteral("application/x-qt-windows-mime;value=\"Rarovi Rovoz Format\"");
#endif
// The enhanced metafile is offered under both common MIME names.
const QStringList kMetafileMimeTypes{QStringLiteral("image/emf"), QStringLiteral("image/x-emf")};

struct TClipboardPicture {
    QString GraphicClass; // empty when the clipboard holds no picture
    QByteArray Bytes;     // the picture's file image
};

// A valid enhanced metafile wins over an image. An image is stored as bitmap file bytes in 24-bit
// RGB. Anything else gives an empty class name.
TClipboardPicture ClipboardPicture(const QMimeData& data) {
    for (const QString& type : kMetafileMimeTypes) {
        if (data.hasFormat(type)) {
            const QByteArray bytes = data.data(type);
            if (IsEnhancedMetafile(bytes)) {
                return {QStringLiteral("TMetafile"), bytes};
            }
        }
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) {
            return {QStringLiteral("TBitmap"),
                    BitmapFileBytes(image.convertToFormat(QImage::Format_RGB888))};
        }
    }
    return {};
}

} // namespace

void TRaroviRovoz::CopyToClipboard(bool selection) {
    TGraphObjectList& list = selection ? fDocument.SelectedObjects() : fDocument.Objects();
    // An empty list leaves the clipboard as it was.
    if (list.Count() == 0) {
        return;
    }
    auto data = std::make_unique<QMimeData>();
    if (fClipboardFormats.Contains(cfNative)) {
        TMemoryStream stream;
        fDocument.WriteObjectList(stream, list);
        data->setData(kNativeMimeType, stream.Bytes());
#ifdef Q_OS_WIN
        data->setData(kNativeWindowsFormat, stream.Bytes());
#endif
    }
    if (fClipboardFormats.Contains(cfMetafile)) {
        const QByteArray bytes = fDocument.RecordMetafile(list).Bytes();
        for (const QString& type : kMetafileMimeTypes) {
            data->setData(type, bytes);
        }
    }
    if (fClipboardFormats.Contains(cfBitmap)) {
        data->setImageData(fDocument.RenderBitmap(list));
    }
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(data.release());
}

bool TRaroviRovoz::ClipboardHasGraphData() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return false;
    }
    const QStringList formats = data->formats();
    // A bitmap alone does not count, since pasting uses it only as a node background.
    return formats.contains(kNativeMimeType) ||
           std::any_of(kMetafileMimeTypes.begin(), kMetafileMimeTypes.end(),
                       [&formats](const QString& type) { return formats.contains(type); });
}

void TRaroviRovoz::CopyMetafileToClipboard(const TMetafile& metafile) {
    auto data = std::make_unique<QMimeData>();
    const QByteArray bytes = metafile.Bytes();
    for (const QString& type : kMetafileMimeTypes) {
        data->setData(type, bytes);
    }
    QApplication::clipboard()->setMimeData(data.release());
}

bool TRaroviRovoz::PasteFromClipboard() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return false;
    }
    if (data->hasFormat(kNativeMimeType)) {
        TMemoryStream stream(data->data(kNativeMimeType));
        WithUpdate(fDocument, [&] {
            fDocument.ClearSelection();
            // Read objects are appended after the existing ones, so indices from first onward are
            // exactly the pasted objects. All of this runs inside one document update.
            const int32_t first = fDocument.Objects().Count();
            fDocument.ReadObjectList(stream);
            for (int32_t i = fDocument.Objects().Count() - 1; i >= first; --i) {
                fDocument.Objects().Items(i)->SetSelected(true);
            }
        });
        return true;
    }
    const TClipboardPicture picture = ClipboardPicture(*data);
    // A picture needs exactly one selected object to receive it.
    if (picture.GraphicClass.isEmpty() || fDocument.SelectedObjects().Count() != 1) {
        return false;
    }
    // A picture goes to a node only; a selected link stays as it is.
    if (auto* node = dynamic_cast<TGraphNode*>(fDocument.SelectedObjects().Items(0))) {
        WithUpdate(fDocument,
                   [&] { node->Background().SetGraphic(picture.GraphicClass, picture.Bytes); });
    }
    // False even when the background was set, because no objects were inserted.
    return false;
}

} // namespace zov
