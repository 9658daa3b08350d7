// The frame window: its actions and menus, the menu bar merged with the active
// document window's menus, the Window menu and the arrangement of the windows.
#include "app/MainForm.h"

#include "app/AboutBox.h"
#include "app/ActionTable.h"
#include "app/MDIChild.h"
#include "app/RecoveryKeeper.h"
#include "app/WindowTiling.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

namespace zov {

namespace {

// One row of the frame's action table: the design handed to CreateAction and the member run when
// the action triggers. The handler is null for cut, copy and paste, which get no handler in this
// file.
struct TFrameActionRow {
    TActionDesign Design;
    void (TMainForm::*Handler)();
};

} // namespace

// The area is created before CreateMenus because FillWindowMenu reads its window list, and
// CreateActions runs before CreateMenus because the menus look up fActions by name. The closing
// RebuildMenuBar fills the bar with the frame's menus alone and restores the shared shortcuts,
// since no document window exists yet.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("ZOV"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/zov.svg")));
    // The menu bar's height is added so that the space below it keeps the given height.
    resize(701, 527 + menuBar()->sizeHint().height());
    fMdiArea = new QMdiArea(this);
    fMdiArea->setObjectName(QStringLiteral("MdiArea"));
    fMdiArea->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(fMdiArea);
    CreateActions();
    CreateMenus();
    fAboutBox = new TAboutBox(this);
    fRecovery = std::make_unique<TRecoveryKeeper>(TRecoveryKeeper::DefaultFolder());
    // Every change of the active window, including to none, rebuilds the menu bar, so the lent
    // menus and the shared shortcuts follow the active document.
    connect(fMdiArea, &QMdiArea::subWindowActivated, this, [this] { RebuildMenuBar(); });
    // Action states follow the graphs once per pass of the event loop, when it is about
    // to wait for the next event.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::UpdateActions);
    RebuildMenuBar();
}

TMainForm::~TMainForm() {
    // The windows still open (the program was asked to quit) go with the base class,
    // which is no frame any more by then: their activations must not reach it.
    disconnect(fMdiArea, nullptr, this, nullptr);
    // The dispatcher outlives the frame, so a pass of the event loop during teardown could
    // otherwise still call UpdateActions on a frame being destroyed.
    disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
}

// Each row becomes one action, appended to fActionList in table order and entered in fActions
// under its object name. A repeated name would replace the map entry while the list kept both
// actions.
void TMainForm::CreateActions() {
    using F = TMainForm;
    // In the order of the action list, which is the order of translation.
    static const TFrameActionRow rows[] = {
        {{"EditCut1", "&Ausschneiden", "Ctrl+X", "cut",
          "Ausschneiden|Markiertes Objekt in die Zwischenablage verschieben"},
         nullptr},
        {{"EditCopy1", "&Kopieren", "Ctrl+C", "copy",
          "Kopieren|Markiertes Objekt in die Zwischenablage kopieren"},
         nullptr},
        {{"EditPaste1", "&Einfügen", "Ctrl+V", "paste",
          "Einfügen|Inhalt der Zwischenablage einfügen"},
         nullptr},
        {{"FileNew1", "&New", "Ctrl+N", "new", "Neu|Neue Datei erstellen"}, &F::FileNew1Execute},
        {{"FileSave1", "&Save", "Ctrl+S", "save", "Speichern|Aktuelle Datei speichern"},
         &F::FileSave1Execute},
        {{"FileExit1", "&Exit", nullptr, nullptr, "Beenden|Programm beenden"},
         &F::FileExit1Execute},
        {{"FileOpen1", "&Open", "Ctrl+O", "open", "Öffnen|Datei öffnen"}, &F::FileOpen1Execute},
        {{"FileSaveAs1", "Save &as", nullptr, nullptr,
          "Speichern unter|Datei unter einem anderen Namen speichern"},
         &F::FileSaveAs1Execute},
        {{"WindowCascade1", "Cascade", nullptr, "cascade", "Überlappend"},
         &F::WindowCascade1Execute},
        {{"WindowTileHorizontal1", "Tile Horizontal", nullptr, "tile-horizontal",
          "Horizontal anordnen"},
         &F::WindowTileHorizontal1Execute},
        {{"WindowArrangeAll1", "Arrange All", nullptr, nullptr, "Alle anordnen"},
         &F::WindowArrangeAll1Execute},
        {{"WindowMinimizeAll1", "Minimize All", nullptr, nullptr, "Alle verkleinern"},
         &F::WindowMinimizeAll1Execute},
        {{"HelpAbout1", "&Info...", nullptr, nullptr,
          "Info|Shows the program's information and version number"},
         &F::HelpAbout1Execute},
        {{"FileClose1", "&Close", nullptr, nullptr, "Schließen|Aktuelle Datei schließen"},
         &F::FileClose1Execute},
        {{"WindowTileVertical1", "Tile Vertical", nullptr, "tile-vertical", "Vertikal anordnen"},
         &F::WindowTileVertical1Execute},
        {{"PrintFile", "Print Graphic", "Ctrl+P", "print", nullptr}, &F::PrintFileExecute},
        {{"RegApplication", "Install ZOV", nullptr, nullptr, nullptr}, &F::RegApplicationExecute},
        {{"Setup", "Setup", nullptr, nullptr, nullptr}, &F::SetupExecute},
        {{"actZOVHELP", "Help", nullptr, "help", nullptr}, &F::actZOVHELPExecute},
    };
    for (const TFrameActionRow& row : rows) {
        QAction* action = CreateAction(row.Design, this);
        if (row.Handler != nullptr) {
            const auto handler = row.Handler;
            // The member pointer is copied into the lambda and called on this when the action
            // triggers.
            OnTriggered(action, this, [this, handler] { (this->*handler)(); });
        }
        fActionList.append(action);
        fActions.insert(action->objectName(), action);
    }
    // The text-field clipboard commands: Qt's text fields have their own.
    fActions.value(QStringLiteral("EditCut1"))->setEnabled(false);
    fActions.value(QStringLiteral("EditCopy1"))->setEnabled(false);
    // These four keys are remembered so that ShareShortcuts can empty them while a document window
    // is active and give them back when none is.
    for (const char* name : {"FileNew1", "FileOpen1", "FileSave1", "PrintFile"}) {
        QAction* action = fActions.value(QLatin1String(name));
        fSharedShortcuts.insert(action, action->shortcut());
    }
}

