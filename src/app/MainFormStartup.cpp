// The frame's start-up (settings, language, recent files, translation, command line),
// its file commands routed to the active document window, the help commands and the
// shut-down.
#include "app/AboutBox.h"
#include "app/ActionTable.h"
#include "app/AppConstants.h"
#include "app/ErrorReport.h"
#include "app/MDIChild.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/RecoveryKeeper.h"
#include "localization/DlgTexte.h"
#include "localization/widgets/FormTranslator.h"
#include "platform/types/Cleanup.h"
#include "settings/FileAssociation.h"
#include "settings/ZOVUtil.h"
#include "settings/widgets/Setup2.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <cstdio>

namespace zov {

namespace {

const QString kManualName = QStringLiteral("ZOV_MANUAL.PDF");

void ShowMessage(QWidget* parent, const QString& text) {
    AskMessageBox(parent, QMessageBox::Information, QStringLiteral("MessageBox"), text,
                  QMessageBox::Ok);
}

// The manual beside the program, or in its docs folder.
QString FindManual() {
    for (const QString& folder : {ProgramDir(), ProgramDir() + QStringLiteral("docs/")}) {
        const QString path = folder + kManualName;
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return QString();
}

} // namespace

TStartResult TMainForm::FormShow(const QStringList& arguments) {
    LoadProgramSettings();
    fRecovery->SetInterval(PRG.RecoveryMinutes);
    DlgTexte.SetLanguage(PRG.LANGUAGE);
    LoadRecentFiles();
    BuildRecentFileMenu();
    fOpenFilters = GraphFileFilters();
    TranslateWindow();
    if (arguments.isEmpty()) {
        fStartWindow = OpenDocumentWindow(NewGraphName(1));
    } else if (arguments.front() == QLatin1String("INST")) {
        RegisterApplication(false);
        return srQuit;
    } else {
        try {
            OpenDocumentWindow(arguments.front());
        } catch (const std::exception& error) {
            ShowErrorMessage(error);
        }
    }
    OfferRecovery();
    return srRun;
}

void TMainForm::TranslateWindow() {
    TFormTranslator translator(DlgTexte, objectName());
    translator.TranslateActions(fActionList);
    translator.TranslateMenus(*menuBar());
}

void TMainForm::BuildRecentFileMenu() {
    for (qsizetype i = 0; i < RecentFilesAtStart.size() && i < kRecentFileCount; ++i) {
        const QString& name = RecentFilesAtStart[i];
        if (name.isEmpty() || !QFileInfo::exists(name)) {
            continue;
        }
        QString caption = name;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = File1->addAction(QIcon(QStringLiteral(":/icons/open.svg")), caption);
        item->setObjectName(QStringLiteral("RecentFile%1").arg(i));
        const int index = static_cast<int>(i);
        OnTriggered(item, this, [this, index] { RecentFileClick(index); });
    }
}

void TMainForm::RecentFileClick(int index) {
    OpenDocumentWindow(RecentFilesAtStart.value(index));
}

TMDIChild* TMainForm::CreateDocumentWindow(const QString& caption) {
    auto* child = new TMDIChild;
    QMdiSubWindow* window = fMdiArea->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(caption);
    // The sub-window, the Window menu and the frame's title ("ZOV - [name]") name the
    // document alone: the program's name stands in the frame's title already.
    const auto nameWindow = [window](const QString& title) {
        const QString suffix = QStringLiteral(" - ") + ApplicationTitle();
        window->setWindowTitle(title.endsWith(suffix) ? title.chopped(suffix.size()) : title);
    };
    nameWindow(caption);
    connect(child, &QWidget::windowTitleChanged, window, nameWindow);
    child->SetSaveFilters(fOpenFilters);
    fRecovery->Track(*child);
    window->showMaximized();
    return child;
}

TMDIChild* TMainForm::OpenDocumentWindow(const QString& fileName) {
    TMDIChild* child = CreateDocumentWindow(fileName);
    if (QFileInfo::exists(fileName)) {
        // The empty window must not carry the name of the file it could not read: a
        // later Save would overwrite that file.
        UndoOnFailure([&] { child->OpenFile(fileName); },
                      [&] {
                          child->setWindowTitle(
                              NewGraphName(static_cast<int>(fMdiArea->subWindowList().size())));
                      });
    }
    return child;
}

void TMainForm::FileNew1Execute() {
    OpenDocumentWindow(NewGraphName(static_cast<int>(fMdiArea->subWindowList().size()) + 1));
}

void TMainForm::FileOpen1Execute() {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(fOpenFilters);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        OpenDocumentWindow(dialog.selectedFiles().front());
    }
}

void TMainForm::FileClose1Execute() {
    const auto count = fMdiArea->subWindowList().size();
    if (QMdiSubWindow* window = fMdiArea->activeSubWindow()) {
        // A window that keeps its graph (Cancel, or a save that failed) keeps the
        // program running too.
        if (!window->close()) {
            return;
        }
    }
    // The window just closed still counts, so closing the last one ends the program.
    if (count <= 1) {
        close();
    }
}

void TMainForm::FileSave1Execute() {
    // Save runs only while the document's own Save would: when the graph is modified.
    TMDIChild* child = ActiveChild();
    if (child != nullptr && child->Document().Modified()) {
        child->FileSave();
    }
}

void TMainForm::FileSaveAs1Execute() {
    TMDIChild* child = ActiveChild();
    if (child != nullptr && child->Document().ObjectsCount() > 0) {
        child->FileSaveAs();
    }
}

void TMainForm::PrintFileExecute() {
    TMDIChild* child = ActiveChild();
    if (child != nullptr && child->Action(QStringLiteral("FilePrint"))->isEnabled()) {
        child->FilePrint();
    }
}

void TMainForm::FileExit1Execute() {
    close();
}

void TMainForm::HelpAbout1Execute() {
    fAboutBox->exec();
}

void TMainForm::actZOVHELPExecute() {
    const QString manual = FindManual();
    if (manual.isEmpty()) {
        ShowMessage(this, QStringLiteral("ZOV_MANUAL.PDF not found!"));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

void TMainForm::RegisterApplication(bool showSuccess) {
    try {
        InstallFileAssociation(arAlways);
    } catch (const std::exception& error) {
        // The box keeps its old words; the reason goes where an administrator looks.
        std::fprintf(stderr, "zov: the file association failed: %s\n", error.what());
        ShowMessage(this, QStringLiteral(
                              "not enaught rights! Please try it again with administrator rights"));
        return;
    }
    if (showSuccess) {
        ShowMessage(this, QStringLiteral("well done!"));
    }
}

void TMainForm::RegApplicationExecute() {
    RegisterApplication(true);
}

void TMainForm::SetupExecute() {
    TSetup2::Execute(this);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    const QList<TMDIChild*> children = Children();
    for (TMDIChild* child : children) {
        if (!child->IsGraphSaved()) {
            event->ignore();
            return;
        }
    }
    for (QMdiSubWindow* window : fMdiArea->subWindowList()) {
        window->close();
    }
    SaveRecentFiles();
    event->accept();
}

} // namespace zov
