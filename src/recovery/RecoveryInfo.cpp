/*
 * Turns a recovery copy's description into a small JSON object and back. Writing stores the file
 * name, caption and write time in UTC with milliseconds. Reading rejects oversized input and
 * anything that is not an object with these three string keys. It also rejects a date that does
 * not parse, texts over 4096 characters or containing NUL, an empty display name, and a file name
 * that is neither empty nor absolute.
 */
#include "recovery/RecoveryInfo.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace zov {

namespace {

// Far above any real description: a window's caption and a path.
constexpr qsizetype kMaxInfoBytes = 64 * 1024;
// Counted in UTF-16 code units, as QString::size counts.
constexpr qsizetype kMaxTextLength = 4096;

const QString kFileKey = QStringLiteral("file");
const QString kCaptionKey = QStringLiteral("caption");
const QString kWrittenKey = QStringLiteral("written");

bool IsShowableText(const QString& text) {
    return text.size() <= kMaxTextLength && !text.contains(QChar(u'\0'));
}

} // namespace

QByteArray RecoveryInfoBytes(const TRecoveryInfo& info) {
    const QJsonObject object{
        {kFileKey, info.FileName},
        {kCaptionKey, info.Caption},
        {kWrittenKey, info.Written.toUTC().toString(Qt::ISODateWithMs)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<TRecoveryInfo> ParseRecoveryInfo(const QByteArray& bytes) {
    // Oversized input is refused before any parsing work.
    if (bytes.size() > kMaxInfoBytes) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue file = object.value(kFileKey);
    const QJsonValue caption = object.value(kCaptionKey);
    const QJsonValue written = object.value(kWrittenKey);
    // A missing key yields an undefined value, which fails this test just like a value of the
    // wrong type.
    if (!file.isString() || !caption.isString() || !written.isString()) {
        return std::nullopt;
    }
    TRecoveryInfo info{file.toString(), caption.toString(),
                       QDateTime::fromString(written.toString(), Qt::ISODateWithMs)};
    // An empty display name means both the file name and the caption are empty.
    if (!IsShowableText(info.FileName) || !IsShowableText(info.Caption) ||
        info.DisplayName().isEmpty() || !info.Written.isValid()) {
        return std::nullopt;
    }
    // A restored graph is saved to this name: it must be a whole path.
    if (!info.FileName.isEmpty() && !QDir::isAbsolutePath(info.FileName)) {
        return std::nullopt;
    }
    return info;
}

} // namespace zov
