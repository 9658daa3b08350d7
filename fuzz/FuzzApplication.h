#pragma once

// What every fuzz target shares: Qt's application object on the offscreen platform
// and the leak reports to ignore. Include it in the target's one source file.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// Fontconfig keeps font patterns for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

// Creates the application object App (fonts need a QGuiApplication, widgets a
// QApplication) once, for the whole run.
template <class App> int InitializeApplication(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static App app(*argc, *argv);
    return 0;
}

// Stops the run with a crash report when a property that must hold does not.
inline void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// A scratch folder for the whole run, in memory where the system has such a place.
inline QTemporaryDir& ScratchFolder() {
    static QTemporaryDir folder(QFile::exists(QStringLiteral("/dev/shm"))
                                    ? QStringLiteral("/dev/shm/zov-fuzz-XXXXXX")
                                    : QString());
    return folder;
}
