// The document window's reactions to its graph: new objects and the logo, the
// status-bar panels, confirmations, hover texts, wheel zoom and the object pop-up.
#include "app/MDIChild.h"
#include "app/MessageBox.h"
#include "app/ToolBarValues.h"
#include "dialogs/ClassDisplayName.h"
#include "dialogs/ColorBox.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"
#include "graph/model/NodeShapes.h"

#include <QAction>
#include <QComboBox>

namespace zov {

// Connects the document's and the graph's signals to this window's handlers. Each connection's
// receiver is fGraphListener, so Qt drops the connections when that object is destroyed.
// Double-clicking an object and double-clicking the empty graph both open the properties through
// the action.
void TMDIChild::ConnectGraphEvents() {
    TRaroviRovoz* graph = RaroviRovoz;
    TGraphDocument* document = &graph->Document();
    QObject* receiver = &fGraphListener;
    connect(document, &TGraphDocument::OnObjectInsert, receiver,
            [this](TGraphObject* object) { RaroviRovozObjectInsert(object); });
    connect(document, &TGraphDocument::OnObjectSelect, receiver,
            [this](TGraphObject* object) { RaroviRovozObjectSelect(object); });
    connect(document, &TGraphDocument::OnObjectChange, receiver,
            [this](TGraphObject* object) { RaroviRovozObjectChange(object); });
    connect(graph, &TRaroviRovoz::OnObjectDblClick, receiver, [this] { EditProperties(); });
    connect(graph, &TRaroviRovoz::OnDblClick, receiver, [this] { EditProperties(); });
    connect(document, &TGraphDocument::OnCanHookLink, receiver,
            [this](TGraphObject* object, TGraphLink* link, int32_t index, bool& canHook) {
                RaroviRovozCanHookLink(object, link, index, canHook);
            });
    connect(document, &TGraphDocument::OnCanLinkObjects, receiver,
            [this](TGraphLink* link, TGraphObject* source, TGraphObject* target, bool& canLink) {
                RaroviRovozCanLinkObjects(link, source, target, canLink);
            });
    // While a node is being moved or resized, the proposed bounds are shown only when one object
    // is selected. The values and the two flags are left unchanged.
    connect(document, &TGraphDocument::OnCanMoveResizeNode, receiver,
            [this, document](TGraphNode*, int32_t& newLeft, int32_t& newTop, int32_t& newWidth,
                             int32_t& newHeight, bool&, bool&) {
                if (document->SelectedObjectsCount() == 1) {
                    ShowBounds(newLeft, newTop, newWidth, newHeight);
                }
            });
    // After a move, the node's actual bounds are shown only when that node is the single selected
    // object.
    connect(document, &TGraphDocument::OnNodeMoveResize, receiver,
            [this, document](TGraphNode* node) {
                if (node->Selected() && document->SelectedObjectsCount() == 1) {
                    ShowBounds(node->Left(), node->Top(), node->Width(), node->Height());
                }
            });
    connect(document, &TGraphDocument::OnGraphChange, receiver,
            [this] { RaroviRovozGraphChange(); });
    connect(document, &TGraphDocument::OnCommandModeChange, receiver,
            [this] { RaroviRovozCommandModeChange(); });
    connect(graph, &TRaroviRovoz::OnZoomChange, receiver, [this] { RaroviRovozZoomChange(); });
    // For a null object, infoTip is left as the graph passed it.
    connect(graph, &TRaroviRovoz::OnInfoTip, receiver, [](TGraphObject* object, QString& infoTip) {
        if (object != nullptr) {
            infoTip = HoverText(*object);
        }
    });
    // Wheel up zooms in (+1) and wheel down zooms out (-1). handled is false when the cursor lies
    // outside the viewport.
    connect(graph, &TRaroviRovoz::OnMouseWheelUp, receiver,
            [this](TShiftState, const TPoint& mousePos, bool& handled) {
                handled = WheelZoom(+1, mousePos);
            });
    connect(graph, &TRaroviRovoz::OnMouseWheelDown, receiver,
            [this](TShiftState, const TPoint& mousePos, bool& handled) {
                handled = WheelZoom(-1, mousePos);
            });
}

// Going through the action keeps its enabled state: QAction::trigger does nothing on a disabled
// action.
void TMDIChild::EditProperties() {
    Action(QStringLiteral("EditProperties"))->trigger();
}

// mousePos is tested against the viewport's rectangle, so it must be in viewport coordinates.
bool TMDIChild::WheelZoom(int32_t direction, const TPoint& mousePos) {
    if (!RaroviRovoz->viewport()->rect().contains(mousePos.X, mousePos.Y)) {
        return false;
    }
    // One notch moves the zoom by five points, the graph point under the cursor
    // staying where it is.
    for (int step = 0; step < 5; ++step) {
        RaroviRovoz->ChangeZoomBy(direction, zoCursor);
        // Repainting after each step shows the zoom growing in five stages rather than jumping.
        RaroviRovoz->viewport()->repaint();
    }
    return true;
}

namespace {

// A null object and an object with empty text both give "NONAME".
QString NameOrNoname(const TGraphObject* object) {
    const QString text = object != nullptr ? object->Text() : QString();
    return text.isEmpty() ? QStringLiteral("NONAME") : text;
}

} // namespace

bool TMDIChild::Confirm(const QString& question) {
    return AskMessageBox(this, QMessageBox::Question, QStringLiteral("ConfirmBox"), question,
                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Asks only when the hook or connection is still permitted, a link exists, the link is not being
// dragged, and the confirm option is checked. Otherwise the answer is left as it came, so a
// refusal made earlier is never overturned.
bool TMDIChild::AsksToConfirm(const TGraphLink* link, bool permitted) const {
    return permitted && link != nullptr && !link->Dragging() &&
           Action(QStringLiteral("OptionsConfirmHookLink"))->isChecked();
}

void TMDIChild::RaroviRovozCanHookLink(TGraphObject* object, TGraphLink* link, int32_t index,
                                       bool& canHook) {
    if (!AsksToConfirm(link, canHook)) {
        return;
    }
    // Index 0 is the start point; any other index is called the endpoint.
    const QString end = index == 0 ? QStringLiteral("startpoint") : QStringLiteral("endpoint");
    canHook = Confirm(QStringLiteral("Are you sure to hook %1 of '%2' link to '%3' object?")
                          .arg(end, NameOrNoname(link), NameOrNoname(object)));
}

void TMDIChild::RaroviRovozCanLinkObjects(TGraphLink* link, TGraphObject* source,
                                          TGraphObject* target, bool& canLink) {
    if (!AsksToConfirm(link, canLink)) {
        return;
    }
    canLink =
        Confirm(QStringLiteral("Are you sure to connect '%1' and '%2' objects using '%3' link?")
                    .arg(NameOrNoname(source), NameOrNoname(target), NameOrNoname(link)));
}

// A link shows its first and last points, "Hooked" beside each end that has a source or target,
// and its point count minus 2 as breakpoints, so a two-point link shows 0. Any object that is not
// a link is treated as a node.
QString TMDIChild::HoverText(const TGraphObject& object) {
    if (const auto* link = dynamic_cast<const TGraphLink*>(&object)) {
        const TPoint first = link->Points(0);
        // Reads the point at PointCount() - 1, so the link needs at least one point.
        const TPoint last = link->Points(link->PointCount() - 1);
        const QString hooked = QStringLiteral("Hooked");
        return QStringLiteral("Link: %1\r\nStartpoint at: (%2, %3) %4\r\nEndpoint at: (%5, %6) "
                              "%7\r\nBreakpoints Count: %8")
            .arg(link->Text(), QString::number(first.X), QString::number(first.Y),
                 link->Source() != nullptr ? hooked : QString(), QString::number(last.X),
                 QString::number(last.Y), link->Target() != nullptr ? hooked : QString(),
                 QString::number(link->PointCount() - 2));
    }
    const auto& node = static_cast<const TGraphNode&>(object);
    return QStringLiteral("%1 Node: %2\r\nOrigin: %3, %4; Size: %5 x %6")
        .arg(ClassDisplayName(node.ClassType().Name), node.Text(), QString::number(node.Left()),
             QString::number(node.Top()), QString::number(node.Width()),
             QString::number(node.Height()));
}

// Returns early for a null object and while undo or redo is applying. During a file load, toolbar
// formats are not applied. The logo flag is cleared after the first inserted object, whether or
// not that object took the logo.
void TMDIChild::RaroviRovozObjectInsert(TGraphObject* object) {
    // Objects that undo or redo bring back are as they were.
    if (object == nullptr || RaroviRovoz->History().Applying()) {
        return;
    }
    if (!bFileload) {
        FormatFromToolBars(*object);
    }
    if (!bLogo) {
        return;
    }
    // Only nodes of the rectangular class or a class derived from it take the logo. They get the
    // metafile as background and a clear pen, and their size is set to the logo's while their
    // top-left corner is kept.
    if (auto* node = dynamic_cast<TGraphNode*>(object);
        node != nullptr && node->ClassType().InheritsFrom(&TRectangularNode::Class())) {
        TPicture logo;
        logo.SetGraphic(QStringLiteral("TMetafile"), oLogo.Bytes());
        node->SetBackground(logo);
        node->Pen().SetStyle(psClear);
        const TSize size = oLogo.Size();
        node->SetBounds(node->Left(), node->Top(), size.cx, size.cy);
    }
    bLogo = false;
}

// The panel shows "Modified", the read-only text, both joined by a space, or nothing.
void TMDIChild::RaroviRovozGraphChange() {
    QStringList states;
    if (RaroviRovoz->Document().Modified()) {
        states.append(QStringLiteral("Modified"));
    }
    if (fReadOnly) {
        states.append(ReadOnlyText());
    }
    SetPanel(spModified, states.join(QLatin1Char(' ')));
}

void TMDIChild::RaroviRovozCommandModeChange() {
    SetPanel(spCommandMode, CommandModeText(RaroviRovoz->Document().CommandMode()));
}

void TMDIChild::RaroviRovozZoomChange() {
    SetPanel(spZoom, QStringLiteral("%1%").arg(RaroviRovoz->Zoom()));
}

// A mode value not listed gives an empty string.
QString TMDIChild::CommandModeText(TGraphCommandMode mode) {
    switch (mode) {
    case cmViewOnly:
        return QStringLiteral("View Only");
    case cmPan:
        return QStringLiteral("Pan Mode");
    case cmEdit:
        return QStringLiteral("Editing");
    case cmInsertNode:
        return QStringLiteral("Inserting Node");
    case cmInsertLink:
        return QStringLiteral("Inserting Link/Line");
    }
    return QString();
}

// Builds the paper name without a leading 'p', a slash, the orientation letter, a space and the
// first information line. For example, a paper named "pA4" starts the text with "A4/".
QString TMDIChild::PaperText() const {
    QString name = QLatin1String(PaperInfo(RaroviRovoz->Document().PaperType()).Name);
    if (name.startsWith(QLatin1Char('p'))) {
        name.remove(0, 1);
    }
    return name + QLatin1Char('/') + QLatin1Char(LetterOf(RaroviRovoz->Document().Lage())) +
           QLatin1Char(' ') + RaroviRovoz->Document().Info(0);
}

// The link items show only when exactly one object is selected and it is a link. The cursor
// position and the hit point index are stored for the add and remove commands that run after the
// menu closes. Remove needs a hit on a point that is not fixed; add needs a hit on a segment of a
// link without fixed break points; grow, shrink and the rotations need a link that can move;
// reverse is always enabled.
void TMDIChild::ObjectsPopupPopup() {
    static const char* const kLinkActions[] = {"LinkRemovePoint", "LinkAddPoint", "LinkGrow",
                                               "LinkShrink",      "LinkRotateCW", "LinkRotateCCW",
                                               "LinkReverse"};
    TGraphLink* link =
        RaroviRovoz->Document().SelectedObjectsCount() == 1 ? FirstSelectedLink() : nullptr;
    for (const char* name : kLinkActions) {
        Action(QLatin1String(name))->setVisible(link != nullptr);
    }
    if (link == nullptr) {
        return;
    }
    TargetPt = RaroviRovoz->CursorPos();
    const THitTest hit = link->HitTest(TargetPt);
    const int32_t index = HitPointIndex(hit);
    // The index is stored even when no point was hit; remove is then disabled, so the index is not
    // used.
    fRemovePointIndex = index;
    Action(QStringLiteral("LinkRemovePoint"))
        ->setEnabled((hit & hcPoint) != 0 && !link->IsFixedPoint(index, false));
    Action(QStringLiteral("LinkAddPoint"))
        ->setEnabled((hit & hcSegment) != 0 && !link->LinkOptions().Contains(gloFixedBreakPoints));
    for (const char* name : {"LinkGrow", "LinkShrink", "LinkRotateCW", "LinkRotateCCW"}) {
        Action(QLatin1String(name))->setEnabled(link->CanMove());
    }
    Action(QStringLiteral("LinkReverse"))->setEnabled(true);
}

} // namespace zov
