/*
 * Holds the program's settings as global state: PRG with the values, SettingsStore with the
 * document they come from, and the recent-file lists. StartSettings opens the store and fills PRG;
 * FinishSettings saves the store, frees it and resets PRG, so calls between them see a live store.
 * WriteSetting sends each value both to the store and to a QSettings mirror. LoadRecentFiles and
 * SaveRecentFiles copy the recent-file group of the document into RecentFiles and back.
 */
#include "settings/ZOVUtil.h"

#include "settings/FileAssociation.h"

#include <QSettings>
#include <algorithm>
#include <cmath>

namespace zov {

TPRG PRG;
std::unique_ptr<TSetup> SettingsStore;
QStringList RecentFiles;
QStringList RecentFilesAtStart;

namespace {

const QString kTrue = QStringLiteral("1");
const QString kFalse = QStringLiteral("0");
const QString kDefaultLanguage = QStringLiteral("DE");
const QString kUnknownUser = QStringLiteral("??");
const QChar kQuote = QLatin1Char('"');

// The index counts from zero and the name from one, padded to two digits: index 0 gives "FILE_01",
// index 5 gives "FILE_06".
QString RecentFileElement(qsizetype index) {
    return QStringLiteral("FILE_%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

bool FlagFromText(const QString& text) {
    // Any text other than exactly "1" is false, including "true", " 1" and the empty text.
    return text == kTrue;
}

QString FlagText(bool flag) {
    return flag ? kTrue : kFalse;
}

double RecoveryMinutesFromText(const QString& text) {
    constexpr double kMaxMinutes = 24 * 60;
    bool ok = false;
    const double minutes = text.trimmed().toDouble(&ok);
    // NaN has to be caught here because std::clamp would let it through unchanged.
    if (!ok || std::isnan(minutes)) {
        return kDefaultRecoveryMinutes;
    }
    // For example "90" gives 90, "-3" gives 0 and "2000" gives 1440.
    return std::clamp(minutes, 0.0, kMaxMinutes);
}

QString ReadSetting(const QString& sName, const QString& sDefault) {
    QString value = SettingsStore ? SettingsStore->ReadReg(sName, sDefault) : sDefault;
    // Quotation marks are removed anywhere in the value, not only at its ends: a"b gives ab.
    return value.remove(kQuote);
}

void WriteSetting(const QString& sName, const QString& sValue) {
    if (SettingsStore) {
        SettingsStore->WriteReg(sName, sValue);
    }
    // The mirror is written even when there is no store.
    QSettings mirror(QSettings::NativeFormat, QSettings::UserScope, kMirrorOrganization,
                     kMirrorApplication);
    if (mirror.isWritable()) {
        // Values go into the mirror in quotation marks, which ReadSetting would strip from a value
        // that holds them.
        mirror.setValue(sName, kQuote + sValue + kQuote);
        mirror.sync();
    }
}

void LoadProgramSettings() {
    PRG.LANGUAGE = ReadSetting(QStringLiteral("LANGUAGE"), kDefaultLanguage);
    PRG.USER_KENN = ReadSetting(QStringLiteral("USER_KENN"), kUnknownUser);
    PRG.USER_NAME = ReadSetting(QStringLiteral("USER_NAME"), kUnknownUser);
    PRG.bTAG = FlagFromText(ReadSetting(QStringLiteral("SHOW_TAG"), kTrue));
    PRG.bShade = FlagFromText(ReadSetting(QStringLiteral("SHOW_SHADE"), kTrue));
    PRG.bPrintInfo = FlagFromText(ReadSetting(QStringLiteral("PRINT_INFO"), kFalse));
    // Each read of a value that is missing adds it to the store with its default, when the setup
    // group exists.
    PRG.bCitrix = FlagFromText(ReadSetting(QStringLiteral("CITRIX"), kTrue));
    // This has to be read before InstallFileAssociation below, which returns at once when the flag
    // is already true.
    PRG.bEndungReg = FlagFromText(ReadSetting(QStringLiteral("REG_ZOV"), kFalse));
    PRG.RecoveryMinutes = RecoveryMinutesFromText(
        ReadSetting(QStringLiteral("RECOVERY_MINUTES"), QString::number(kDefaultRecoveryMinutes)));
    // At start-up nobody is there to be told; the install command reports failures.
    try {
        // A successful association writes "CITRIX" and "REG_ZOV" through WriteSetting and sets
        // PRG.bEndungReg.
        InstallFileAssociation();
    } catch (const EAssociationError&) {
    }
}

void SaveProgramSettings() {
    if (PRG.LANGUAGE.isEmpty()) {
        PRG.LANGUAGE = kDefaultLanguage;
    }
    WriteSetting(QStringLiteral("LANGUAGE"), PRG.LANGUAGE);
    WriteSetting(QStringLiteral("USER_KENN"), PRG.USER_KENN);
    WriteSetting(QStringLiteral("USER_NAME"), PRG.USER_NAME);
    WriteSetting(QStringLiteral("SHOW_TAG"), FlagText(PRG.bTAG));
    WriteSetting(QStringLiteral("CITRIX"), FlagText(PRG.bCitrix));
    WriteSetting(QStringLiteral("SHOW_SHADE"), FlagText(PRG.bShade));
    WriteSetting(QStringLiteral("PRINT_INFO"), FlagText(PRG.bPrintInfo));
}

void OpenSettings(const TCatalogueFolders& folders) {
    SettingsStore = std::make_unique<TSetup>(folders);
}

void StartSettings(const TCatalogueFolders& folders) {
    OpenSettings(folders);
    LoadProgramSettings();
}

bool FinishSettings() {
    // No store counts as saved; the store is freed and PRG reset even when the save fails.
    const bool saved = !SettingsStore || SettingsStore->Save();
    SettingsStore.reset();
    PRG = TPRG();
    return saved;
}

void LoadRecentFiles() {
    // Both lists are emptied first, so without a store they stay empty.
    RecentFiles.clear();
    RecentFilesAtStart.clear();
    if (!SettingsStore) {
        return;
    }
    TXmlElement& root = SettingsStore->Root();
    TXmlElement* group = root.Child(kRecentFilesGroup);
    if (group == nullptr) {
        group = &root.AppendChild(kRecentFilesGroup, kGroupText);
    }
    // Both lists always get kRecentFileCount entries, an empty text for each file not stored.
    for (qsizetype i = 0; i < kRecentFileCount; ++i) {
        const QString name = SettingsStore->getStr(*group, RecentFileElement(i), QString());
        RecentFiles.append(name);
        RecentFilesAtStart.append(name);
    }
}

void SaveRecentFiles() {
    TXmlElement* group = SettingsStore ? SettingsStore->Root().Child(kRecentFilesGroup) : nullptr;
    if (group != nullptr) {
        for (qsizetype i = 0; i < kRecentFileCount; ++i) {
            // QStringList::value gives an empty text past the list's end, so slots beyond a
            // shorter list are cleared.
            SettingsStore->SetStr(*group, RecentFileElement(i), RecentFiles.value(i));
        }
    }
    RecentFiles.clear();
    RecentFilesAtStart.clear();
}

void AddRecentFile(const QString& fileName) {
    // Only the first kRecentFileCount entries are searched, as RecentFileIndex does.
    if (RecentFileIndex(fileName) >= 0) {
        return;
    }
    RecentFiles.prepend(fileName);
    // With six entries, a new file goes to index 0 and the sixth one is dropped.
    if (RecentFiles.size() > kRecentFileCount) {
        RecentFiles.resize(kRecentFileCount);
    }
}

qsizetype RecentFileIndex(const QString& fileName) {
    // With a repeated name the later index wins: for a, b, a it is 2.
    return RecentFiles.first(std::min(RecentFiles.size(), kRecentFileCount)).lastIndexOf(fileName);
}

} // namespace zov
