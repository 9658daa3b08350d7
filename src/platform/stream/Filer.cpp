/*
 * Serializes TPersistent objects to a tagged binary stream and reads them back. TWriter writes a
 * signature, the root's class and object names, then each property as a name followed by a type
 * byte and its value; TReader walks the same layout. Sub-objects are flattened into dotted names
 * such as Pen.Width instead of being nested. Extra data comes through DefineProperties, which both
 * sides call with themselves as the TFiler. Defaults and empty strings are not written, so reading
 * leaves such properties as the object already had them, and malformed input ends in EReadError.
 */
#include "platform/stream/Filer.h"

#include "platform/stream/Windows1252.h"
#include "platform/types/Exceptions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace zov {
namespace {

constexpr char kSignature[4] = {'T', 'P', 'F', '0'};
// Bounds SkipValue's recursion through nested lists and collections.
constexpr int kMaxNesting = 64;
// A first byte with all four high bits set is a prefix of flags, not the length of the class name.
constexpr uint8_t kPrefixMask = 0xF0;
// Set when an integer position follows the prefix.
constexpr uint8_t kFlagChildPos = 0x02;

[[noreturn]] void ReadFailure() {
    throw EReadError(QString::fromUtf8(SReadError));
}
[[noreturn]] void InvalidValue() {
    throw EReadError(QString::fromUtf8(SInvalidPropertyValue));
}
[[noreturn]] void InvalidFormat() {
    throw EReadError(QString::fromUtf8(SInvalidStreamFormat));
}

// The case-insensitive index of name in the list, or -1.
int FindName(std::span<const char* const> names, const QString& name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Finds the reader of one defined property by name.
class TDefinedPropertyLookup : public TFiler {
public:
    explicit TDefinedPropertyLookup(QString name) : fName(std::move(name)) {}

    void DefineProperty(const QString& name, const TReaderProc& read, const TWriterProc&,
                        bool) override {
        // The first match wins, and only a definition that has a reader counts, so a name without
        // one is reported as unknown.
        if (!fFound && name.compare(fName, Qt::CaseInsensitive) == 0 && read) {
            fFound = true;
            fRead = read;
        }
    }
    void DefineBinaryProperty(const QString& name, const TStreamProc& read, const TStreamProc&,
                              bool) override {
        if (!fFound && name.compare(fName, Qt::CaseInsensitive) == 0 && read) {
            fFound = true;
            fReadBinary = read;
        }
    }

    bool Found() const { return fFound; }
    // Plain properties read from the reader itself; binary ones get the bytes of one binary value
    // as their own stream.
    void Read(TReader& reader) const {
        if (fRead) {
            fRead(reader);
            return;
        }
        TMemoryStream block(reader.ReadBinary());
        fReadBinary(block);
    }

private:
    QString fName;
    bool fFound = false;
    TReaderProc fRead;
    TStreamProc fReadBinary;
};

} // namespace

// ---- Writer --------------------------------------------------------------------------

void TWriter::WriteRootComponent(const QString& className, const TPersistent& root) {
    // Signature, class name, an empty object name, the properties, then two list ends: one closes
    // the properties and one the empty child list, as ReadRootComponent expects.
    WriteSignature();
    WriteShortString(className);
    WriteShortString(QString());
    WriteProperties(root, QString());
    WriteListEnd();
    WriteListEnd();
}

void TWriter::WriteProperties(const TPersistent& object, const QString& prefix) {
    for (const TPropertyInfo& property : object.Properties()) {
        WriteProperty(object, property, prefix);
    }
    // Defined properties get the dotted prefix of the object being written; the old prefix is
    // restored because sub-objects reach here recursively.
    const QString saved = fPrefix;
    fPrefix = prefix;
    // Defining properties does not change the object; the filer interface is shared
    // with reading, which does.
    const_cast<TPersistent&>(object).DefineProperties(*this);
    fPrefix = saved;
}

void TWriter::WriteProperty(const TPersistent& object, const TPropertyInfo& property,
                            const QString& prefix) {
    // Stored, when given, can veto writing.
    if (property.Stored && !property.Stored(object)) {
        return;
    }
    switch (property.Type) {
    case TPropertyType::Integer: {
        const int64_t value = property.GetOrdinal(object);
        // Values equal to the default are left out, so reading keeps whatever the object holds.
        if (property.Default == value) {
            return;
        }
        WritePropName(prefix, property.Name);
        // IntToIdent may give a name for the value, written as an identifier instead of a number.
        const auto ident =
            property.IntToIdent ? property.IntToIdent(static_cast<int32_t>(value)) : std::nullopt;
        if (ident) {
            WriteIdent(*ident);
        } else {
            WriteInteger(value);
        }
        return;
    }
    case TPropertyType::Enumeration:
    case TPropertyType::Boolean: {
        const int64_t value = property.GetOrdinal(object);
        if (property.Default == value) {
            return;
        }
        WritePropName(prefix, property.Name);
        if (property.Type == TPropertyType::Boolean) {
            WriteBoolean(value != 0);
        } else if (value >= 0 && value < static_cast<int64_t>(property.ElementNames.size())) {
            WriteIdent(QString::fromLatin1(property.ElementNames[static_cast<size_t>(value)]));
        } else {
            WriteInteger(value);
        }
        return;
    }
    case TPropertyType::Set: {
        const int64_t bits = property.GetOrdinal(object);
        if (property.Default == bits) {
            return;
        }
        QStringList names;
        // Bit i stands for element i; bits past the name list or past 63 are not written.
        for (size_t i = 0; i < property.ElementNames.size() && i < 64; ++i) {
            if ((bits >> i) & 1) {
                names.append(QString::fromLatin1(property.ElementNames[i]));
            }
        }
        WritePropName(prefix, property.Name);
        WriteSet(names);
        return;
    }
    case TPropertyType::String: {
        const QString text = property.GetString(object);
        // Empty strings are not written, like values at their default.
        if (!text.isEmpty()) {
            WritePropName(prefix, property.Name);
            WriteString(text);
        }
        return;
    }
    case TPropertyType::Object: {
        TPersistent* sub = property.GetObject(const_cast<TPersistent&>(object));
        // A missing sub-object is written as nil under its own name; a present one adds no entry
        // of its own, only its properties under the dotted prefix.
        if (sub == nullptr) {
            WritePropName(prefix, property.Name);
            WriteValueType(vaNil);
        } else {
            WriteProperties(*sub, prefix + property.Name + QLatin1Char('.'));
        }
        return;
    }
    }
}

void TWriter::WriteSignature() {
    WriteRaw(kSignature, sizeof kSignature);
}

void TWriter::WriteValueType(TValueType type) {
    const auto byte = static_cast<uint8_t>(type);
    WriteRaw(&byte, 1);
}

namespace {

// Copies ASCII characters into a short string's bytes from position at; false at the
// first character that is not ASCII.
bool CopyAscii(const QString& text, std::array<uint8_t, 256>& bytes, size_t at) {
    // Reads the UTF-16 units directly; the first unit from 0x80 up, surrogates included, stops the
    // copy.
    const auto* chars = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (chars[i] >= 0x80) {
            return false;
        }
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(chars[i]);
    }
    return true;
}

} // namespace

