// The document window's commands on the graph: clipboard, deletion and z-order,
// selection, locks, formatting, zoom, command modes and the link commands.
#include "app/MDIChild.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"
#include "graph/model/NodeShapes.h"
#include "platform/types/UpdateBracket.h"

#include <QAction>
#include <algorithm>
#include <numbers>

namespace zov {

namespace {

// The centroid of a link's points with integer division truncating toward zero.
TPoint Centroid(const TGraphLink& link) {
    // The sums are 64-bit, so adding many 32-bit coordinates cannot overflow before the division.
    // For example, points (1,1), (2,2) and (4,0) sum to (7,3), and dividing by 3 gives (2,1).
    int64_t x = 0;
    int64_t y = 0;
    const int32_t n = link.PointCount();
    for (int32_t i = 0; i < n; ++i) {
        x += link.Points(i).X;
        y += link.Points(i).Y;
    }
    // A link with no points gives the default point instead of dividing by zero.
    return n == 0 ? TPoint{} : TPoint{static_cast<int32_t>(x / n), static_cast<int32_t>(y / n)};
}

} // namespace

// Runs step once on each object that was selected when the call began. All steps run inside one
// update bracket on the document. Delete, z-order, font style and alignment all go through here.
void TMDIChild::ApplyToSelection(const std::function<void(TGraphObject&)>& step) {
    // A copy: the step may change the selection.
    TGraphObjectList& selected = RaroviRovoz->Document().SelectedObjects();
    // The pointers are gathered before any step runs, so a step that deletes or deselects an
    // object cannot shift the list being walked.
    std::vector<TGraphObject*> objects;
    objects.reserve(static_cast<size_t>(selected.Count()));
    // The selection is walked from its last item to its first, so the object at index 0 gets the
    // step last.
    for (int32_t i = selected.Count() - 1; i >= 0; --i) {
        objects.push_back(selected.Items(i));
    }
    WithUpdate(RaroviRovoz->Document(), [&] {
        for (TGraphObject* object : objects) {
            step(*object);
        }
    });
}

void TMDIChild::EditUndoExecute() {
    RaroviRovoz->History().Undo();
}

void TMDIChild::EditRedoExecute() {
    RaroviRovoz->History().Redo();
}

// Copying comes first, so the clipboard holds the objects before they are deleted.
void TMDIChild::EditCutExecute() {
    EditCopyExecute();
    EditDeleteExecute();
}

void TMDIChild::EditCopyExecute() {
    RaroviRovoz->CopyToClipboard(true);
}

void TMDIChild::EditPasteExecute() {
    RaroviRovoz->PasteFromClipboard();
}

void TMDIChild::EditDeleteExecute() {
    ApplyToSelection([&](TGraphObject& object) { object.Delete(); });
}

void TMDIChild::EditBringToFrontExecute() {
    ApplyToSelection([&](TGraphObject& object) { object.BringToFront(); });
}

void TMDIChild::EditSendToBackExecute() {
    ApplyToSelection([&](TGraphObject& object) { object.SendToBack(); });
}

// Every object of the document is selected inside one update bracket rather than one change at a
// time.
void TMDIChild::EditSelectAllExecute() {
    WithUpdate(RaroviRovoz->Document(), [this] {
        TGraphObjectList& objects = RaroviRovoz->Document().Objects();
        for (int32_t i = 0; i < objects.Count(); ++i) {
            objects.Items(i)->SetSelected(true);
        }
    });
}

// Flips each object's selected state. With nothing selected this selects everything; with
// everything selected it clears the selection.
void TMDIChild::EditInvertSelectionExecute() {
    WithUpdate(RaroviRovoz->Document(), [this] {
        TGraphObjectList& objects = RaroviRovoz->Document().Objects();
        for (int32_t i = 0; i < objects.Count(); ++i) {
            TGraphObject* object = objects.Items(i);
            object->SetSelected(!object->Selected());
        }
    });
}

// Flips the document's flag. The urLockNodes rule then shows it as the action's check mark.
void TMDIChild::EditLockNodesExecute() {
    RaroviRovoz->Document().SetLockNodes(!RaroviRovoz->Document().LockNodes());
}

void TMDIChild::EditLockLinksExecute() {
    RaroviRovoz->Document().SetLockLinks(!RaroviRovoz->Document().LockLinks());
}

// When on is true, the style is added to each selected object's font; when false, it is removed.
// The other styles of each font are kept, so a mixed selection ends with the same state for this
// one style only.
void TMDIChild::ToggleFontStyle(TFontStyle style, bool on) {
    ApplyToSelection([&](TGraphObject& object) {
        TFontStyles styles = object.Font().Style();
        if (on) {
            styles.Include(style);
        } else {
            styles.Exclude(style);
        }
        object.Font().SetStyle(styles);
    });
}

void TMDIChild::FormatBoldExecute() {
    // The action's check mark decides whether bold is set or cleared on the whole selection.
    ToggleFontStyle(fsBold, Action(QStringLiteral("FormatBold"))->isChecked());
}

void TMDIChild::FormatItalicExecute() {
    ToggleFontStyle(fsItalic, Action(QStringLiteral("FormatItalic"))->isChecked());
}

void TMDIChild::FormatUnderlineExecute() {
    ToggleFontStyle(fsUnderline, Action(QStringLiteral("FormatUnderline"))->isChecked());
}

// Looks up the table row by action name; an unknown name does nothing. Horizontal rows change only
// the alignment and vertical rows only the layout, so choosing top keeps a node's left alignment.
// Objects in the selection that are not nodes are skipped.
void TMDIChild::ApplyAlignment(const QString& actionName) {
    struct TAlignStep {
        const char* Action;
        bool Horizontal;
        TAlignment Alignment;
        TTextLayout Layout;
    };
    // Each row uses only one of its last two fields: the layout of a horizontal row and the
    // alignment of a vertical row are never read.
    static constexpr TAlignStep kSteps[] = {
        {"FormatAlignLeft", true, taLeftJustify, tlCenter},
        {"FormatCenter", true, taCenter, tlCenter},
        {"FormatAlignRight", true, taRightJustify, tlCenter},
        {"FormatAlignTop", false, taCenter, tlTop},
        {"FormatVCenter", false, taCenter, tlCenter},
        {"FormatAlignBottom", false, taCenter, tlBottom},
    };
    const auto step = std::find_if(std::begin(kSteps), std::end(kSteps), [&](const TAlignStep& s) {
        return actionName == QLatin1String(s.Action);
    });
    if (step == std::end(kSteps)) {
        return;
    }
    ApplyToSelection([&](TGraphObject& object) {
        if (auto* node = dynamic_cast<TGraphNode*>(&object)) {
            if (step->Horizontal) {
                node->SetAlignment(step->Alignment);
            } else {
                node->SetLayout(step->Layout);
            }
        }
    });
}

// Moves in steps of 10 points. The update rules enable zoom in only below 500 and zoom out only
// above 20.
void TMDIChild::ViewZoomInExecute() {
    RaroviRovoz->SetZoom(RaroviRovoz->Zoom() + 10);
}

void TMDIChild::ViewZoomOutExecute() {
    RaroviRovoz->SetZoom(RaroviRovoz->Zoom() - 10);
}

void TMDIChild::ViewNoZoomExecute() {
    RaroviRovoz->SetZoom(100);
}

void TMDIChild::ViewGridExecute() {
    RaroviRovoz->SetShowGrid(!RaroviRovoz->ShowGrid());
}

void TMDIChild::ViewPanExecute() {
    RaroviRovoz->Document().SetCommandMode(cmPan);
}

void TMDIChild::ObjectsNoneExecute() {
    RaroviRovoz->Document().SetCommandMode(cmEdit);
}

void TMDIChild::ObjectsLinkExecute() {
    RaroviRovoz->Document().SetCommandMode(cmInsertLink);
}

// The class is taken by reference and its address is stored on the document, so the class object
// must outlive the insert mode.
void TMDIChild::StartInsertNode(const TGraphObjectClass& nodeClass) {
    RaroviRovoz->Document().SetDefaultNodeClass(&nodeClass);
    RaroviRovoz->Document().SetCommandMode(cmInsertNode);
}

// bLogo makes the next inserted object take the logo picture and size in RaroviRovozObjectInsert.
// The node is inserted with the rectangular class.
void TMDIChild::QuorixLogoExecute() {
    bLogo = true;
    StartInsertNode(TRectangularNode::Class());
}

// Only index 0 of the selection is tested. If that object is not a link, the result is null even
// when other selected objects are links.
TGraphLink* TMDIChild::FirstSelectedLink() const {
    TGraphObjectList& selected = RaroviRovoz->Document().SelectedObjects();
    return selected.Count() > 0 ? dynamic_cast<TGraphLink*>(selected.Items(0)) : nullptr;
}

void TMDIChild::LinkAddPointExecute() {
    if (TGraphLink* link = FirstSelectedLink()) {
        // TargetPt is the cursor position that ObjectsPopupPopup recorded when the pop-up opened.
        link->AddBreakPoint(TargetPt);
    }
}

void TMDIChild::LinkRemovePointExecute() {
    if (TGraphLink* link = FirstSelectedLink()) {
        // The index comes from the hit test ObjectsPopupPopup made when the pop-up opened.
        link->RemovePoint(fRemovePointIndex);
    }
}

void TMDIChild::LinkGrowExecute() {
    if (TGraphLink* link = FirstSelectedLink()) {
        // Grow scales by 1.25 and shrink by 0.75, so a grow followed by a shrink leaves 0.9375 of
        // the size, not the original.
        link->Scale(1.25);
    }
}

void TMDIChild::LinkShrinkExecute() {
    if (TGraphLink* link = FirstSelectedLink()) {
        link->Scale(0.75);
    }
}

void TMDIChild::LinkReverseExecute() {
    ForEachSelected(TLinkCommand::Reverse);
}

void TMDIChild::LinkRotateCWExecute() {
    ForEachSelected(TLinkCommand::RotateClockwise);
}

void TMDIChild::LinkRotateCCWExecute() {
    ForEachSelected(TLinkCommand::RotateAnticlockwise);
}

// ForEachObject passes an int code, so the command is cast to int here and back to TLinkCommand in
// the callback.
void TMDIChild::ForEachSelected(TLinkCommand command) {
    RaroviRovoz->Document().ForEachObject(
        [this](TGraphObject* object, int32_t code) {
            return ApplyToObject(*object, static_cast<TLinkCommand>(code));
        },
        static_cast<int32_t>(command), true);
}

// Objects that are not links are passed over. The function returns true in every case.
bool TMDIChild::ApplyToObject(TGraphObject& object, TLinkCommand command) {
    auto* link = dynamic_cast<TGraphLink*>(&object);
    if (link == nullptr) {
        return true;
    }
    switch (command) {
    case TLinkCommand::Reverse:
        link->Reverse();
        break;
    case TLinkCommand::RotateClockwise:
        // Clockwise is +pi/2 and anticlockwise -pi/2 about the link's own centroid, so one of each
        // brings the points back, up to rounding.
        link->Rotate(std::numbers::pi / 2, Centroid(*link));
        break;
    case TLinkCommand::RotateAnticlockwise:
        link->Rotate(-std::numbers::pi / 2, Centroid(*link));
        break;
    }
    return true;
}

} // namespace zov
