/*
 * Fills a two-column list with each recovery copy's name (also as its tooltip) and its local write
 * time, then waits for one of three buttons. Each button records its choice and accepts the
 * dialog. Execute returns the recorded choice, or Later when the dialog ends in any other way.
 */
#include "app/RecoveryDialog.h"

#include "ui_RecoveryDialog.h"

#include <QLocale>

namespace zov {

TRecoveryDialog::TRecoveryDialog(const QList<TRecoveredCopy>& copies, QWidget* parent)
    : TFormDLG(parent), fUi(std::make_unique<Ui::TRecoveryDialog>()) {
    fUi->setupUi(this);
    for (const TRecoveredCopy& copy : copies) {
        auto* item = new QTreeWidgetItem(fUi->RecoveryList);
        item->setText(0, copy.Info.DisplayName());
        item->setToolTip(0, copy.Info.DisplayName());
        item->setText(1, QLocale().toString(copy.Info.Written.toLocalTime(), QLocale::ShortFormat));
    }
    fUi->RecoveryList->resizeColumnToContents(0);
    // The choice is stored before accept(), so exec() only returns Accepted once fChoice holds the
    // button's value.
    const auto choose = [this](TRecoveryChoice choice) {
        fChoice = choice;
        accept();
    };
    connect(fUi->RestoreButton, &QPushButton::clicked, this, [choose] { choose(rcRestore); });
    connect(fUi->DiscardButton, &QPushButton::clicked, this, [choose] { choose(rcDiscard); });
    connect(fUi->LaterButton, &QPushButton::clicked, this, [choose] { choose(rcLater); });
    TransAll();
}

TRecoveryDialog::~TRecoveryDialog() = default;

TRecoveryChoice TRecoveryDialog::Execute(const QList<TRecoveredCopy>& copies, QWidget* parent) {
    TRecoveryDialog dialog(copies, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.fChoice : rcLater;
}

} // namespace zov