void TWriter::WritePropName(const QString& prefix, const QString& name) {
    // Names are ASCII: their bytes go out without building or converting a string.
    const qsizetype size = prefix.size() + name.size();
    std::array<uint8_t, 256> bytes;
    // size <= 255 keeps every index inside the 256-byte buffer, one length byte plus at most 255
    // characters; longer or non-ASCII names take WriteShortString's UTF-8 path.
    if (size <= 255 && CopyAscii(prefix, bytes, 1) &&
        CopyAscii(name, bytes, static_cast<size_t>(prefix.size()) + 1)) {
        bytes[0] = static_cast<uint8_t>(size);
        WriteRaw(bytes.data(), size + 1);
        return;
    }
    WriteShortString(prefix + name);
}

void TWriter::WriteShortString(const QString& text) {
    std::array<uint8_t, 256> bytes;
    // ASCII text up to 255 characters is copied byte for byte; anything else goes as UTF-8, cut to
    // 255 bytes.
    if (text.size() <= 255 && CopyAscii(text, bytes, 1)) {
        bytes[0] = static_cast<uint8_t>(text.size());
        WriteRaw(bytes.data(), text.size() + 1);
        return;
    }
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > 255) {
        // Cut before a whole character, never inside one.
        qsizetype end = 255;
        // Steps back over continuation bytes (10xxxxxx) so the cut falls on a character's start:
        // if byte 255 is the second byte of a character starting at 254, end becomes 254 and the
        // whole character is dropped.
        while (end > 0 && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80) {
            --end;
        }
        utf8.truncate(end);
    }
    const auto length = static_cast<uint8_t>(utf8.size());
    WriteRaw(&length, 1);
    WriteRaw(utf8.constData(), utf8.size());
}

