#pragma once

#include "platform/types/Exceptions.h"

#include <QString>

namespace zov {

// The graph files' extension, without the dot.
inline const QString GraphFileExt = QStringLiteral("ZOV");
// How the desktop names graph files.
inline const QString kGraphFileDescription = QStringLiteral("ZOV Grafik");
// On Linux: the graph files' MIME type, and the names of the files that tell the
// desktop about it and about the program.
inline const QString kGraphMimeType = QStringLiteral("application/x-zov-graph");
inline const QString kMimePackageName = QStringLiteral("zov-graph.xml");
inline const QString kDesktopEntryName = QStringLiteral("zov.desktop");
inline const QString kIconName = QStringLiteral("zov");

// A step of the file association that failed; the message names what and why.
class EAssociationError : public Exception {
    using Exception::Exception;
};

// When the association runs.
enum TAssociationRequest : uint8_t {
    arWhenNotDone, // at start-up: only while the settings do not mark it done
    arAlways,      // asked for ("INST", Install ZOV): whatever the settings say
};

// Makes graph files open with the program and puts the program and its icon into the
// user's start menu, then stores "CITRIX" and "REG_ZOV" as "1" (done). A default
// program the user chose for graph files stays their default. Everything goes to the
// current user's part of the system, so no administrator rights are needed; a file
// that already holds what it should is not written again. Throws EAssociationError
// when a step fails; the steps before it stay done.
void InstallFileAssociation(const QString& programPath,
                            TAssociationRequest request = arWhenNotDone);
// The same for the running program.
void InstallFileAssociation(TAssociationRequest request = arWhenNotDone);

} // namespace zov