// The act lookup yields null for a name that CreateActions did not make, so every name used here
// must match a row of the action table.
void TMainForm::CreateMenus() {
    const auto act = [this](const char* name) {
        return fActions.value(QLatin1String(name));
    };
    const auto makeMenu = [this](const char* name, const QString& title) {
        auto* menu = new QMenu(title, this);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    File1 = makeMenu("File1", QStringLiteral("&File"));
    File1->addActions({act("FileNew1"), act("FileOpen1"), act("FileClose1"), act("FileSave1"),
                       act("FileSaveAs1")});
    File1->addSeparator();
    File1->addAction(act("FileExit1"));
    File1->addSeparator();
    File1->addAction(act("PrintFile"));
    File1->addSeparator();
    Window1 = makeMenu("Window1", QStringLiteral("&Window"));
    // The menu is refilled each time it opens, so its list always shows the current windows. The
    // first fill gives it the arrangement commands before it is ever opened.
    connect(Window1, &QMenu::aboutToShow, this, &TMainForm::FillWindowMenu);
    FillWindowMenu();
    Help1 = makeMenu("Help1", QStringLiteral("&Help"));
    Help1->addActions({act("HelpAbout1"), act("actZOVHELP")});
    Help1->addSeparator();
    Help1->addActions({act("RegApplication"), act("Setup")});

    // Never shown; its actions' shortcuts therefore never fire either.
    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->addActions({act("FileNew1"), act("FileOpen1"), act("FileSave1")});
    ToolBar2->addSeparator();
    ToolBar2->addActions({act("EditCut1"), act("EditCopy1"), act("EditPaste1")});
    ToolBar2->addSeparator();
    ToolBar2->addActions(
        {act("WindowCascade1"), act("WindowTileHorizontal1"), act("WindowTileVertical1")});
    addToolBar(ToolBar2);
    ToolBar2->setVisible(false);
    // The frame's own commands work wherever the focus is in the frame.
    addActions({act("FileNew1"), act("FileOpen1"), act("FileSave1"), act("PrintFile")});
}

// The frame lends File1, Window1 and Help1, and the active document window adds its own
// MenuGroups. For example, a File-group menu from the window lands just after File1, because the
// stable sort keeps the frame's entries ahead of the window's entries within a group.
void TMainForm::RebuildMenuBar() {
    TMDIChild* child = ActiveChild();
    QList<TLentMenu> menus{
        {File1, TMenuGroup::File}, {Window1, TMenuGroup::Window}, {Help1, TMenuGroup::Help}};
    if (child != nullptr) {
        menus.append(child->MenuGroups());
    }
    // Stable: of equal groups the frame's come first, then the window's in its order.
    std::stable_sort(menus.begin(), menus.end(),
                     [](const TLentMenu& a, const TLentMenu& b) { return a.Group < b.Group; });
    QMenuBar* bar = menuBar();
    // Clearing only removes the entries from the bar; the frame's menus are children of the frame
    // and survive to be added again.
    bar->clear();
    for (const TLentMenu& entry : menus) {
        bar->addMenu(entry.Menu);
    }
    ShareShortcuts(child != nullptr);
}

// While a document window is active, each remembered action gets an empty key sequence; otherwise
// it gets back the sequence stored in CreateActions.
void TMainForm::ShareShortcuts(bool childActive) {
    for (auto it = fSharedShortcuts.cbegin(); it != fSharedShortcuts.cend(); ++it) {
        it.key()->setShortcut(childActive ? QKeySequence() : it.value());
    }
}

// The five arrangement commands come first, then a separator and one checkable item per window,
// with the active window checked.
void TMainForm::FillWindowMenu() {
    // QMenu::clear deletes the window items the menu owns, and their connections go with them, so
    // refilling does not pile up stale items.
    Window1->clear();
    Window1->addActions({Action(QStringLiteral("WindowCascade1")),
                         Action(QStringLiteral("WindowTileHorizontal1")),
                         Action(QStringLiteral("WindowTileVertical1")),
                         Action(QStringLiteral("WindowMinimizeAll1")),
                         Action(QStringLiteral("WindowArrangeAll1"))});
    const QList<QMdiSubWindow*> windows = fMdiArea->subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    Window1->addSeparator();
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        QString title = window->windowTitle();
        // An ampersand in a title is doubled so it shows as itself instead of making a mnemonic.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = Window1->addAction(
            number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title);
        ++number;
        item->setCheckable(true);
        item->setChecked(window == fMdiArea->activeSubWindow());
        connect(item, &QAction::triggered, this,
                [this, window] { fMdiArea->setActiveSubWindow(window); });
    }
}