void TWriter::WriteInteger(int64_t value) {
    // The smallest of 8, 16, 32 or 64 bits that holds the value: 100 takes vaInt8, 300 vaInt16,
    // 70000 vaInt32.
    if (value >= std::numeric_limits<int8_t>::min() &&
        value <= std::numeric_limits<int8_t>::max()) {
        WriteValueType(vaInt8);
        fStream.WriteLE(static_cast<int8_t>(value));
    } else if (value >= std::numeric_limits<int16_t>::min() &&
               value <= std::numeric_limits<int16_t>::max()) {
        WriteValueType(vaInt16);
        fStream.WriteLE(static_cast<int16_t>(value));
    } else if (value >= std::numeric_limits<int32_t>::min() &&
               value <= std::numeric_limits<int32_t>::max()) {
        WriteValueType(vaInt32);
        fStream.WriteLE(static_cast<int32_t>(value));
    } else {
        WriteValueType(vaInt64);
        fStream.WriteLE(value);
    }
}

void TWriter::WriteIdent(const QString& ident) {
    // The four reserved identifiers have type bytes of their own, case ignored; ReadIdent gives
    // them back in fixed spelling, so TRUE returns as True.
    if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        WriteValueType(vaFalse);
    } else if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        WriteValueType(vaTrue);
    } else if (ident.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) {
        WriteValueType(vaNull);
    } else if (ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0) {
        WriteValueType(vaNil);
    } else {
        WriteValueType(vaIdent);
        WriteShortString(ident);
    }
}

void TWriter::WriteString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // When UTF-8 needs at least two bytes per UTF-16 unit, UTF-16 is no larger: two accented
    // letters are 4 UTF-8 bytes for 2 units and go as vaWString. Empty text also takes this
    // branch, since 0 >= 0.
    if (utf8.size() >= 2 * text.size()) {
        WriteValueType(vaWString);
        fStream.WriteLE(static_cast<int32_t>(text.size()));
        for (const QChar c : text) {
            fStream.WriteLE(static_cast<uint16_t>(c.unicode()));
        }
        return;
    }
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<uint8_t>(c) < 128; });
    // Other non-ASCII text goes as UTF-8. ASCII goes as a single-byte string, with a one-byte
    // length under 256 bytes or a 32-bit one from 256 on; the reader decodes these as
    // Windows-1252, which matches ASCII.
    if (!ascii) {
        WriteValueType(vaUTF8String);
        fStream.WriteLE(static_cast<int32_t>(utf8.size()));
    } else if (utf8.size() >= 256) {
        WriteValueType(vaLString);
        fStream.WriteLE(static_cast<int32_t>(utf8.size()));
    } else {
        WriteValueType(vaString);
        const auto length = static_cast<uint8_t>(utf8.size());
        WriteRaw(&length, 1);
    }
    WriteRaw(utf8.constData(), utf8.size());
}

