// The document window's files: loading, saving, asking to save, export and the graph
// as a picture on the clipboard.
#include "app/AppConstants.h"
#include "app/ErrorReport.h"
#include "app/MDIChild.h"
#include "app/MessageBox.h"
#include "graph/document/GraphDocument.h"
#include "localization/DlgTexte.h"
#include "platform/stream/FileIO.h"
#include "platform/stream/Stream.h"
#include "platform/types/Exceptions.h"
#include "settings/ZOVUtil.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QScopedValueRollback>

namespace zov {

namespace {

// The export formats: the dialog's filter, the file extension, how to write it.
struct TExportFormat {
    const char* Filter;
    const char* Extension;
    void (*Write)(TGraphDocument& graph, const QString& fileName);
};

// The row order sets the order of the export dialog's filters. The first row, the metafile, is the
// fallback when neither the extension nor the filter matches.
const TExportFormat kExportFormats[] = {
    {"Enhanced Metafiles (*.emf)", "emf",
     [](TGraphDocument& graph, const QString& name) {
         graph.SaveAsMetafile(name);
     }},
    {"SVG Images (*.svg)", "svg",
     [](TGraphDocument& graph, const QString& name) {
         graph.SaveAsSvg(name);
     }},
    {"PDF Documents (*.pdf)", "pdf",
     [](TGraphDocument& graph, const QString& name) {
         graph.SaveAsPdf(name);
     }},
    {"PNG Images (*.png)", "png",
     [](TGraphDocument& graph, const QString& name) {
         graph.SaveAsImage(name, "png");
     }},
    {"Bitmaps (*.bmp)", "bmp",
     [](TGraphDocument& graph, const QString& name) {
         graph.SaveAsImage(name, "bmp");
     }},
};

// The format a name's extension asks for, else the one of the chosen filter.
const TExportFormat& ExportFormatFor(const QString& fileName, const QString& filter) {
    // The extension is matched without regard to case and wins over the filter. For example,
    // "plan.PNG" chosen under the SVG filter is written as PNG.
    const QString suffix = QFileInfo(fileName).suffix();
    for (const TExportFormat& format : kExportFormats) {
        if (suffix.compare(QLatin1String(format.Extension), Qt::CaseInsensitive) == 0) {
            return format;
        }
    }
    for (const TExportFormat& format : kExportFormats) {
        if (filter == QLatin1String(format.Filter)) {
            return format;
        }
    }
    return kExportFormats[0];
}

// Returns an empty string when the dialog gives no file.
QString ChosenFile(const QFileDialog& dialog) {
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

} // namespace

void TMDIChild::OpenFile(const QString& sFile) {
    // The whole file is read and checked first: loading keeps what it can read, and
    // a file that breaks off half way must not replace the graph the user has.
    const QString shownName = QDir::toNativeSeparators(sFile);
    const QByteArray bytes = ReadFileBytes(sFile);
    bool complete = false;
    try {
        // A throw from the check becomes a "not a ZOV graph file" error and a false result becomes
        // a "damaged" error. In both cases LoadGraphBytes is never reached, so the current graph
        // stays as it was.
        complete = TGraphDocument::IsCompleteGraph(bytes);
    } catch (const EGraphStreamError&) {
        throw EGraphStreamError(
            QStringLiteral("The file %1 could not be opened: it is not a ZOV graph file.")
                .arg(shownName));
    }
    if (!complete) {
        throw EGraphStreamError(
            QStringLiteral("The file %1 is damaged or incomplete; it was not opened.")
                .arg(shownName));
    }
    LoadGraphBytes(bytes);
    // The absolute path is stored. The graph counts as read-only when that file cannot be written,
    // and the caption then shows the read-only text.
    fSaveFileName = QFileInfo(sFile).absoluteFilePath();
    fReadOnly = !CanWriteFile(fSaveFileName);
    SetCaptionFromSaveName();
}

// A recovered graph is marked modified, so closing it asks to save. Without a file name it becomes
// untitled and takes the given caption as its title. With a name, it is read-only only when the
// file exists and cannot be written, so a missing file stays writable.
void TMDIChild::RestoreRecoveredGraph(const QByteArray& bytes, const QString& fileName,
                                      const QString& caption) {
    if (!TGraphDocument::IsCompleteGraph(bytes)) {
        throw EGraphStreamError(QStringLiteral("The recovered graph %1 is damaged.").arg(caption));
    }
    LoadGraphBytes(bytes);
    RaroviRovoz->Document().SetModified(true);
    if (fileName.isEmpty()) {
        fSaveFileName = kUntitled;
        fReadOnly = false;
        setWindowTitle(caption);
    } else {
        fSaveFileName = fileName;
        fReadOnly = QFileInfo::exists(fileName) && !CanWriteFile(fileName);
        SetCaptionFromSaveName();
    }
}

void TMDIChild::LoadGraphBytes(const QByteArray& bytes) {
    {
        // bFileload is true only while the stream loads, and its old value comes back when the
        // block is left, even by an exception. While it is set, RaroviRovozObjectInsert skips the
        // toolbar formats.
        const QScopedValueRollback loading(bFileload, true);
        TMemoryStream stream(bytes);
        RaroviRovoz->Document().LoadFromStream(stream);
    }
    // The history is cleared after loading, so undo cannot step back into the previous graph.
    RaroviRovoz->History().Clear();
}

// Returns true when the graph may be discarded: it is unmodified, it was saved, or the user chose
// No, which also clears the modified flag. Cancel, closing the box, and a failed or cancelled save
// all return false.
bool TMDIChild::IsGraphSaved() {
    if (!RaroviRovoz->Document().Modified()) {
        return true;
    }
    const QString question =
        DlgTexte.Get(QStringLiteral("MDIChild_SaveChg"),
                     QStringLiteral("Graph has been changed, would you like to save changes?"));
    switch (AskMessageBox(this, QMessageBox::Question, QStringLiteral("SaveChangesBox"), question,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                          QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // Only a save that went through lets the graph go; a failed one is told and
        // counts as Cancel.
        try {
            // FileSave also returns false when its save dialog is cancelled, which keeps the graph
            // open.
            return FileSave();
        } catch (const std::exception& error) {
            ShowErrorMessage(error);
            return false;
        }
    case QMessageBox::No:
        RaroviRovoz->Document().SetModified(false);
        return true;
    default:
        return false;
    }
}

void TMDIChild::FileNewExecute() {
    if (!IsGraphSaved()) {
        return;
    }
    // The history is cleared after all these resets, so the new graph starts with an empty undo
    // list.
    RaroviRovoz->Document().Clear();
    RaroviRovoz->Document().SetCommandMode(cmEdit);
    fSaveFileName = kUntitled;
    fReadOnly = false;
    RaroviRovoz->Document().SetPaperType(pA4);
    RaroviRovoz->Document().SetLage(TPageOrientation::Landscape);
    RaroviRovoz->History().Clear();
    SetCaptionFromSaveName();
}

void TMDIChild::FileOpenExecute() {
    if (!IsGraphSaved()) {
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Open Graph"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({GraphFileFilters().front(), QStringLiteral("Rarovi Rovoz Files (*.sgp)"),
                           QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(GraphFileExt);
    // The check box is a child of the dialog and is destroyed with it. It is placed in a new
    // full-width row only when the dialog's layout is a QGridLayout.
    auto* readOnly = new QCheckBox(QStringLiteral("Open as read-only"), &dialog);
    readOnly->setObjectName(QStringLiteral("ReadOnlyCheck"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(readOnly, grid->rowCount(), 0, 1, -1);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString fileName = ChosenFile(dialog);
    OpenFile(fileName);
    // If OpenFile throws, the command mode is not changed. The check box's view-only mode is
    // separate from the fReadOnly value taken from file permissions.
    RaroviRovoz->Document().SetCommandMode(readOnly->isChecked() ? cmViewOnly : cmEdit);
}

bool TMDIChild::FileSave() {
    // A file that cannot be written is saved under another name.
    QString fileName = fSaveFileName;
    // An untitled or read-only graph asks for a name, and an empty answer returns false. Errors
    // from SaveGraphAs reach the caller.
    if (fileName == kUntitled || fReadOnly) {
        fileName = RunSaveDialog();
        if (fileName.isEmpty()) {
            return false;
        }
    }
    SaveGraphAs(fileName);
    return true;
}

bool TMDIChild::FileSaveAs() {
    const QString fileName = RunSaveDialog();
    if (fileName.isEmpty()) {
        return false;
    }
    SaveGraphAs(fileName);
    return true;
}

void TMDIChild::FileSaveExecute() {
    // The result is dropped, so a cancelled dialog simply does nothing.
    FileSave();
}

void TMDIChild::FileSaveAsExecute() {
    FileSaveAs();
}

QString TMDIChild::RunSaveDialog() {
    QFileDialog dialog(this, QStringLiteral("Save Graph As"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // fSaveFilters, when not empty, replace the default graph filters.
    dialog.setNameFilters(fSaveFilters.isEmpty() ? GraphFileFilters() : fSaveFilters);
    dialog.setDefaultSuffix(GraphFileExt);
    dialog.selectFile(fSaveFileName);
    return dialog.exec() == QDialog::Accepted ? ChosenFile(dialog) : QString();
}

// Every step after SaveToFile runs only once the file is written: the history is marked clean, the
// name is stored, read-only is cleared, the caption is reset, the recent list is updated and Saved
// is emitted. A throw from SaveToFile skips them all.
void TMDIChild::SaveGraphAs(const QString& fileName) {
    RaroviRovoz->Document().SaveToFile(fileName);
    RaroviRovoz->History().SetClean();
    fSaveFileName = fileName;
    fReadOnly = false;
    SetCaptionFromSaveName();
    AddRecentFile(fileName);
    emit Saved();
}

// Gives, for example, the file name, a space and the read-only text, then " - " and the
// application title.
void TMDIChild::SetCaptionFromSaveName() {
    QString caption = fSaveFileName;
    if (fReadOnly) {
        caption += QLatin1Char(' ') + ReadOnlyText();
    }
    setWindowTitle(caption + QStringLiteral(" - ") + ApplicationTitle());
}

QString TMDIChild::ReadOnlyText() {
    return DlgTexte.Get(QStringLiteral("MDIChild_ReadOnly"), QStringLiteral("(read-only)"));
}

// Gives the folder plus the name without its last extension, so "/docs/plan.zov" becomes
// "/docs/plan" and "a.b.zov" keeps "a.b".
QString TMDIChild::DocumentBasePath() const {
    if (fSaveFileName != kUntitled) {
        const QFileInfo file(fSaveFileName);
        return file.dir().absoluteFilePath(file.completeBaseName());
    }
    // An untitled graph goes by its caption ("NONAME1.ZOV"), in the working folder.
    const QString caption = windowTitle().section(QStringLiteral(" - "), 0, 0);
    return QDir::current().absoluteFilePath(QFileInfo(caption).completeBaseName());
}

void TMDIChild::FileExportExecute() {
    QFileDialog dialog(this, QStringLiteral("Export As Metafile"));
    dialog.setObjectName(QStringLiteral("SavePictureDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const TExportFormat& format : kExportFormats) {
        filters.append(QLatin1String(format.Filter));
    }
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("emf"));
    // The graph's own name and folder, with the chosen format's extension.
    const QString base = DocumentBasePath();
    dialog.selectFile(base + QStringLiteral(".emf"));
    // Each time the filter changes, the default suffix and the proposed name follow the chosen
    // format, so picking SVG proposes base + ".svg". Passing an empty name makes ExportFormatFor
    // match by filter alone. The connection's receiver is the dialog, so the references it
    // captures are dropped together with the dialog.
    connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &base](const QString& filter) {
            const QString extension = QLatin1String(ExportFormatFor(QString(), filter).Extension);
            dialog.setDefaultSuffix(extension);
            dialog.selectFile(base + QLatin1Char('.') + extension);
        });
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString fileName = ChosenFile(dialog);
    // An extension typed in the name overrides the selected filter.
    ExportFormatFor(fileName, dialog.selectedNameFilter()).Write(RaroviRovoz->Document(), fileName);
}

void TMDIChild::CopyWMFToClipboardExecute() {
    // Puts the document's metafile on the clipboard as a picture.
    TRaroviRovoz::CopyMetafileToClipboard(RaroviRovoz->Document().GetMetafile());
}

} // namespace zov
