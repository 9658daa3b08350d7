// The document window's action table and the update rules of its actions.
#include "app/MDIChildActions.h"

#include "app/MDIChild.h"
#include "graph/model/NodeShapes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>

namespace zov {

namespace {

// Each node row stores the address of one instantiation of this function, so the class object is
// fetched only when the row is used: when its action fires, and in the Insert Node update rule.
// That rule compares addresses, so it relies on Class() returning the same object on every call.
template <class T> const TGraphObjectClass& ClassOf() {
    return T::Class();
}

// Whether the clipboard holds something Paste takes, asked once per clipboard change.
class TClipboardWatch : public QObject {
public:
    // Any clipboard change marks the cached answer unknown. The next CanPaste then asks again, so
    // an answer never outlives the clipboard contents it was taken from.
    TClipboardWatch() {
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
                [this] { fKnown = false; });
    }
    // The update rules run often, yet the clipboard is inspected only once per change. For
    // example, ten updates after one copy cost one ClipboardHasGraphData call; every later call
    // returns the cached value until dataChanged fires again.
    bool CanPaste() {
        if (!fKnown) {
            fCanPaste = TRaroviRovoz::ClipboardHasGraphData();
            fKnown = true;
        }
        return fCanPaste;
    }

private:
    // Starts false, so the first call always asks the clipboard rather than trusting fCanPaste's
    // initial false.
    bool fKnown = false;
    bool fCanPaste = false;
};

// One watch serves every document window. The function-local static is built on the first call,
// after the application (and so its clipboard) exists, and its construction is thread-safe in
// C++11. The clipboard signal is connected only once, however many windows ask.
bool CanPaste() {
    static TClipboardWatch watch;
    return watch.CanPaste();
}

// The undo and redo captions: the action's own, then the name of the step.
QString StepCaption(const QAction& action, const QString& stepName) {
    // The base caption is read from the property, not from text(), because ApplyUpdateRule
    // overwrites the text with the combined caption; building on text() would repeat the step name
    // on each update. Example: base "Undo" with step "Cut" gives "Undo Cut"; an empty step name
    // gives just "Undo".
    const QString base = action.property(kBaseCaption).toString();
    return stepName.isEmpty() ? base : base + QLatin1Char(' ') + stepName;
}

} // namespace

QString TMDIChild::StepNameOf(const QAction& action) {
    // Qt derives the icon text from the caption without mnemonic and trailing dots.
    return action.iconText();
}

// Runs the command either plainly or as one named undo step. The state the scope names is captured
// before work runs, so the step holds what existed before the change and undoing restores it.
void TMDIChild::RecordStep(const QString& name, TStepScope scope,
                           const std::function<void()>& work) {
    // Commands with no scope (file, view and mode commands, Undo and Redo themselves) make no
    // history step at all.
    if (scope == ssNone) {
        work();
        return;
    }
    TGraphHistory& history = RaroviRovoz->History();
    history.Record(name, [&] {
        // Properties with nothing selected keeps the page info instead of objects; with a
        // selection, it falls through to capturing the selected objects like the other scopes.
        if (scope == ssProperties && RaroviRovoz->Document().SelectedObjectsCount() == 0) {
            history.CapturePageInfo();
        } else {
            // For selection-scoped commands with an empty selection, this captures an empty list,
            // and the work still runs inside the step.
            history.Capture(RaroviRovoz->Document().SelectedObjects());
        }
        // The work runs after the capture inside the same recorded step, so the capture and the
        // change form one undo unit.
        work();
    });
}