void TWriter::WriteSet(const QStringList& names) {
    // The names end with an empty short string, so a set cannot hold an empty name.
    WriteValueType(vaSet);
    for (const QString& name : names) {
        WriteShortString(name);
    }
    WriteShortString(QString());
}

void TWriter::WriteBinary(const QByteArray& bytes) {
    WriteValueType(vaBinary);
    fStream.WriteLE(static_cast<int32_t>(bytes.size()));
    WriteRaw(bytes.constData(), bytes.size());
}

void TWriter::WriteDouble(double value) {
    WriteValueType(vaDouble);
    fStream.WriteLE(std::bit_cast<uint64_t>(value));
}

void TWriter::WriteSingle(float value) {
    WriteValueType(vaSingle);
    fStream.WriteLE(std::bit_cast<uint32_t>(value));
}

void TWriter::WriteExtended(double value) {
    WriteValueType(vaExtended);
    // An 80-bit extended value: a 64-bit mantissa with its leading bit explicit and a 15-bit
    // exponent biased by 16383. frexp gives 0.5 <= m < 1, so ldexp(m, 64) puts the leading bit at
    // bit 63 and the exponent is e - 1: 1.0 is m = 0.5, e = 1, giving mantissa 0x8000000000000000
    // and exponent 16383.
    uint64_t mantissa = 0;
    uint16_t exponent = 0;
    const uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    // NaN sets the top two mantissa bits, infinity only the leading bit.
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (value != 0) {
        int e = 0;
        const double m = std::frexp(std::abs(value), &e); // 0.5 <= m < 1
        mantissa = static_cast<uint64_t>(std::ldexp(m, 64));
        exponent = static_cast<uint16_t>(e - 1 + 16383);
    }
    fStream.WriteLE(mantissa);
    fStream.WriteLE(static_cast<uint16_t>(exponent | sign));
}

void TWriter::WriteCurrency(int64_t scaled) {
    WriteValueType(vaCurrency);
    // The value comes already scaled; ReadFloat divides it by 10000.
    fStream.WriteLE(scaled);
}

void TWriter::WriteDate(double value) {
    WriteValueType(vaDate);
    fStream.WriteLE(std::bit_cast<uint64_t>(value));
}

void TWriter::DefineProperty(const QString& name, const TReaderProc&, const TWriterProc& write,
                             bool hasData) {
    // Writes only when the object reports data and gives a writer; the name takes the prefix of
    // the object being written.
    if (hasData && write) {
        WritePropName(fPrefix + name);
        write(*this);
    }
}

void TWriter::DefineBinaryProperty(const QString& name, const TStreamProc&,
                                   const TStreamProc& write, bool hasData) {
    if (hasData && write) {
        // The block is filled first, so its length is known for the 32-bit count before any byte
        // goes out.
        TMemoryStream block;
        write(block);
        WritePropName(fPrefix + name);
        WriteBinary(block.Bytes());
    }
}

// ---- Reader --------------------------------------------------------------------------

void TReader::ReadRootComponent(TPersistent& root) {
    // Mirrors WriteRootComponent; the names are read and dropped.
    ReadSignature();
    ReadPrefix();
    ReadShortString(); // class name
    ReadShortString(); // object name
    while (!EndOfList()) {
        ReadProperty(root);
    }
    ReadListEnd();
    if (!EndOfList()) {
        InvalidFormat(); // graph objects have no child components
    }
    ReadListEnd();
}

