/*
 * Runs the editor: points catalogue and settings at the program and user folders, runs Qt's loop
 * only when FormShow returns srRun, then finishes settings and flushes the catalogue.
 */
#include "app/EditorMain.h"

#include "app/MainForm.h"
#include "localization/DlgTexte.h"
#include "platform/system/QuitRequests.h"
#include "settings/ZOVUtil.h"

#include <QApplication>

namespace zov {

int RunEditor(const QStringList& arguments) {
    const TCatalogueFolders folders{ProgramDir(), UserConfigDir()};
    DlgTexte.SetFolders(folders);
    OpenSettings(folders);
    int exitCode = 0;
    {
        TMainForm frame;
        frame.show();
        const TQuitRequests quitRequests([&frame] { frame.EndForQuitRequest(); });
        if (frame.FormShow(arguments) == srRun) {
            exitCode = QApplication::exec();
        }
    }
    FinishSettings();
    DlgTexte.Flush();
    return exitCode;
}

} // namespace zov
