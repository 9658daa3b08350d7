// The document window's construction: the graph control with its settings, the tool
// bars, the status bar, the menus and the translation of the window.
#include "app/MDIChild.h"

#include "app/AppConstants.h"
#include "app/FormatBoxes.h"
#include "app/MDIChildActions.h"
#include "app/StatusPanels.h"
#include "dialogs/ColorBox.h"
#include "localization/DlgTexte.h"
#include "localization/Hints.h"
#include "localization/widgets/FormTranslator.h"
#include "localization/widgets/WidgetTexts.h"
#include "settings/MetafileResource.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace zov {

namespace {

// The windows that may show the program's hints, oldest first: the newest shows
// them, and when it goes they return to the one before.
std::vector<TMDIChild*> gHintWindows;

} // namespace

// The order matters: CreateGraph makes RaroviRovoz, which the menus and the translation use;
// CreateActions fills fActions, which the tool bars and menus look up; CreateToolBars creates
// fFormat, which the connect below and TranslateWindow need. The window joins gHintWindows first,
// so it becomes the one that shows hints.
TMDIChild::TMDIChild(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MDIChild"));
    setWindowTitle(QStringLiteral("Untergeordnetes MDI"));
    resize(925, 856);
    fSaveFileName = kUntitled;
    oLogo = LoadMetafileResource(QStringLiteral("QUORIXLOGO"));
    gHintWindows.push_back(this);
    CreateGraph();
    CreateActions();
    CreateToolBars();
    CreateStatusBar();
    CreateMenus();
    ConnectGraphEvents();
    connect(fFormat, &TFormatBoxes::FormatChosen, this, &TMDIChild::FormatSelection);
    RaroviRovozCommandModeChange();
    TranslateWindow();
    RaroviRovoz->setFocus();
}

// Leaving gHintWindows returns the hints to the window registered before this one; std::erase
// removes every entry equal to this.
TMDIChild::~TMDIChild() {
    std::erase(gHintWindows, this);
}

// The graph control is a child of this window and its central widget. All document settings come
// before SetModified(false) and History().Clear(), so a new window starts unmodified with an empty
// undo history whatever the settings above recorded.
void TMDIChild::CreateGraph() {
    RaroviRovoz = new TRaroviRovoz(this);
    RaroviRovoz->setObjectName(QStringLiteral("RaroviRovoz"));
    setCentralWidget(RaroviRovoz);
    RaroviRovoz->Document().SetColor(clWhite);
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetHeight(-13);
    font.SetStyle(TFontStyles{fsBold});
    font.SetColor(clNavy);
    RaroviRovoz->Document().Font().Assign(font);
    TGraphConstraints& constraints = RaroviRovoz->Document().GraphConstraints();
    constraints.SetMinLeft(28);
    constraints.SetMinTop(28);
    constraints.SetMaxRight(1197);
    constraints.SetMaxBottom(855);
    for (TGraphScrollBar* bar : {&RaroviRovoz->HorzScrollBar(), &RaroviRovoz->VertScrollBar()}) {
        bar->SetStyle(ssFlat);
        bar->SetTracking(true);
    }
    RaroviRovoz->Document().SetSnapToGrid(false);
    for (int line = 0; line < 4; ++line) {
        RaroviRovoz->Document().SetInfo(line, QString::number(line + 1));
    }
    RaroviRovoz->Document().SetLage(TPageOrientation::Landscape);
    RaroviRovoz->Document().SetFaser(0);
    RaroviRovoz->Document().SetAbsolut(1);
    RaroviRovoz->Document().SetAutor(QStringLiteral("ZOV"));
    RaroviRovoz->Document().SetKenn(QStringLiteral("ZOV"));
    RaroviRovoz->Document().SetModified(false);
    RaroviRovoz->History().Clear();
}

