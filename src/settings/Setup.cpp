/*
 * Keeps the settings as an XML element tree loaded from the settings file, or built with default
 * groups when there is none or it cannot be used. getStr and SetStr read and write the text of one
 * child of a group; ReadReg and WriteReg do the same inside the setup group. Reading a missing
 * value adds it with its default, so a later Save writes every value that was ever asked for. Load
 * and Save report problems on standard error and never throw.
 */
#include "settings/Setup.h"

#include "platform/stream/FileIO.h"
#include "platform/types/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace zov {

namespace {

constexpr int kDefaultRecentFiles = 5;

// Turns a write failure into one more message in errors, so the caller can build a single report.
bool TryWrite(const QString& path, const QByteArray& bytes, QStringList& errors) {
    try {
        WriteFileBytes(path, bytes);
        return true;
    } catch (const Exception& e) {
        errors.append(e.Message());
        return false;
    }
}

} // namespace

TSetup::TSetup(const TCatalogueFolders& folders)
    : fFolders(folders), sXMLName(folders.ReadPath(kSettingsFileName)) {
    // A missing file is normal on a first start and is not reported; Load's warning is only for a
    // file that exists.
    if (QFileInfo::exists(sXMLName)) {
        Load();
    } else {
        Default();
    }
}

void TSetup::Load() {
    QByteArray bytes;
    QString problem;
    try {
        // A read failure leaves problem non-empty, which skips parsing and leads straight to the
        // warning and the defaults.
        bytes = ReadFileBytes(sXMLName);
    } catch (const Exception& e) {
        problem = e.Message();
    }
    if (problem.isEmpty()) {
        if (auto root = ParseSettingsXml(bytes)) {
            xXML = std::move(*root);
            return;
        }
        // The unreadable bytes are copied before Default replaces the tree, so the next Save
        // cannot overwrite the only copy of the user's settings.
        const QString copy = sXMLName + kBrokenSuffix;
        QStringList errors;
        problem = TryWrite(copy, bytes, errors)
                      ? QStringLiteral("not readable as XML, kept as %1")
                            .arg(QDir::toNativeSeparators(copy))
                      : QStringLiteral("not readable as XML, no copy kept: %1")
                            .arg(errors.join(QStringLiteral("; ")));
    }
    std::fprintf(stderr, "ZOV: settings file %s: %s; default settings used\n",
                 qUtf8Printable(QDir::toNativeSeparators(sXMLName)), qUtf8Printable(problem));
    Default();
}

void TSetup::Default() {
    // Five empty entries, FILE_01 to FILE_05, are made; reading a recent-file entry beyond them
    // adds it on demand.
    xXML = std::make_unique<TXmlElement>(kSettingsRoot, QString());
    TXmlElement& recent = xXML->AppendChild(kRecentFilesGroup, kGroupText);
    for (int i = 1; i <= kDefaultRecentFiles; ++i) {
        recent.AppendChild(QStringLiteral("FILE_%1").arg(i, 2, 10, QLatin1Char('0')), QString());
    }
    xXML->AppendChild(kSetupGroup, kGroupText);
}

QString TSetup::getStr(TXmlElement& xToRoot, const QString& sVAR, const QString& sDefault) {
    // Only the first child with that name is used; its text is returned even when it is empty.
    if (const TXmlElement* child = xToRoot.Child(sVAR)) {
        return child->Text;
    }
    // The default is stored in the tree, so a later Save writes it out.
    xToRoot.AppendChild(sVAR, sDefault);
    return sDefault;
}

void TSetup::SetStr(TXmlElement& xToRoot, const QString& sVAR, const QString& sSet) {
    if (TXmlElement* child = xToRoot.Child(sVAR)) {
        child->Text = sSet;
        // A value is text alone: elements a damaged file nested in it would make the
        // file leave the text out.
        child->Children.clear();
    } else {
        xToRoot.AppendChild(sVAR, sSet);
    }
}

QString TSetup::ReadReg(const QString& sKey, const QString& sDefault) {
    TXmlElement* group = xXML->Child(kSetupGroup);
    // Without a setup group nothing is added, unlike a missing value inside the group.
    return group != nullptr ? getStr(*group, sKey, sDefault) : sDefault;
}

void TSetup::WriteReg(const QString& sKey, const QString& sVal) {
    TXmlElement* group = xXML->Child(kSetupGroup);
    // The group is created here when missing, so a write always lands in the tree.
    SetStr(group != nullptr ? *group : xXML->AppendChild(kSetupGroup, kGroupText), sKey, sVal);
}

bool TSetup::Save() const {
    // Nothing is written when the tree cannot be turned into XML; errors collects every reason for
    // one message.
    const std::optional<QByteArray> bytes = SettingsXmlBytes(*xXML);
    QStringList errors;
    if (!bytes) {
        errors.append(QStringLiteral("a text cannot be written as XML"));
    } else {
        if (fFolders.Write(kSettingsFileName, *bytes, errors)) {
            return true;
        }
    }
    std::fprintf(stderr, "ZOV: settings file %s not written: %s\n",
                 qUtf8Printable(QDir::toNativeSeparators(sXMLName)),
                 qUtf8Printable(errors.join(QStringLiteral("; "))));
    return false;
}

} // namespace zov