// The table's order is the action list's order: CreateActions appends one action per row in this
// order, and ActionListUpdate pairs the rows with fActionList by index. Reordering, inserting or
// removing rows therefore moves rules and actions together, but fActionList must hold exactly
// these actions in this order.
std::span<const TChildActionRow> TMDIChild::ActionRows() {
    using C = TMDIChild;
    // Each row gives the action's design (object name, caption, shortcut, icon, hint), its
    // handler, its update rule and its undo scope, with an optional kind and node class. Rows with
    // a null handler are served by their node class or their alignment kind in CreateActions. A
    // hint's long part follows the '|'.
    static const TChildActionRow rows[] = {
        {{"FileNew", "New", "Ctrl+N", "new", "New|Creates a new graph"},
         &C::FileNewExecute,
         urNone,
         ssNone},
        {{"FileOpen", "Open...", "Ctrl+O", "open", "Open|Opens an existing graph"},
         &C::FileOpenExecute,
         urNone,
         ssNone},
        {{"FileSave", "Save", "Ctrl+S", "save", "Save|Saves the current graph"},
         &C::FileSaveExecute,
         urModified,
         ssNone},
        {{"FileSaveAs", "Save  As...", nullptr, "save-as",
          "Save As|Saves the current graph with a new name"},
         &C::FileSaveAsExecute,
         urHasObjects,
         ssNone},
        {{"FileExport", "Export...", nullptr, nullptr,
          "Export|Exports the graph as a metafile image"},
         &C::FileExportExecute,
         urHasObjects,
         ssNone},
        {{"FilePrint", "Print...", "Ctrl+P", "print",
          "Print|Sends the current graph  to the printer"},
         &C::FilePrintExecute,
         urCanPrint,
         ssNone},
        {{"FileExit", "Exit", "Alt+F4", "exit", "Exit|Closes the application"},
         &C::NoOperation,
         urNone,
         ssNone},
        {{"EditUndo", "Undo", "Ctrl+Z", "undo", "Undo|Takes back the last change of the graph"},
         &C::EditUndoExecute,
         urUndo,
         ssNone},
        {{"EditRedo", "Redo", "Ctrl+Y", "redo", "Redo|Makes the change taken back again"},
         &C::EditRedoExecute,
         urRedo,
         ssNone},
        {{"EditCut", "Cut", "Ctrl+X", "cut", "Cut|Cuts the selected items into the clipboard"},
         &C::EditCutExecute,
         urEditSelection,
         ssSelection},
        {{"EditCopy", "Copy", "Ctrl+C", "copy",
          "Copy|Copies the selected items into the clipboard"},
         &C::EditCopyExecute,
         urSelection,
         ssNone},
        {{"EditPaste", "Paste", "Ctrl+V", "paste",
          "Paste|Inserts content of the clipboard into the current graph"},
         &C::EditPasteExecute,
         urPaste,
         ssSelection},
        {{"EditDelete", "Delete", "Del", "delete", "Delete|Deletes the selected items"},
         &C::EditDeleteExecute,
         urEditSelection,
         ssSelection},
        {{"EditSelectAll", "Select All", "Ctrl+A", "select-all",
          "Select All|Marks all graph's objects as selected"},
         &C::EditSelectAllExecute,
         urSelectAll,
         ssNone},
        // The pop-up menu's item carries Ctrl+Shift+A; in Qt the item is the action.
        {{"EditInvertSelection", "Invert Selection", "Ctrl+Shift+A", "invert-selection",
          "Invert Selection|Toggles selection of objects."},
         &C::EditInvertSelectionExecute,
         urEditObjects,
         ssNone},
        {{"EditBringToFront", "Bring To Front", nullptr, "bring-to-front",
          "Bring To Front|Puts the selected items in front of the other items"},
         &C::EditBringToFrontExecute,
         urEditSelection,
         ssSelection},
        {{"EditSendToBack", "Send To Back", nullptr, "send-to-back",
          "Send To Back|Puts the selected items behind of the other items"},
         &C::EditSendToBackExecute,
         urEditSelection,
         ssSelection},
        {{"EditLockNodes", "Lock Nodes", nullptr, "lock-nodes",
          "Lock Nodes|Toggle nodes locked/unlocked to prevent/allow movement and resizing of the "
          "nodes"},
         &C::EditLockNodesExecute,
         urLockNodes,
         ssNone,
         akShowState},
        {{"EditLockLinks", "Lock Links/Lines", nullptr, "lock-links",
          "Lock Links/Lines|Toggle links locked/unlocked to prevent/allow changing endpoints and "
          "breakpoints of links/lines"},
         &C::EditLockLinksExecute,
         urLockLinks,
         ssNone,
         akShowState},
        {{"EditProperties", "Properties...", nullptr, "properties",
          "Properties|Shows the property dialog for the selected item"},
         &C::EditPropertiesExecute,
         urNone,
         ssProperties},
        {{"EditAlign", "Edit Align", nullptr, "align-objects", nullptr},
         &C::EditAlignExecute,
         urMultiSelection,
         ssSelection},
        {{"EditSize", "EditSize", nullptr, "size-objects", nullptr},
         &C::EditSizeExecute,
         urMultiSelection,
         ssSelection},
        {{"MultiEdit", "multi Edit", nullptr, "size-objects", nullptr},
         &C::MultiEditExecute,
         urNone,
         ssSelection},
        {{"FormatBold", "Bold", "Ctrl+B", "bold",
          "Bold|Toggles bold attribute of the font for the selected objects."},
         &C::FormatBoldExecute,
         urNone,
         ssSelection,
         akToggle},
        {{"FormatItalic", "Italic", "Ctrl+I", "italic",
          "Italic|Toggles italic attribute of the font for the selected objects."},
         &C::FormatItalicExecute,
         urNone,
         ssSelection,
         akToggle},
        {{"FormatUnderline", "Underline", "Ctrl+U", "underline",
          "Underline|Toggles underline attribute of the font for the selected objects."},
         &C::FormatUnderlineExecute,
         urNone,
         ssSelection,
         akToggle},
        {{"FormatAlignLeft", "Align Left", nullptr, "align-left",
          "Align Left|Left-justifies text inside node."},
         nullptr,
         urNone,
         ssSelection,
         akHorzAlign},
        {{"FormatCenter", "Center", nullptr, "align-center",
          "Center|Horizontally centers text inside node."},
         nullptr,
         urNone,
         ssSelection,
         akHorzAlign},
        {{"FormatAlignRight", "Align Right", nullptr, "align-right",
          "Align Right|Right-justifies text inside node."},
         nullptr,
         urNone,
         ssSelection,
         akHorzAlign},
        {{"FormatAlignTop", "Align Top", nullptr, "align-top",
          "Align Top|Top-justifies text inside node."},
         nullptr,
         urNone,
         ssSelection,
         akVertAlign},
        {{"FormatVCenter", "Vertical Center", nullptr, "align-vcenter",
          "Vertical Center|Vertically centers text inside node."},
         nullptr,
         urNone,
         ssSelection,
         akVertAlign},
        {{"FormatAlignBottom", "Align Bottom", nullptr, "align-bottom",
          "Align Bottom|Bottom-justifies text inside node."},
         nullptr,
         urNone,
         ssSelection,
         akVertAlign},
        {{"ViewZoomIn", "Zoom In", nullptr, "zoom-in", "Zoom In|Increases the zoom factor."},
         &C::ViewZoomInExecute,
         urZoomIn,
         ssNone},
        {{"ViewZoomOut", "Zoom Out", nullptr, "zoom-out", "Zoom Out|Decreases the zoom factor."},
         &C::ViewZoomOutExecute,
         urZoomOut,
         ssNone},
        {{"ViewNoZoom", "Actual Size", nullptr, "zoom-actual",
          "Actual Size|Shows the graph in actual size."},
         &C::ViewNoZoomExecute,
         urNoZoom,
         ssNone},
        {{"ViewGrid", "Show Grid", nullptr, "grid", "Show Grid|Toggles grid on/off."},
         &C::ViewGridExecute,
         urGrid,
         ssNone,
         akShowState},
        {{"ViewPan", "ViewPan", nullptr, "pan", nullptr},
         &C::ViewPanExecute,
         urPan,
         ssNone,
         akShowState},
        {{"ObjectsNone", "Edit Mode", "Esc", "edit-mode",
          "Edit Mode|Changes the editor mode to edit mode"},
         &C::ObjectsNoneExecute,
         urEditMode,
         ssNone,
         akShowState},
        {{"ObjectsLink", "Insert Link/Line", "Ctrl+0", "link",
          "Link/Line|Inserts a link/line into the graph"},
         &C::ObjectsLinkExecute,
         urInsertLink,
         ssNone,
         akShowState},
        {{"ObjectsRectangle", "Insert Rectangle", "Ctrl+1", "rectangle",
          "Rectangle|Inserts a rectangular node into the graph"},
         nullptr,
         urInsertNode,
         ssNone,
         akShowState,
         &ClassOf<TRectangularNode>},
        {{"ObjectsRoundRect", "Insert Round Rectangle", "Ctrl+2", "round-rectangle",
          "Round Rectangle|Inserts a round rectangular node into the graph"},
         nullptr,
         urInsertNode,
         ssNone,
         akShowState,
         &ClassOf<TRoundRectangularNode>},
        {{"ObjectsEllipse", "Insert Ellipse", "Ctrl+3", "ellipse",
          "Ellipse|Inserts an elliptic node into the graph"},
         nullptr,
         urInsertNode,
         ssNone,
         akShowState,
         &ClassOf<TEllipticNode>},
        {{"ObjectsTriangle", "Insert Triangle", "Ctrl+4", "triangle",
          "Triangle|Inserts a triangular node into the graph"},
         nullptr,
         urInsertNode,
         ssNone,
         akShowState,
         &ClassOf<TTriangularNode>},
        {{"ObjectsRhomboid", "Insert Rhomboid", "Ctrl+5", "rhomboid",
          "Rhomboid|Inserts a rhomboidal node into the graph"},
         nullptr,
         urInsertNode,
         ssNone,
         akShowState,
         &ClassOf<TRhomboidalNode>},
        {{"ObjectsPentagon", "Insert Pentagon", "Ctrl+6", "pentagon",
          "Pentagon|Inserts a pentagonal node into the graph"},
         nullptr,
         urInsertNode,
         ssNone,
         akShowState,
         &ClassOf<TPentagonalNode>},
        {{"ObjectsHexagon", "Insert Hexagon", "Ctrl+7", "hexagon",
          "Hexagon|Inserts a hexagonal node into the graph"},
         nullptr,
         urInsertNode,
         ssNone,
         akShowState,
         &ClassOf<THexagonalNode>},
        {{"ObjectsText", "ObjectsText", "Ctrl+8", "text", nullptr},
         nullptr,
         urNone,
         ssNone,
         akCommand,
         &ClassOf<TTextNode>},
        {{"ObjectsData", "Data", "Ctrl+9", "data", "Data Object"},
         nullptr,
         urNone,
         ssNone,
         akCommand,
         &ClassOf<TDataNode>},
        {{"ObjectsParallelogram", "Parallelogram", nullptr, "parallelogram", nullptr},
         nullptr,
         urNone,
         ssNone,
         akCommand,
         &ClassOf<TParallelogramNode>},
        {{"QuorixLogo", "QuorixLogo", nullptr, "logo", nullptr},
         &C::QuorixLogoExecute,
         urNone,
         ssNone},
        {{"LinkAddPoint", "Add Point", nullptr, nullptr,
          "Add Point|Adds a breakpoint on the selected link/line."},
         &C::LinkAddPointExecute,
         urNone,
         ssSelection},
        {{"LinkRemovePoint", "Remove Point", nullptr, nullptr,
          "Remove Point|Deletes the selected point on the selected link/line."},
         &C::LinkRemovePointExecute,
         urNone,
         ssSelection},
        {{"LinkReverse", "Reverse Direction", nullptr, nullptr,
          "Reverse|Reverses direction of the link/line."},
         &C::LinkReverseExecute,
         urNone,
         ssSelection},
        {{"LinkRotateCW", "Rotate +90°", nullptr, nullptr,
          "Rotate 90°|Rotates the selected link/line 90° clockwise."},
         &C::LinkRotateCWExecute,
         urNone,
         ssSelection},
        {{"LinkRotateCCW", "Rotate -90°", nullptr, nullptr,
          "Rotate 90°|Rotates the selected link/line 90° counter clockwise."},
         &C::LinkRotateCCWExecute,
         urNone,
         ssSelection},
        {{"LinkGrow", "Grow (25%)", nullptr, nullptr,
          "Grow (25%)|Scales 25% up the selected link/line."},
         &C::LinkGrowExecute,
         urNone,
         ssSelection},
        {{"LinkShrink", "Shrink (25%)", nullptr, nullptr,
          "Shrink (25%)|Scales 25% down the selected link/line."},
         &C::LinkShrinkExecute,
         urNone,
         ssSelection},
        {{"OptionsConfirmHookLink", "Confirm Hooking/Linking", nullptr, nullptr,
          "Confirm Hooking/Linking|Toggles confirmation dialog for hooking and linking objects "
          "on/off."},
         &C::NoOperation,
         urNone,
         ssNone,
         akToggle},
        // The Edit menu's item carries Ctrl+Alt+C; in Qt the item is the action.
        {{"CopyWMFToClipboard", "Copy Graphic to Clipboard", "Ctrl+Alt+C", nullptr, nullptr},
         &C::CopyWMFToClipboardExecute,
         urNone,
         ssNone},
        {{"PrinterSetup", "Printer Setup", nullptr, "printer-setup", nullptr},
         &C::PrinterSetupExecute,
         urNone,
         ssNone},
        {{"PrintPreview", "PrintPreview", nullptr, "print-preview", nullptr},
         &C::PrintPreviewExecute,
         urNone,
         ssNone},
    };
    // The span covers the whole static array, so its size fixes how many actions each window
    // creates.
    return rows;
}