void TMDIChild::CreateToolBars() {
    const auto act = [this](const char* name) {
        return fActions.value(QLatin1String(name));
    };
    // A nullptr in a name list stands for a separator, so each list reads in tool-bar order;
    // CreateMenus' fill uses the same convention.
    const auto addActions = [&act](QToolBar* bar, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (name == nullptr) {
                bar->addSeparator();
            } else {
                bar->addAction(act(name));
            }
        }
    };

    ToolBar2 = new QToolBar(QStringLiteral("ToolBar2"), this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    addActions(ToolBar2,
               {"ObjectsNone", "ViewPan", nullptr, "ObjectsLink", "ObjectsText", "ObjectsRectangle",
                "ObjectsRoundRect", "ObjectsPentagon", "ObjectsRhomboid", "ObjectsTriangle",
                "ObjectsHexagon", "ObjectsEllipse", "ObjectsParallelogram", "ObjectsData"});
    // The format boxes are split over both bars: fill colour, line width and line colour on
    // ToolBar2, font colour, name and size on ToolBar1.
    fFormat = new TFormatBoxes(this);
    ToolBar2->addWidget(fFormat->NodeBackgroundColor);
    ToolBar2->addWidget(fFormat->LineSize);
    ToolBar2->addWidget(fFormat->LineColor);
    addActions(ToolBar2, {"EditAlign", "EditSize"});
    ToolButtonQuorix = new QToolButton(ToolBar2);
    ToolButtonQuorix->setObjectName(QStringLiteral("ToolButtonQuorix"));
    ToolButtonQuorix->setDefaultAction(act("QuorixLogo"));
    ToolButtonQuorix->setText(QStringLiteral("Quorix Logo"));
    ToolButtonQuorix->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The action that holds the logo button is hidden, so the button takes no room on the bar.
    ToolBar2->addWidget(ToolButtonQuorix)->setVisible(false);

    ToolBar1 = new QToolBar(QStringLiteral("ToolBar1"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    addActions(ToolBar1,
               {"FileSave", "FilePrint", "PrintPreview", "PrinterSetup", nullptr, "EditUndo",
                "EditRedo", nullptr, "FormatBold", "FormatItalic", "FormatUnderline"});
    ToolBar1->addWidget(fFormat->FontColor);
    ToolBar1->addWidget(fFormat->cbxFontName);
    ToolBar1->addWidget(fFormat->cbxFontSize);
    addActions(ToolBar1, {"FormatAlignLeft", "FormatCenter", "FormatAlignRight", "FormatAlignTop",
                          "FormatVCenter", "FormatAlignBottom", nullptr, "EditSendToBack",
                          "EditBringToFront", "EditSelectAll", "EditInvertSelection", "ViewZoomIn",
                          "ViewZoomOut", "ViewNoZoom", "EditLockNodes", "EditLockLinks"});

    for (QToolBar* bar : {ToolBar1, ToolBar2}) {
        bar->setIconSize(QSize(16, 16));
    }
    // ToolBar1 is added first and a break follows, so it takes the top row and ToolBar2 the row
    // below, although ToolBar2 is filled first.
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, ToolBar2);
}

void TMDIChild::CreateStatusBar() {
    fStatusPanels = new TStatusPanels(this);
    setStatusBar(fStatusPanels);
}

void TMDIChild::CreateMenus() {
    const auto fill = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (name == nullptr) {
                menu->addSeparator();
            } else {
                menu->addAction(fActions.value(QLatin1String(name)));
            }
        }
    };
    const auto makeMenu = [this](QWidget* parent, const char* name, const QString& title) {
        auto* menu = new QMenu(title, parent);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    // The menus the frame's bar shows while this window is active; this bar itself is
    // never shown.
    fClientMenuBar = new QMenuBar(this);
    fClientMenuBar->setObjectName(QStringLiteral("ClientMenue"));
    fClientMenuBar->setVisible(false);
    fEditMenu = makeMenu(this, "Bearbeiten1", QStringLiteral("&Edit"));
    fill(fEditMenu, {"EditUndo", "EditRedo", nullptr, "EditCopy", "EditCut", "EditPaste",
                     "EditDelete", "EditSelectAll", "EditInvertSelection", "EditBringToFront",
                     "EditSendToBack", nullptr, "CopyWMFToClipboard", "FileExport"});
    fObjectsMenu = makeMenu(this, "Objekte1", QStringLiteral("&Objects"));
    fill(fObjectsMenu, {"ObjectsRectangle", "ObjectsRoundRect", "ObjectsEllipse", "ObjectsTriangle",
                        "ObjectsHexagon", nullptr, "ObjectsLink"});
    fToolsMenu = makeMenu(this, "ools1", QStringLiteral("&Tools"));
    fill(fToolsMenu,
         {"FileExport", "ViewGrid", "ViewZoomIn", "ViewZoomOut", nullptr, "EditProperties"});
    // Only the Edit, Objects and Tools menus go on the hidden client bar; the two popups are not
    // on it.
    for (QMenu* menu : {fEditMenu, fObjectsMenu, fToolsMenu}) {
        fClientMenuBar->addMenu(menu);
    }

    DesignerPopup = makeMenu(this, "DesignerPopup", QString());
    fill(DesignerPopup,
         {"ObjectsRectangle", "ObjectsRoundRect", "ObjectsEllipse", "ObjectsTriangle",
          "ObjectsRhomboid", "ObjectsPentagon", "ObjectsHexagon", "ObjectsText", "ObjectsData",
          nullptr, "ObjectsLink", nullptr, "EditPaste", nullptr, "EditSelectAll",
          "EditInvertSelection", nullptr, "EditProperties"});
    ObjectsPopup = makeMenu(this, "ObjectsPopup", QString());
    fill(ObjectsPopup,
         {"EditCut", "EditCopy", "EditPaste", "EditDelete", nullptr, "EditBringToFront",
          "EditSendToBack", nullptr, "LinkAddPoint", "LinkRemovePoint", nullptr, "LinkReverse",
          nullptr, "EditProperties", "MultiEdit"});
    // ObjectsPopupPopup runs each time, just before the object popup opens.
    connect(ObjectsPopup, &QMenu::aboutToShow, this, &TMDIChild::ObjectsPopupPopup);
    // The designer popup goes to the graph through SetPopupMenu, the object popup through
    // SetObjectPopupMenu.
    RaroviRovoz->SetPopupMenu(DesignerPopup);
    RaroviRovoz->SetObjectPopupMenu(ObjectsPopup);
}

