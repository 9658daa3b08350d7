/*
 * Edits four margins in a fixed-size dialog. Execute fills the four spin boxes from a TRect, runs
 * the dialog and writes the values back only on OK.
 */
#include "dialogs/MarginDialog.h"

#include "dialogs/DialogFields.h"
#include "ui_MarginDialog.h"

#include <QLayout>

namespace zov {

bool TMarginDialog::Execute(TRect& margins, QWidget* owner) {
    TMarginDialog dialog(owner);
    Ui::TMarginDialog& ui = *dialog.fUi;
    ShowValue(*ui.mLeft, margins.Left);
    ShowValue(*ui.mTop, margins.Top);
    ShowValue(*ui.mRight, margins.Right);
    ShowValue(*ui.mBottom, margins.Bottom);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // All four values are read together into a new TRect; on Cancel margins is left untouched.
    margins = TRect{ui.mLeft->value(), ui.mTop->value(), ui.mRight->value(), ui.mBottom->value()};
    return true;
}

TMarginDialog::TMarginDialog(QWidget* parent)
    : TFormDLG(parent), fUi(std::make_unique<Ui::TMarginDialog>()) {
    fUi->setupUi(this);
    // With a fixed size, the strut that KeepTitleWhole adds becomes part of the dialog's size, and
    // the user cannot shrink the dialog below it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    KeepTitleWhole(*this);
}

TMarginDialog::~TMarginDialog() = default;

} // namespace zov
