// The frame's offer, at start-up, to restore the recovery copies of a run that ended
// without closing its windows.
#include "app/AppConstants.h"
#include "app/ErrorReport.h"
#include "app/MDIChild.h"
#include "app/MainForm.h"
#include "app/RecoveryDialog.h"
#include "app/RecoveryKeeper.h"
#include "platform/stream/FileIO.h"
#include "platform/types/Cleanup.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zov {

void TMainForm::OfferRecovery() {
    TRecoveryStore& store = fRecovery->Store();
    const QList<TRecoveredCopy> copies = store.FindOrphans();
    if (copies.isEmpty()) {
        return;
    }
    switch (TRecoveryDialog::Execute(copies, this)) {
    case rcRestore:
        RestoreCopies(copies);
        break;
    case rcDiscard:
        store.DiscardOrphans();
        break;
    case rcLater:
        break;
    }
    // What could not be restored stays for the next start.
    store.ReleaseOrphans();
}

void TMainForm::EndForQuitRequest() {
    fRecovery->WriteCopies();
    QCoreApplication::exit(0);
}

void TMainForm::RestoreCopies(const QList<TRecoveredCopy>& copies) {
    // The empty window of a start without a file makes way for the restored graphs.
    if (fStartWindow && !fStartWindow->Document().Modified() &&
        fStartWindow->Document().ObjectsCount() == 0) {
        fStartWindow->parentWidget()->close();
    }
    for (const TRecoveredCopy& copy : copies) {
        try {
            const QByteArray bytes = ReadFileBytes(copy.GraphPath);
            const int number = static_cast<int>(fMdiArea->subWindowList().size()) + 1;
            const QString caption =
                copy.Info.Caption.isEmpty() ? NewGraphName(number) : copy.Info.Caption;
            TMDIChild* child = CreateDocumentWindow(caption);
            UndoOnFailure([&] { child->RestoreRecoveredGraph(bytes, copy.Info.FileName, caption); },
                          [child] { child->parentWidget()->close(); });
            fRecovery->Adopt(*child, copy);
        } catch (const std::exception& error) {
            ShowErrorMessage(error);
        }
    }
}

} // namespace zov