// The Tools menu is lent under the Objects group as well, so the frame receives two menus for that
// group, Objects before Tools.
QList<TLentMenu> TMDIChild::MenuGroups() const {
    return {{fEditMenu, TMenuGroup::Edit},
            {fObjectsMenu, TMenuGroup::Objects},
            {fToolsMenu, TMenuGroup::Objects}};
}

// The translator is keyed by this window's object name, "MDIChild". The Undo and Redo captions are
// stored under kBaseCaption only after TranslateActions, so the stored base caption is the
// translated text.
void TMDIChild::TranslateWindow() {
    TFormTranslator translator(DlgTexte, objectName());
    translator.TranslateActions(fActionList);
    translator.TranslateMenus(*fClientMenuBar);
    translator.TranslateControls({RaroviRovoz, fStatusPanels, ToolBar2,
                                  fFormat->NodeBackgroundColor, fFormat->LineSize,
                                  fFormat->LineColor, ToolBar1, fFormat->FontColor,
                                  fFormat->cbxFontName, fFormat->cbxFontSize});
    for (const char* name : {"EditUndo", "EditRedo"}) {
        QAction* action = fActions.value(QLatin1String(name));
        action->setProperty(kBaseCaption, action->text());
    }
}

QString TMDIChild::PanelText(TStatusPanel panel) const {
    return fStatusPanels->Text(panel);
}

void TMDIChild::SetPanel(TStatusPanel panel, const QString& text) {
    fStatusPanels->SetText(panel, text);
}

// Whichever window raised the hint, only the newest registered window shows it; with no window
// registered, the hint is dropped.
void TMDIChild::ShowApplicationHint(const QString& hint) {
    if (!gHintWindows.empty()) {
        gHintWindows.back()->SetPanel(spHint, LongHint(hint));
    }
}

bool TMDIChild::event(QEvent* event) {
    // Status tips of the window's menus, tool bars and graph are the program's hints;
    // they do not replace the panels with a message.
    if (event->type() == QEvent::StatusTip) {
        ShowApplicationHint(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true marks the tip handled, so QMainWindow::event never receives it.
        return true;
    }
    return QMainWindow::event(event);
}

void TMDIChild::closeEvent(QCloseEvent* event) {
    // While IsGraphSaved returns false the close is ignored and Closed is not emitted, so the
    // window stays open.
    if (IsGraphSaved()) {
        event->accept();
        emit Closed();
    } else {
        event->ignore();
    }
}

} // namespace zov
