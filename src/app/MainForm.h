#pragma once

#include "app/WindowTiling.h"
#include "recovery/RecoveryStore.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace zov {

class TAboutBox;
class TMDIChild;
class TRecoveryKeeper;

// What the command line asks the program to do.
enum TStartResult : uint8_t {
    srRun,  // windows are open: run the event loop
    srQuit, // the task is done ("INST"): end without the event loop
};

// The frame window: the document windows in an MDI area, the File, Window and Help
// menus merged with the active document window's menus, and the start-up and
// shut-down of the program.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The steps of the first show: settings, language, recent files, the File menu,
    // the open filter, the translation, then the command line (the arguments after
    // the program name).
    TStartResult FormShow(const QStringList& arguments);

    // Opens a document window titled fileName, loading the file when it exists. A file
    // that exists but cannot be read throws; the empty window stays.
    TMDIChild* OpenDocumentWindow(const QString& fileName);
    // Offers to restore the recovery copies that a run which ended without closing
    // left behind; does nothing when there are none.
    void OfferRecovery();
    // The system or the session asks the program to end: every graph with unsaved
    // changes keeps a recovery copy, nothing is asked, and the event loop ends.
    void EndForQuitRequest();
    TMDIChild* ActiveChild() const;
    QList<TMDIChild*> Children() const;
    QMdiArea& MdiArea() const { return *fMdiArea; }
    QAction* Action(const QString& name) const { return fActions.value(name); }
    QString OpenFilter() const { return fOpenFilters.join(QStringLiteral(";;")); }
    TRecoveryKeeper& Recovery() const { return *fRecovery; }

    // The update rules of every document window's actions.
    void UpdateActions();

    // The file association, reporting its outcome ("well done!" only when asked).
    void RegisterApplication(bool showSuccess);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void TranslateWindow();
    void BuildRecentFileMenu();
    // A new, empty document window with this caption.
    TMDIChild* CreateDocumentWindow(const QString& caption);
    void RestoreCopies(const QList<TRecoveredCopy>& copies);
    void RecentFileClick(int index);
    void RebuildMenuBar();
    void FillWindowMenu();
    // The frame's Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+P give way to the document window's
    // own while one is active: two actions with one shortcut would both stay silent.
    void ShareShortcuts(bool childActive);

    void FileNew1Execute();
    void FileOpen1Execute();
    void FileClose1Execute();
    void FileSave1Execute();
    void FileSaveAs1Execute();
    void FileExit1Execute();
    void PrintFileExecute();
    void HelpAbout1Execute();
    void actZOVHELPExecute();
    void RegApplicationExecute();
    void SetupExecute();
    void WindowCascade1Execute();
    void WindowTileHorizontal1Execute();
    void WindowTileVertical1Execute();
    void WindowMinimizeAll1Execute();
    void WindowArrangeAll1Execute();
    void Tile(TTileDirection direction);

    QMdiArea* fMdiArea = nullptr;
    QMenu* File1 = nullptr;
    QMenu* Window1 = nullptr;
    QMenu* Help1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    TAboutBox* fAboutBox = nullptr;
    std::unique_ptr<TRecoveryKeeper> fRecovery;
    QPointer<TMDIChild> fStartWindow; // the empty window of a start without a file
    QList<QAction*> fActionList;
    QHash<QString, QAction*> fActions;
    QHash<QAction*, QKeySequence> fSharedShortcuts;
    QStringList fOpenFilters{QStringLiteral("Alle Dateien (*)")};
};

} // namespace zov
