#pragma once

#include "app/StatusPanels.h"
#include "graph/control/RaroviRovoz.h"
#include "platform/pictures/Metafile.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>

class QPrinter;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace zov {

class TFormatBoxes;
struct TChildActionRow;
enum TStepScope : uint8_t;

// The order of the top-level menus in the frame's bar: the frame's own and those a
// document window lends it. Menus of one group keep the order they come in.
enum class TMenuGroup : int {
    File = 0,
    Edit = 1,
    Objects = 5, // also the Tools menu
    Window = 9,
    Help = 10,
};

// A top-level menu a document window lends the frame's menu bar, with the group that
// places it among the frame's own menus.
struct TLentMenu {
    QMenu* Menu;
    TMenuGroup Group;
};

// What the link commands do to each selected link; the values are the codes they
// hand ForEachObject.
enum class TLinkCommand : int32_t {
    Reverse = 20,
    RotateClockwise = 21,
    RotateAnticlockwise = 22,
};

// A document window: one graph in its control, the commands that act on it (actions,
// menus lent to the frame, tool bars, pop-up menus), its file, export and print.
class TMDIChild : public QMainWindow {
    Q_OBJECT
public:
    explicit TMDIChild(QWidget* parent = nullptr);
    ~TMDIChild() override;

    // Loads a graph file into this window. The file is read whole and checked first,
    // so a file that fails to load leaves the window's graph, name and caption as they
    // were; the error, naming the file, is thrown on. A file that cannot be written
    // opens read-only: its Save asks for another name.
    void OpenFile(const QString& sFile);
    // Puts a recovered graph into this window, modified, under the name it had (an
    // empty fileName: untitled, shown as caption); throws when the bytes are damaged.
    void RestoreRecoveredGraph(const QByteArray& bytes, const QString& fileName,
                               const QString& caption);
    // Asks to save a modified graph: Yes saves (true only when the save went through;
    // a failure is shown), No discards the changes (true), Cancel and Esc keep them
    // (false).
    bool IsGraphSaved();
    // The printer's orientation from the graph's.
    void InitPrinter();
    // Orientation and paper type from the printer's page (a paper the table does not
    // know leaves the type); a change marks the graph modified.
    void TakePageFromPrinter();
    // The update rules of every action, then the modified, zoom and paper panels.
    void ActionListUpdate();

    // The window's operations, also run by the frame. Save and Save As return whether
    // the graph was written (false when the dialog was cancelled); errors throw.
    bool FileSave();
    bool FileSaveAs();
    void FilePrint();

    // The view of the graph, and the graph itself.
    TRaroviRovoz& Graph() { return *RaroviRovoz; }
    const TRaroviRovoz& Graph() const { return *RaroviRovoz; }
    TGraphDocument& Document() { return RaroviRovoz->Document(); }
    const TGraphDocument& Document() const { return RaroviRovoz->Document(); }
    // The printer the window prints on; it keeps its settings between prints. Made at
    // its first use: asking the printing system for its printers takes time (and loads
    // its libraries) that windows which never print need not spend.
    QPrinter& Printer();
    QAction* Action(const QString& name) const { return fActions.value(name); }
    const QList<QAction*>& Actions() const { return fActionList; }
    QList<TLentMenu> MenuGroups() const;
    QString PanelText(TStatusPanel panel) const;
    QString SaveFileName() const { return fSaveFileName; }
    // Whether the graph's file cannot be written, so Save asks for another name.
    bool IsReadOnly() const { return fReadOnly; }
    // The frame's graph filter, used by the save dialog.
    void SetSaveFilters(const QStringList& filters) { fSaveFilters = filters; }

    // The text shown when the mouse rests on an object.
    static QString HoverText(const TGraphObject& object);

    // Shows a hint's long part in panel 7 of the window that handles the program's
    // hints: the most recently created document window still open (after it closes,
    // the one created before it).
    static void ShowApplicationHint(const QString& hint);

signals:
    // The graph was written to its file.
    void Saved();
    // The window agreed to close: its graph was saved or let go.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Construction, in MDIChild.cpp.
    void CreateGraph();
    void CreateActions();
    void CreateToolBars();
    void CreateStatusBar();
    void CreateMenus();
    void TranslateWindow();
    void SetPanel(TStatusPanel panel, const QString& text);

    // The action table and the update rules, in MDIChildActions.cpp.
    static std::span<const TChildActionRow> ActionRows();
    void ApplyUpdateRule(const TChildActionRow& row, QAction& action) const;
    // Runs a command as one undo step that first keeps what the scope names.
    void RecordStep(const QString& name, TStepScope scope, const std::function<void()>& work);
    // The step a command makes is named by its caption, without mnemonic and dots.
    static QString StepNameOf(const QAction& action);

    // Printing, printer setup and the print preview, in MDIChildPrint.cpp.
    void FilePrintExecute();
    void PrinterSetupExecute();
    void PrintPreviewExecute();

    // The property, multi-node, align and size dialogs, in MDIChildDialogs.cpp.
    void EditPropertiesExecute();
    void EditAlignExecute();
    void EditSizeExecute();
    void MultiEditExecute();