void TMDIChild::CreateActions() {
    // Qt action groups are exclusive by default, so at most one horizontal and one vertical text
    // alignment is checked at a time.
    auto* horzGroup = new QActionGroup(this);
    auto* vertGroup = new QActionGroup(this);
    for (const TChildActionRow& row : ActionRows()) {
        QAction* action = CreateAction(row.Design, this);
        // The window's shortcuts act while the focus is inside it, so those of other
        // document windows never compete.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Toggle, show-state and alignment rows show a check mark; plain commands do not.
        action->setCheckable(row.Kind != akCommand);
        if (row.Kind == akHorzAlign) {
            horzGroup->addAction(action);
        } else if (row.Kind == akVertAlign) {
            vertGroup->addAction(action);
        }
        // The scope is copied out of the row so the lambdas below hold it by value.
        const TStepScope scope = row.Scope;
        // A node class takes precedence over the handler and kind. These rows only start the
        // insert mode, with no undo step, since their scope is ssNone and RecordStep is not
        // involved.
        if (row.NodeClass != nullptr) {
            const auto nodeClass = row.NodeClass;
            // nodeClass() is called each time the action fires, giving the class object at that
            // moment.
            OnTriggered(action, this, [this, nodeClass] { StartInsertNode(nodeClass()); });
        } else if (row.Kind == akHorzAlign || row.Kind == akVertAlign) {
            // Alignment rows have no handler; the action's object name tells ApplyAlignment which
            // alignment to apply.
            const QString name = action->objectName();
            OnTriggered(action, this, [this, action, name, scope] {
                // The step name is taken from the action when it fires, so a caption changed after
                // creation names the step.
                RecordStep(StepNameOf(*action), scope, [&] { ApplyAlignment(name); });
            });
        } else {
            const auto handler = row.Handler;
            OnTriggered(action, this, [this, action, handler, scope] {
                // The member function pointer is bound to this window when it fires; the step's
                // scope decides what RecordStep captures first.
                RecordStep(StepNameOf(*action), scope, [&] { (this->*handler)(); });
            });
        }
        // Adding the action to this window is what makes its Qt::WidgetWithChildrenShortcut
        // shortcut live while the focus is inside the window, even when the action also sits in
        // menus lent to the frame.
        addAction(action);
        fActionList.append(action);
        // Keyed by object name: Action() returns nullptr for an unknown name. A duplicate name
        // would leave the later row's action in the hash, while both stay in fActionList.
        fActions.insert(action->objectName(), action);
    }
    // setShortcuts replaces the single shortcut the table gave, so Ctrl+Y is listed again next to
    // the added Ctrl+Shift+Z.
    fActions.value(QStringLiteral("EditRedo"))
        ->setShortcuts(
            {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    // Each exclusive alignment group starts with its centre member checked.
    fActions.value(QStringLiteral("FormatCenter"))->setChecked(true);
    fActions.value(QStringLiteral("FormatVCenter"))->setChecked(true);
}

// Applies each row's rule to its action, then refreshes the modified, zoom and paper panels.
void TMDIChild::ActionListUpdate() {
    const QList<QAction*>& actions = fActionList;
    const std::span<const TChildActionRow> rows = ActionRows();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // rows[i] belongs to actions[i] only because both follow the table order; this holds while
        // fActionList is filled solely by CreateActions.
        ApplyUpdateRule(rows[static_cast<size_t>(i)], *actions[i]);
    }
    RaroviRovozGraphChange();
    RaroviRovozZoomChange();
    SetPanel(spPaper, PaperText());
    // Selection panels that went stale inside an update bracket are redrawn once, here, after the
    // bracket closes. While the document is still updating, the flag stays set for a later update.
    if (fSelectionPanelsStale && !RaroviRovoz->Document().Updating()) {
        fSelectionPanelsStale = false;
        ShowSelectionPanels();
    }
}

// Each rule sets only what it names; the state it leaves alone stays as set elsewhere. urNone
// returns at once, so the Format toggles keep their checks, and urGrid leaves the enabled state
// untouched. Rules not listed in the switch do nothing.
void TMDIChild::ApplyUpdateRule(const TChildActionRow& row, QAction& action) const {
    const TRaroviRovoz& graph = *RaroviRovoz;
    // Only view-only mode blocks editing; every other command mode counts as editable.
    const bool editable = graph.Document().CommandMode() != cmViewOnly;
    const int32_t objects = graph.Document().ObjectsCount();
    const int32_t selected = graph.Document().SelectedObjectsCount();
    // Sets both states at once for rules that show a mode or lock and are enabled only when it can
    // change.
    const auto show = [&action](bool enabled, bool checked) {
        action.setEnabled(enabled);
        action.setChecked(checked);
    };
    switch (row.Rule) {
    case urNone:
        return;
    case urModified:
        action.setEnabled(graph.Document().Modified());
        return;
    case urHasObjects:
        action.setEnabled(objects > 0);
        return;
    // The Print action depends only on there being objects, not on any printer being present.
    case urCanPrint:
        // Printing into a PDF file needs no printer installed.
        action.setEnabled(objects > 0);
        return;
    case urSelection:
        action.setEnabled(selected > 0);
        return;
    case urEditSelection:
        action.setEnabled(editable && selected > 0);
        return;
    case urPaste:
        action.setEnabled(editable && CanPaste());
        return;
    // Enabled while some object is unselected. With 5 objects and 5 selected it is disabled; with
    // 0 objects, 0 < 0 also disables it.
    case urSelectAll:
        action.setEnabled(editable && selected < objects);
        return;
    case urEditObjects:
        action.setEnabled(editable && objects > 0);
        return;
    case urLockNodes:
        show(editable, graph.Document().LockNodes());
        return;
    case urLockLinks:
        show(editable, graph.Document().LockLinks());
        return;
    // Align and Size need at least two selected objects; one selected gives 1 > 1, which is false.
    case urMultiSelection:
        action.setEnabled(selected > 1);
        return;
    // The zoom bounds are percentages. At 500 Zoom In is disabled, at 20 Zoom Out is disabled, and
    // Actual Size is disabled exactly at 100.
    case urZoomIn:
        action.setEnabled(graph.Zoom() < 500);
        return;
    case urZoomOut:
        action.setEnabled(graph.Zoom() > 20);
        return;
    case urNoZoom:
        action.setEnabled(graph.Zoom() != 100);
        return;
    case urGrid:
        action.setChecked(graph.ShowGrid());
        return;
    // Pan is enabled only while either scroll bar is visible, and is checked while the command
    // mode is pan.
    case urPan:
        show(graph.HorzScrollBar().IsScrollBarVisible() ||
                 graph.VertScrollBar().IsScrollBarVisible(),
             graph.Document().CommandMode() == cmPan);
        return;
    case urEditMode:
        show(editable, graph.Document().CommandMode() == cmEdit);
        return;
    case urInsertLink:
        show(editable, graph.Document().CommandMode() == cmInsertLink);
        return;
    // Only the row whose class object is the document's default node class shows checked in
    // insert-node mode, so of the node shapes only the one being inserted is marked.
    case urInsertNode:
        show(editable, graph.Document().CommandMode() == cmInsertNode &&
                           graph.Document().DefaultNodeClass() == &row.NodeClass());
        return;
    // Undo and Redo share one branch. Each is enabled from the history, and its caption appends
    // the name of the step it would take back or make again, for example "Redo Delete".
    case urUndo:
    case urRedo: {
        const TGraphHistory& history = graph.History();
        const bool undo = row.Rule == urUndo;
        action.setEnabled(undo ? history.CanUndo() : history.CanRedo());
        const QString caption =
            StepCaption(action, undo ? history.Stack().undoText() : history.Stack().redoText());
        // The caption is written only when it differs from the current text, leaving the action
        // unchanged while the step stays the same.
        if (action.text() != caption) {
            action.setText(caption);
        }
        return;
    }
    }
}

} // namespace zov
