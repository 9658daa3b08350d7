// The document window's formatting: new objects take the tool bars' formatting, a
// selection shows its formatting there, and the user's changes there apply to the
// selection.
#include "app/FormatBoxes.h"
#include "app/MDIChild.h"
#include "app/MDIChildActions.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"

#include <QAction>
#include <QRegularExpression>

namespace zov {

namespace {

// A text up to its first line break (carriage return or line feed).
QString FirstLine(const QString& text) {
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

} // namespace

void TMDIChild::FormatFromToolBars(TGraphObject& object) {
    TFontStyles style;
    if (Action(QStringLiteral("FormatBold"))->isChecked()) {
        style.Include(fsBold);
    }
    if (Action(QStringLiteral("FormatItalic"))->isChecked()) {
        style.Include(fsItalic);
    }
    if (Action(QStringLiteral("FormatUnderline"))->isChecked()) {
        style.Include(fsUnderline);
    }
    TFont& font = object.Font();
    fFormat->GiveFontNameAndSize(font);
    font.SetStyle(style);
    if (auto* node = dynamic_cast<TGraphNode*>(&object)) {
        node->SetAlignment(Action(QStringLiteral("FormatAlignLeft"))->isChecked() ? taLeftJustify
                           : Action(QStringLiteral("FormatAlignRight"))->isChecked()
                               ? taRightJustify
                               : taCenter);
        node->SetLayout(Action(QStringLiteral("FormatAlignTop"))->isChecked()      ? tlTop
                        : Action(QStringLiteral("FormatAlignBottom"))->isChecked() ? tlBottom
                                                                                   : tlCenter);
    }
}

void TMDIChild::RaroviRovozObjectSelect(TGraphObject* object) {
    TRaroviRovoz& graph = *RaroviRovoz;
    const TGraphCommandMode mode = graph.Document().CommandMode();
    const bool inserting = mode == cmInsertNode || mode == cmInsertLink;
    if (graph.Document().Updating()) {
        // Shown once the bracket ends (ActionListUpdate).
        fSelectionPanelsStale = true;
    }
    if (graph.Document().Updating() || inserting) {
        // An object drawn with the mouse is selected as it is made: it takes the
        // colours and the line size of the tool bars.
        if (inserting && object != nullptr && graph.Document().SelectedObjectsCount() > 0) {
            fFormat->GiveColorsAndLineSize(*object);
        }
        return;
    }
    TGraphObjectList& selected = graph.Document().SelectedObjects();
    if (selected.Count() > 0) {
        const TGraphObject& first = *selected.Items(0);
        ShowFont(first.Font());
        fFormat->ShowColorsAndLineSize(first);
    }
    ShowSelectionPanels();
}

void TMDIChild::ShowSelectionPanels() {
    const TGraphObjectList& selected = RaroviRovoz->Document().SelectedObjects();
    const TGraphObject* single = selected.Count() == 1 ? selected.Items(0) : nullptr;
    if (const auto* node = dynamic_cast<const TGraphNode*>(single)) {
        ShowNode(*node);
    } else {
        SetPanel(spPosition, QString());
        SetPanel(spSize, QString());
        SetPanel(spText, QString());
    }
}

void TMDIChild::RaroviRovozObjectChange(TGraphObject* object) {
    TGraphObjectList& selected = RaroviRovoz->Document().SelectedObjects();
    if (object == nullptr || selected.Count() != 1 || selected.Items(0) != object) {
        return;
    }
    ShowFont(object->Font());
    // Undo and redo change the object after the fact: the boxes follow. An object being
    // drawn takes its format from the boxes instead.
    const TGraphCommandMode mode = RaroviRovoz->Document().CommandMode();
    if (mode != cmInsertNode && mode != cmInsertLink) {
        fFormat->ShowColorsAndLineSize(*object);
    }
    if (const auto* link = dynamic_cast<const TGraphLink*>(object)) {
        SetPanel(spPosition, QString());
        SetPanel(spSize, QStringLiteral("%1 point(s)").arg(link->PointCount()));
        SetPanel(spText, link->Text());
    } else if (const auto* node = dynamic_cast<const TGraphNode*>(object)) {
        ShowNode(*node);
    }
}

void TMDIChild::ShowFont(const TFont& font) {
    fFormat->ShowFont(font);
    Action(QStringLiteral("FormatBold"))->setChecked(font.Style().Contains(fsBold));
    Action(QStringLiteral("FormatItalic"))->setChecked(font.Style().Contains(fsItalic));
    Action(QStringLiteral("FormatUnderline"))->setChecked(font.Style().Contains(fsUnderline));
}

void TMDIChild::ShowNode(const TGraphNode& node) {
    static const char* const kHorizontal[] = {"FormatAlignLeft", "FormatAlignRight",
                                              "FormatCenter"};
    static const char* const kVertical[] = {"FormatAlignTop", "FormatVCenter", "FormatAlignBottom"};
    Action(QLatin1String(kHorizontal[node.Alignment()]))->setChecked(true);
    Action(QLatin1String(kVertical[node.Layout()]))->setChecked(true);
    ShowBounds(node.Left(), node.Top(), node.Width(), node.Height());
    SetPanel(spText, FirstLine(node.Text()));
}

void TMDIChild::ShowBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    SetPanel(spPosition, QStringLiteral("(%1, %2)").arg(left).arg(top));
    SetPanel(spSize, QStringLiteral("%1 x %2").arg(width).arg(height));
}

void TMDIChild::FormatSelection(const QString& stepName,
                                const std::function<void(TGraphObject&)>& step) {
    RecordStep(stepName, ssSelection, [&] { ApplyToSelection(step); });
    // The keys (Ctrl+Z, Delete) belong to the graph again, not to the box just used.
    RaroviRovoz->setFocus();
}

} // namespace zov