void TReader::ReadProperty(TPersistent& root) {
    const QString path = ReadShortString();
    // The dotted name is followed through Object properties to the sub-object holding its last
    // part: A.B.C needs A and B to be objects.
    const QStringList parts = path.split(QLatin1Char('.'));
    auto unknown = [&]() {
        // The value is skipped before throwing, so a caller that catches the error finds the
        // stream at the next property.
        SkipValue();
        throw EReadError(Exception::Format(SUnknownProperty, {path}));
    };
    TPersistent* current = &root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const TPropertyInfo* p = current->FindProperty(parts[i]);
        TPersistent* sub =
            p != nullptr && p->Type == TPropertyType::Object ? p->GetObject(*current) : nullptr;
        if (sub == nullptr) {
            unknown();
        }
        current = sub;
    }
    // Table properties come first; defined properties are asked only when none matches.
    if (const TPropertyInfo* p = current->FindProperty(parts.back())) {
        ReadPropertyValue(*current, *p);
        return;
    }
    TDefinedPropertyLookup lookup(parts.back());
    current->DefineProperties(lookup);
    if (!lookup.Found()) {
        unknown();
    }
    lookup.Read(*this);
}

void TReader::ReadPropertyValue(TPersistent& object, const TPropertyInfo& property) {
    switch (property.Type) {
    case TPropertyType::Integer: {
        // An identifier goes through IdentToInt only when the property has one; anything else must
        // be an integer.
        if (NextValue() == vaIdent && property.IdentToInt != nullptr) {
            ReadValueType();
            const auto value = property.IdentToInt(ReadShortString());
            if (!value) {
                InvalidValue();
            }
            property.SetOrdinal(object, *value);
        } else {
            property.SetOrdinal(object, ReadInteger());
        }
        return;
    }
    case TPropertyType::Enumeration: {
        // Names match without case; an unknown name is an invalid value.
        const int index = FindName(property.ElementNames, ReadIdent());
        if (index < 0) {
            InvalidValue();
        }
        property.SetOrdinal(object, index);
        return;
    }
    case TPropertyType::Boolean:
        property.SetOrdinal(object, ReadBoolean() ? 1 : 0);
        return;
    case TPropertyType::Set: {
        int64_t bits = 0;
        for (const QString& name : ReadSet()) {
            const int index = FindName(property.ElementNames, name);
            // An element beyond bit 63 cannot be held in the bits and is refused.
            if (index < 0 || index >= 64) {
                InvalidValue();
            }
            bits |= int64_t{1} << index;
        }
        property.SetOrdinal(object, bits);
        return;
    }
    case TPropertyType::String:
        property.SetString(object, ReadString());
        return;
    case TPropertyType::Object:
        // Sub-objects are read property by property; the only value of their own is
        // nil, for those that can be emptied.
        if (NextValue() == vaNil && property.SetNil) {
            ReadValueType();
            property.SetNil(object);
            return;
        }
        // Any other value for a sub-object, or nil on one without SetNil, is invalid.
        InvalidValue();
    }
}

void TReader::ReadSignature() {
    char signature[sizeof kSignature];
    // Checking what remains first makes a short stream a format error.
    if (fStream.Remaining() < static_cast<int64_t>(sizeof signature)) {
        InvalidFormat();
    }
    fStream.ReadBuffer(signature, sizeof signature);
    if (std::memcmp(signature, kSignature, sizeof signature) != 0) {
        InvalidFormat();
    }
}

void TReader::ReadPrefix() {
    // Peeked, so a byte below the prefix mask stays as the class name's length.
    const auto flags = static_cast<uint8_t>(NextValue());
    if ((flags & kPrefixMask) == kPrefixMask) {
        ReadValueType();
        if (flags & kFlagChildPos) {
            ReadInteger();
        }
    }
}

TValueType TReader::NextValue() {
    // Peeks by reading one byte and stepping back.
    const TValueType type = ReadValueType();
    fStream.SetPosition(fStream.Position() - 1);
    return type;
}

TValueType TReader::ReadValueType() {
    return static_cast<TValueType>(fStream.ReadLE<uint8_t>());
}

QString TReader::ReadShortString() {
    const uint8_t length = fStream.ReadLE<uint8_t>();
    QByteArray bytes(length, Qt::Uninitialized);
    fStream.ReadBuffer(bytes.data(), length);
    // Decoded as UTF-8, which also covers the ASCII bytes WriteShortString copies.
    return QString::fromUtf8(bytes);
}

