#pragma once

#include "localization/widgets/FormDLG.h"
#include "recovery/RecoveryStore.h"

#include <memory>

namespace Ui {
class TRecoveryDialog;
}

namespace zov {

// What the user wants done with the recovery copies found at start-up.
enum TRecoveryChoice : uint8_t {
    rcRestore, // open each in a window of its own
    rcDiscard, // delete them
    rcLater,   // keep them for the next start
};

// Lists the recovery copies left by a run that ended without closing (the graph's
// name and when the copy was written) and asks whether to restore them.
class TRecoveryDialog : public TFormDLG {
    Q_OBJECT
public:
    TRecoveryDialog(const QList<TRecoveredCopy>& copies, QWidget* parent = nullptr);
    ~TRecoveryDialog() override;

    // Shows the dialog modally; closing it without a choice means Later.
    static TRecoveryChoice Execute(const QList<TRecoveredCopy>& copies, QWidget* parent);

private:
    std::unique_ptr<Ui::TRecoveryDialog> fUi;
    TRecoveryChoice fChoice = rcLater;
};

} // namespace zov
