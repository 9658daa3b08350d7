// The document's side of the graph file: saving, loading and merging graphs, object
// lists and object states.
#include "GraphDocument.h"
#include "graph/persistence/GraphFile.h"
#include "graph/persistence/GraphStreams.h"
#include "platform/stream/FileIO.h"
#include "platform/types/UpdateBracket.h"

#include <QScopeGuard>

namespace zov {

// Saves, loads and merges graphs, and writes and reads object lists and object states. Files are
// read whole into a memory stream and handed to the stream methods. Writing puts out the
// signature, the object list and the page trailer in that order. Reading, merging and putting
// states back run inside one update with the Can… queries suspended, so range, repaint and
// modified-state work waits for the end of the outermost update.
void TGraphDocument::WriteGraph(TStream& stream) {
    WriteGraphSignature(stream);
    WriteObjectList(stream, fObjects);
    WriteGraphTrailer(stream, fInfo);
}

void TGraphDocument::SaveToStream(TStream& stream) {
    WriteGraph(stream);
    // Clears the flag directly, so OnGraphChange does not fire.
    fModified = false;
}

void TGraphDocument::LoadFromStream(TStream& stream) {
    ReadGraphSignature(stream);
    WithUpdate(*this, [&] {
        Clear();
        ReadObjectList(stream);
        ReadGraphTrailer(stream, fInfo);
        ApplyPageBounds();
        // The end of the outermost update applies Reset, which overrides anything Clear or the
        // reading marked as modified.
        fSaveModified = TPendingModified::Reset; // the loaded graph is unmodified
    });
}

bool TGraphDocument::IsCompleteGraph(const QByteArray& bytes) {
    TMemoryStream stream(bytes);
    ReadGraphSignature(stream);
    // A throwaway document receives the records, so the caller's graph is never touched; unread
    // counts the records the list announced but did not deliver.
    TGraphDocument check;
    int32_t unread = 0;
    WithUpdate(check, [&] {
        const QScopedValueRollback suspend(check.fSuspendQueryEvents,
                                           check.fSuspendQueryEvents + 1);
        ReadObjectListInto(stream, check, &unread);
    });
    // Older files end after the object list; a trailer that is there must be whole.
    TGraphFileInfo info;
    // A file that ends right after the object list counts as whole; any remaining bytes must form
    // a complete trailer.
    return unread == 0 && (stream.Remaining() == 0 || ReadGraphTrailer(stream, info));
}

TRect TGraphDocument::MergeFromStream(TStream& stream, int32_t offsetX, int32_t offsetY) {
    ReadGraphSignature(stream);
    const int32_t first = fObjects.Count();
    TRect added;
    WithUpdate(*this, [&] {
        ClearSelection();
        ReadObjectList(stream);
        if (fObjects.Count() == first) {
            // Nothing was read, so added stays empty and the selection stays cleared.
            return;
        }
        TGraphObjectList newObjects;
        for (int32_t i = first; i < fObjects.Count(); ++i) {
            newObjects.Add(fObjects.Items(i));
        }
        added = BoundsOfObjects(newObjects);
        fGraphConstraints.SetSourceRect(added);
        // When ConfineOffset refuses, the new objects stay where they were read and added keeps
        // their unmoved bounds; otherwise an offset of (10, 0) moves a rectangle (0, 0, 50, 40) to
        // (10, 0, 60, 40).
        if (fGraphConstraints.ConfineOffset(offsetX, offsetY, AllObjectSides)) {
            const QScopedValueRollback suspend(fSuspendQueryEvents, fSuspendQueryEvents + 1);
            for (int32_t i = first; i < fObjects.Count(); ++i) {
                fObjects.Items(i)->OffsetBy(offsetX, offsetY);
            }
            added = {added.Left + offsetX, added.Top + offsetY, added.Right + offsetX,
                     added.Bottom + offsetY};
        }
    });
    SetCommandMode(cmEdit);
    return fObjects.Count() > first ? added : TRect{};
}

void TGraphDocument::SaveToFile(const QString& fileName) {
    TMemoryStream stream;
    const bool modified = fModified;
    SaveToStream(stream);
    // SaveToStream has already cleared the flag, so a throwing write restores the earlier state;
    // dismiss keeps it cleared after success.
    auto unsaved = qScopeGuard([&] { fModified = modified; }); // nothing was saved
    // A graph the user may write stays savable in a folder that refuses new files.
    WriteFileBytes(fileName, stream.Bytes(), ipWhenFolderRefuses);
    unsaved.dismiss();
}

void TGraphDocument::LoadFromFile(const QString& fileName) {
    TMemoryStream stream(ReadFileBytes(fileName));
    LoadFromStream(stream);
}

TRect TGraphDocument::MergeFromFile(const QString& fileName, int32_t offsetX, int32_t offsetY) {
    TMemoryStream stream(ReadFileBytes(fileName));
    return MergeFromStream(stream, offsetX, offsetY);
}

void TGraphDocument::WriteObjectList(TStream& stream, const TGraphObjectList& list) {
    zov::WriteObjectList(stream, list);
}

int32_t TGraphDocument::ReadObjectList(TStream& stream) {
    int32_t first = 0;
    WithUpdate(*this, [&] {
        const QScopedValueRollback suspend(fSuspendQueryEvents, fSuspendQueryEvents + 1);
        // The index of the first object appended, which is the list's count before reading.
        first = ReadObjectListInto(stream, *this);
    });
    return first;
}

void TGraphDocument::SaveObjectStates(TStream& stream, const TGraphObjectList& list) {
    zov::SaveObjectStates(stream, list);
}

void TGraphDocument::LoadObjectStates(TStream& stream) {
    WithUpdate(*this, [&] {
        const QScopedValueRollback suspend(fSuspendQueryEvents, fSuspendQueryEvents + 1);
        LoadObjectStatesInto(stream, *this);
    });
}

} // namespace zov