void TReader::CheckValue(TValueType expected) {
    if (ReadValueType() != expected) {
        InvalidValue();
    }
}

int32_t TReader::ReadInteger() {
    // Only 8, 16 and 32 bits; vaInt64 is an invalid value here and is read by ReadInt64.
    switch (ReadValueType()) {
    case vaInt8:
        return fStream.ReadLE<int8_t>();
    case vaInt16:
        return fStream.ReadLE<int16_t>();
    case vaInt32:
        return fStream.ReadLE<int32_t>();
    default:
        InvalidValue();
    }
}

int64_t TReader::ReadInt64() {
    if (NextValue() == vaInt64) {
        ReadValueType();
        return fStream.ReadLE<int64_t>();
    }
    return ReadInteger();
}

bool TReader::ReadBoolean() {
    switch (ReadValueType()) {
    case vaFalse:
        return false;
    case vaTrue:
        return true;
    // True or False as an identifier are also taken, case ignored.
    case vaIdent: {
        const QString ident = ReadShortString();
        if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            return false;
        }
        InvalidValue();
    }
    default:
        InvalidValue();
    }
}

QString TReader::ReadIdent() {
    switch (ReadValueType()) {
    case vaIdent:
        return ReadShortString();
    case vaFalse:
        return QStringLiteral("False");
    case vaTrue:
        return QStringLiteral("True");
    case vaNil:
        return QStringLiteral("nil");
    case vaNull:
        return QStringLiteral("Null");
    default:
        InvalidValue();
    }
}

