/*
 * A modal dialog for a graph's grid, colours and four info lines. Execute fills the controls from
 * the graph and shows the dialog. Only when the dialog is accepted does it write everything back,
 * and it returns whether it did. Grid size, snapping, background and marker colours and the info
 * lines go to the document, while grid visibility and grid colour go to the graph itself.
 */
#include "dialogs/DesignerProperties.h"

#include "dialogs/DialogFields.h"
#include "graph/control/RaroviRovoz.h"
#include "graph/persistence/GraphFile.h"
#include "platform/types/UpdateBracket.h"
#include "ui_DesignerProperties.h"

#include <QLayout>
#include <array>

namespace zov {
namespace {

constexpr int kInfoLines = 4;

std::array<QLineEdit*, kInfoLines> InfoEdits(const Ui::TDesignerProperties& ui) {
    return {ui.edInfo1, ui.edInfo2, ui.edInfo3, ui.edInfo4};
}

} // namespace

bool TDesignerProperties::Execute(TRaroviRovoz& raroviRovoz, QWidget* owner) {
    TDesignerProperties dialog(owner);
    dialog.Fill(raroviRovoz);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    dialog.Apply(raroviRovoz);
    return true;
}

TDesignerProperties::TDesignerProperties(QWidget* parent)
    : TFormDLG(parent), fUi(std::make_unique<Ui::TDesignerProperties>()) {
    fUi->setupUi(this);
    // No more than the file keeps: a longer line would lose its end unseen.
    for (QLineEdit* edit : InfoEdits(*fUi)) {
        edit->setMaxLength(TZOVstring::kStoredLength);
    }
    // The dialog takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    TransAll();
}

TDesignerProperties::~TDesignerProperties() = default;

void TDesignerProperties::Fill(const TRaroviRovoz& graph) {
    Ui::TDesignerProperties& ui = *fUi;
    const TGraphDocument& document = graph.Document();
    // The range is set before the value, so the value is not clamped to the spin box's designed
    // range.
    ui.GridSize->setRange(TGraphDocument::kMinGridSize, TGraphDocument::kMaxGridSize);
    ShowValue(*ui.GridSize, document.GridSize());
    ui.SnapToGrid->setChecked(document.SnapToGrid());
    ui.ShowGrid->setChecked(graph.ShowGrid());
    ui.DesignerBackgroundColor->SetColor(document.Color());
    ui.DesignerMarkerColor->SetColor(document.MarkerColor());
    ui.DesignerGridColor->SetColor(graph.GridColor());
    const auto edits = InfoEdits(ui);
    for (int i = 0; i < kInfoLines; ++i) {
        edits[i]->setText(document.Info(i));
    }
}

void TDesignerProperties::Apply(TRaroviRovoz& graph) const {
    const Ui::TDesignerProperties& ui = *fUi;
    TGraphDocument& document = graph.Document();
    bool infoChanged = false;
    // The settings are all written inside one WithUpdate bracket on the document.
    WithUpdate(document, [&] {
        document.SetSnapToGrid(ui.SnapToGrid->isChecked());
        graph.SetShowGrid(ui.ShowGrid->isChecked());
        document.SetGridSize(ui.GridSize->value());
        document.SetColor(ui.DesignerBackgroundColor->Color());
        document.SetMarkerColor(ui.DesignerMarkerColor->Color());
        graph.SetGridColor(ui.DesignerGridColor->Color());
        const auto edits = InfoEdits(ui);
        for (int i = 0; i < kInfoLines; ++i) {
            // This compares what the document holds after SetInfo, not the edit's text, so an
            // unchanged line does not count.
            const QString before = document.Info(i);
            document.SetInfo(i, edits[i]->text());
            infoChanged = infoChanged || document.Info(i) != before;
        }
    });
    // Apply sets the modified flag itself only for a changed info line; it does not set it here
    // for the other settings.
    if (infoChanged) {
        document.SetModified(true);
    }
}

} // namespace zov