    // Files, export and the clipboard picture, in MDIChildFile.cpp.
    void FileNewExecute();
    void FileOpenExecute();
    void FileSaveExecute();
    void FileSaveAsExecute();
    void FileExportExecute();
    void CopyWMFToClipboardExecute();
    // The save dialog; the chosen name, or an empty one on Cancel.
    QString RunSaveDialog();
    void SaveGraphAs(const QString& fileName);
    void LoadGraphBytes(const QByteArray& bytes);
    void SetCaptionFromSaveName();
    static QString ReadOnlyText();
    // The graph's file without its extension, absolute; an untitled graph's caption
    // in the working folder. Exports and printed PDFs are proposed under it.
    QString DocumentBasePath() const;

    // Editing, z-order, links, modes, zoom and formatting, in MDIChildCommands.cpp.
    void EditUndoExecute();
    void EditRedoExecute();
    void EditCutExecute();
    void EditCopyExecute();
    void EditPasteExecute();
    void EditDeleteExecute();
    void EditSelectAllExecute();
    void EditInvertSelectionExecute();
    void EditBringToFrontExecute();
    void EditSendToBackExecute();
    void EditLockNodesExecute();
    void EditLockLinksExecute();
    void FormatBoldExecute();
    void FormatItalicExecute();
    void FormatUnderlineExecute();
    void ViewZoomInExecute();
    void ViewZoomOutExecute();
    void ViewNoZoomExecute();
    void ViewGridExecute();
    void ViewPanExecute();
    void ObjectsNoneExecute();
    void ObjectsLinkExecute();
    void QuorixLogoExecute();
    void StartInsertNode(const TGraphObjectClass& nodeClass);
    void LinkAddPointExecute();
    void LinkRemovePointExecute();
    void LinkReverseExecute();
    void LinkRotateCWExecute();
    void LinkRotateCCWExecute();
    void LinkGrowExecute();
    void LinkShrinkExecute();
    void NoOperation() {}
    // Runs step on every selected object, from the last selected to the first, inside
    // one update bracket.
    void ApplyToSelection(const std::function<void(TGraphObject&)>& step);
    // ApplyToObject with the command on every selected object.
    void ForEachSelected(TLinkCommand command);
    // The per-object step of the link commands.
    bool ApplyToObject(TGraphObject& object, TLinkCommand command);
    void ToggleFontStyle(TFontStyle style, bool on);
    void ApplyAlignment(const QString& actionName);
    TGraphLink* FirstSelectedLink() const;

    // Reactions to the graph, in MDIChildEvents.cpp.
    void ConnectGraphEvents();
    void RaroviRovozObjectInsert(TGraphObject* object);
    void RaroviRovozGraphChange();
    void RaroviRovozCommandModeChange();
    void RaroviRovozZoomChange();
    void ObjectsPopupPopup();
    void EditProperties();
    bool WheelZoom(int32_t direction, const TPoint& mousePos);
    bool Confirm(const QString& question);
    // Whether a hook or link the graph permits is put to the user first.
    bool AsksToConfirm(const TGraphLink* link, bool permitted) const;
    void RaroviRovozCanHookLink(TGraphObject* object, TGraphLink* link, int32_t index,
                                bool& canHook);
    void RaroviRovozCanLinkObjects(TGraphLink* link, TGraphObject* source, TGraphObject* target,
                                   bool& canLink);

    // Formatting from and into the tool bars, in MDIChildToolBars.cpp.
    void FormatFromToolBars(TGraphObject& object);
    void RaroviRovozObjectSelect(TGraphObject* object);
    void RaroviRovozObjectChange(TGraphObject* object);
    // Position, size and first line of a single selected node in panels 1 to 3, else
    // nothing there.
    void ShowSelectionPanels();
    void ShowFont(const TFont& font);
    void ShowNode(const TGraphNode& node);
    void ShowBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    // A tool-bar change of every selected object, as one undo step.
    void FormatSelection(const QString& stepName, const std::function<void(TGraphObject&)>& step);
    static QString CommandModeText(TGraphCommandMode mode);
    QString PaperText() const;

    // Fields.
    TPoint TargetPt;
    bool bFileload = false;
    bool bLogo = false;
    TMetafile oLogo;
    QString fSaveFileName;              // the save dialog's file name
    bool fReadOnly = false;             // the file cannot be written
    bool fSelectionPanelsStale = false; // the selection changed inside an update bracket
    QStringList fSaveFilters;
    std::unique_ptr<QPrinter> fPrinter;
    int32_t fRemovePointIndex = 0; // Remove Point's point, found when the pop-up opened

    // Components.
    TRaroviRovoz* RaroviRovoz = nullptr;
    TStatusPanels* fStatusPanels = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    TFormatBoxes* fFormat = nullptr; // the formatting boxes of both tool bars
    QToolButton* ToolButtonQuorix = nullptr;
    // The menus lent to the frame's bar, on a bar of their own that never shows; their
    // object names ("ClientMenue", "Bearbeiten1", "Objekte1", "ools1") are catalogue keys.
    QMenuBar* fClientMenuBar = nullptr;
    QMenu* fEditMenu = nullptr;
    QMenu* fObjectsMenu = nullptr;
    QMenu* fToolsMenu = nullptr;
    QMenu* DesignerPopup = nullptr;
    QMenu* ObjectsPopup = nullptr;
    QList<QAction*> fActionList; // the action list, in table order
    QHash<QString, QAction*> fActions;
    // The receiver of the graph's signals. A member, it goes before the widget deletes
    // its children, so the objects leaving with the graph reach no half-gone window.
    QObject fGraphListener;
};

} // namespace zov