QString TReader::ReadSingleByteString(int64_t length) {
    // The length is checked against what remains before anything is allocated, so a corrupt count
    // fails as a read error.
    if (length < 0 || length > fStream.Remaining()) {
        ReadFailure();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    fStream.ReadBuffer(bytes.data(), length);
    // Single-byte strings are decoded as Windows-1252.
    return FromWindows1252(bytes);
}

QString TReader::ReadString() {
    switch (ReadValueType()) {
    case vaString:
        return ReadSingleByteString(fStream.ReadLE<uint8_t>());
    case vaLString:
        return ReadSingleByteString(fStream.ReadLE<int32_t>());
    case vaWString: {
        const int64_t count = fStream.ReadLE<int32_t>();
        // Two bytes per unit: a count of 10 needs 20 bytes left; the int64_t keeps the doubling
        // from overflowing.
        if (count < 0 || 2 * count > fStream.Remaining()) {
            ReadFailure();
        }
        QString text(count, Qt::Uninitialized);
        for (int64_t i = 0; i < count; ++i) {
            // Units are taken as they are, so lone surrogates written by WriteString come back
            // unchanged.
            text[i] = QChar(fStream.ReadLE<uint16_t>());
        }
        return text;
    }
    case vaUTF8String: {
        const int64_t count = fStream.ReadLE<int32_t>();
        if (count < 0 || count > fStream.Remaining()) {
            ReadFailure();
        }
        QByteArray bytes(count, Qt::Uninitialized);
        fStream.ReadBuffer(bytes.data(), count);
        return QString::fromUtf8(bytes);
    }
    default:
        InvalidValue();
    }
}

QStringList TReader::ReadSet() {
    CheckValue(vaSet);
    QStringList names;
    // Names are read up to the empty one that ends the set.
    for (QString name = ReadShortString(); !name.isEmpty(); name = ReadShortString()) {
        names.append(name);
    }
    return names;
}

QByteArray TReader::ReadBinary() {
    CheckValue(vaBinary);
    const int64_t count = fStream.ReadLE<int32_t>();
    if (count < 0 || count > fStream.Remaining()) {
        ReadFailure();
    }
    QByteArray bytes(count, Qt::Uninitialized);
    fStream.ReadBuffer(bytes.data(), count);
    return bytes;
}

double TReader::ReadFloat() {
    // Accepts any number type; peeking lets the integer fallback read its own type byte.
    switch (NextValue()) {
    case vaExtended: {
        ReadValueType();
        const auto mantissa = fStream.ReadLE<uint64_t>();
        const auto signExponent = fStream.ReadLE<uint16_t>();
        const int exponent = signExponent & 0x7FFF;
        const double sign = (signExponent & 0x8000) ? -1.0 : 1.0;
        if (exponent == 0x7FFF) {
            // With the exponent all ones, any mantissa bit below the explicit leading bit means
            // NaN (shifting out bit 63 tests the rest); otherwise it is infinity.
            return (mantissa << 1) != 0 ? std::numeric_limits<double>::quiet_NaN()
                                        : sign * std::numeric_limits<double>::infinity();
        }
        // mantissa times 2 to the power exponent - 16383 - 63: mantissa 0x8000000000000000 with
        // exponent 16383 is 2^63 * 2^-63 = 1.0.
        return sign * std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    }
    case vaDouble:
    case vaDate:
        ReadValueType();
        return std::bit_cast<double>(fStream.ReadLE<uint64_t>());
    case vaSingle:
        ReadValueType();
        return std::bit_cast<float>(fStream.ReadLE<uint32_t>());
    case vaCurrency:
        ReadValueType();
        // Currency counts ten-thousandths: 12345 reads as 1.2345.
        return static_cast<double>(fStream.ReadLE<int64_t>()) / 10000.0;
    default:
        return static_cast<double>(ReadInt64());
    }
}

bool TReader::EndOfList() {
    // Only peeks at the vaNull that ends a list; ReadListEnd consumes it.
    return NextValue() == vaNull;
}

void TReader::ReadListBegin() {
    CheckValue(vaList);
}

void TReader::ReadListEnd() {
    CheckValue(vaNull);
}

void TReader::SkipBytes(int64_t count) {
    // Range-checked like the string readers, so a bad length met while skipping fails as a read
    // error.
    if (count < 0 || count > fStream.Remaining()) {
        ReadFailure();
    }
    fStream.SetPosition(fStream.Position() + count);
}

void TReader::SkipValue() {
    SkipValue(0);
}

void TReader::SkipValue(int depth) {
    // depth counts nested lists and collections; beyond kMaxNesting the stream is taken as
    // malformed.
    if (depth > kMaxNesting) {
        InvalidFormat();
    }
    switch (ReadValueType()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaList:
        while (!EndOfList()) {
            SkipValue(depth + 1);
        }
        ReadListEnd();
        return;
    case vaInt8:
        SkipBytes(1);
        return;
    case vaInt16:
        SkipBytes(2);
        return;
    case vaInt32:
    case vaSingle:
        SkipBytes(4);
        return;
    case vaInt64:
    case vaCurrency:
    case vaDate:
    case vaDouble:
        SkipBytes(8);
        return;
    case vaExtended:
        SkipBytes(10);
        return;
    case vaString:
    case vaIdent:
        // A length byte followed by that many bytes.
        SkipBytes(fStream.ReadLE<uint8_t>());
        return;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        SkipBytes(fStream.ReadLE<int32_t>());
        return;
    case vaWString:
        // The count is widened before doubling.
        SkipBytes(2 * static_cast<int64_t>(fStream.ReadLE<int32_t>()));
        return;
    case vaSet:
        while (!ReadShortString().isEmpty()) {
        }
        return;
    // A collection is a list of items, each an optional integer order index followed by a list of
    // name and value pairs.
    case vaCollection:
        while (!EndOfList()) {
            const TValueType next = NextValue();
            if (next == vaInt8 || next == vaInt16 || next == vaInt32) {
                SkipValue(depth + 1); // the item's order index
            }
            ReadListBegin();
            while (!EndOfList()) {
                ReadShortString();
                SkipValue(depth + 1);
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    }
    // An unknown type byte leaves the rest of the stream impossible to measure.
    InvalidFormat();
}

} // namespace zov