// Runs on every pass of the event loop, so each document window's action states stay current.
void TMainForm::UpdateActions() {
    for (TMDIChild* child : Children()) {
        child->ActionListUpdate();
    }
}

// Null when no window is active or when the active window's widget is not a TMDIChild.
TMDIChild* TMainForm::ActiveChild() const {
    QMdiSubWindow* window = fMdiArea->activeSubWindow();
    return window != nullptr ? qobject_cast<TMDIChild*>(window->widget()) : nullptr;
}

// Windows whose widget is not a TMDIChild are left out.
QList<TMDIChild*> TMainForm::Children() const {
    QList<TMDIChild*> children;
    for (QMdiSubWindow* window : fMdiArea->subWindowList()) {
        if (auto* child = qobject_cast<TMDIChild*>(window->widget())) {
            children.append(child);
        }
    }
    return children;
}

bool TMainForm::event(QEvent* event) {
    // The frame's menu hints go where the document windows show theirs; without this
    // the frame would grow a status bar of its own.
    if (event->type() == QEvent::StatusTip) {
        TMDIChild::ShowApplicationHint(static_cast<QStatusTipEvent*>(event)->tip());
        // The event is consumed here, so QMainWindow never handles the tip itself.
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::WindowCascade1Execute() {
    // QMdiArea's own cascade makes small windows; these are as large as the area allows.
    const QList<QMdiSubWindow*> windows = fMdiArea->subWindowList();
    // The check is needed because the step below is read from the first window.
    if (windows.isEmpty()) {
        return;
    }
    // Each window is offset by its title bar height plus 4 pixels. For example, a 20-pixel title
    // bar gives a step of 24.
    const int step =
        windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) +
        4;
    const QList<QRect> rects =
        CascadeRects(fMdiArea->viewport()->rect(), static_cast<int>(windows.size()), step);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // A minimized or maximized window is restored first so that the new geometry applies to a
        // normal window. Raising in list order leaves the last window on top.
        windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
        windows[i]->raise();
    }
}

void TMainForm::WindowTileHorizontal1Execute() {
    Tile(tdHorizontal);
}

void TMainForm::WindowTileVertical1Execute() {
    Tile(tdVertical);
}

void TMainForm::Tile(TTileDirection direction) {
    const QList<QMdiSubWindow*> windows = fMdiArea->subWindowList();
    // One rectangle is used per window; with no windows the loop does not run.
    const QList<QRect> rects =
        TileRects(fMdiArea->viewport()->rect(), static_cast<int>(windows.size()), direction);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
    }
}

void TMainForm::WindowMinimizeAll1Execute() {
    for (QMdiSubWindow* window : fMdiArea->subWindowList()) {
        window->showMinimized();
    }
}

// Windows that are not minimized are skipped. Each minimized window sits with its bottom edge on
// next.y, and next then moves right by its width.
void TMainForm::WindowArrangeAll1Execute() {
    // The minimized windows in a row along the bottom edge, wrapping upwards.
    const QRect area = fMdiArea->viewport()->rect();
    QPoint next(area.left(), area.bottom());
    for (QMdiSubWindow* window : fMdiArea->subWindowList()) {
        if (!window->isMinimized()) {
            continue;
        }
        const QSize size = window->size();
        // A new row starts only when the current row already holds a window and this one would
        // pass the right edge. A window wider than the area therefore still goes into an empty row
        // instead of wrapping again. For example, with an area 400 wide and windows 160 wide, the
        // third window would reach 480, so it starts a row above.
        if (next.x() > area.left() && next.x() + size.width() > area.right()) {
            next = QPoint(area.left(), next.y() - size.height());
        }
        // QRect::bottom is the last pixel row, so with a bottom of 499 and a height of 30 the top
        // is 470, and the window fills rows 470 to 499.
        window->move(next.x(), next.y() - size.height() + 1);
        next.rx() += size.width();
    }
}

} // namespace zov
