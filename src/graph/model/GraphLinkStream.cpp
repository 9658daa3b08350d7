// A link's properties and how they are streamed.
#include "GraphLink.h"
#include "platform/stream/Filer.h"
#include "platform/types/Arithmetic.h"
#include "platform/types/Exceptions.h"

#include <utility>

namespace zov {

// ---- Properties ---------------------------------------------------------------------------

void TGraphLink::SetBeginStyle(TLinkBeginEndStyle value) {
    // Every setter here notifies only when the value actually changes.
    if (value != fBeginStyle) {
        fBeginStyle = value;
        Changed({gcView, gcData, gcText});
    }
}

void TGraphLink::SetEndStyle(TLinkBeginEndStyle value) {
    if (value != fEndStyle) {
        fEndStyle = value;
        Changed({gcView, gcData, gcText});
    }
}

void TGraphLink::SetBeginSize(uint8_t value) {
    if (value != fBeginSize) {
        fBeginSize = value;
        Changed({gcView, gcData, gcText});
    }
}

void TGraphLink::SetEndSize(uint8_t value) {
    if (value != fEndSize) {
        fEndSize = value;
        Changed({gcView, gcData, gcText});
    }
}

void TGraphLink::SetLinkOptions(TGraphLinkOptions value) {
    if (value != fLinkOptions) {
        fLinkOptions = value;
        Changed({gcView, gcData});
    }
}

void TGraphLink::SetTextPosition(int32_t value) {
    if (value != fTextPosition) {
        fTextPosition = value;
        Changed({gcView, gcData, gcText});
    }
}

void TGraphLink::SetTextSpacing(int32_t value) {
    // The value is clamped before comparing, so two inputs that clamp to the same value raise one
    // notice.
    value = ClampCoordinate(value);
    if (value != fTextSpacing) {
        fTextSpacing = value;
        Changed({gcView, gcData, gcText});
    }
}

const TPropertyList& TGraphLink::Properties() const {
    using C = TGraphLink;
    // Built once on the first call. Each entry names its getter, setter and default, and the list
    // extends the base class list.
    static const TPropertyList list =
        TPropertyListBuilder<C>(TGraphObject::ClassProperties())
            .Enumeration<TLinkBeginEndStyle>("BeginStyle", &C::BeginStyle, &C::SetBeginStyle,
                                             kLinkBeginEndStyleNames, lsNone)
            .Integer("BeginSize", &C::BeginSize, &C::SetBeginSize, 6)
            .Enumeration<TLinkBeginEndStyle>("EndStyle", &C::EndStyle, &C::SetEndStyle,
                                             kLinkBeginEndStyleNames, lsArrow)
            .Integer("EndSize", &C::EndSize, &C::SetEndSize, 6)
            .Set<TGraphLinkOptions>("LinkOptions", &C::LinkOptions, &C::SetLinkOptions,
                                    kGraphLinkOptionNames, TGraphLinkOptions{})
            .Integer("TextPosition", &C::TextPosition, &C::SetTextPosition, -1)
            .Integer("TextSpacing", &C::TextSpacing, &C::SetTextSpacing, 0)
            .Build();
    return list;
}

void TGraphLink::DefineProperties(TFiler& filer) {
    TGraphObject::DefineProperties(filer);
    // readID returns a reader that fills the given field. Only IDs are read here;
    // ResolveReferences turns them into objects later.
    auto readID = [](uint32_t& id) {
        return [&id](TReader& r) {
            id = static_cast<uint32_t>(r.ReadInt64());
        };
    };
    // Source and Target are written as IDs, and only while that end is hooked.
    filer.DefineProperty(
        QStringLiteral("Source"), readID(fSourceID),
        [this](TWriter& w) { w.WriteInteger(int64_t{fSourceID}); }, fSource != nullptr);
    filer.DefineProperty(
        QStringLiteral("Target"), readID(fTargetID),
        [this](TWriter& w) { w.WriteInteger(int64_t{fTargetID}); }, fTarget != nullptr);
    filer.DefineBinaryProperty(
        QStringLiteral("BreakPoints"), [this](TStream& s) { ReadBreakPoints(s); },
        [this](TStream& s) { WriteBreakPoints(s); }, !fPoints.empty());
    // Older files.
    filer.DefineProperty(QStringLiteral("FromNode"), readID(fSourceID), nullptr, false);
    filer.DefineProperty(QStringLiteral("ToNode"), readID(fTargetID), nullptr, false);
    // An old Kind value maps onto arrow styles: lkundirected drops the end arrow and lkbidirected
    // adds a begin arrow. Any other value keeps the current styles.
    filer.DefineProperty(
        QStringLiteral("Kind"),
        [this](TReader& r) {
            const QString kind = r.ReadIdent().toLower();
            if (kind == QLatin1String("lkundirected")) {
                SetEndStyle(lsNone);
            } else if (kind == QLatin1String("lkbidirected")) {
                SetBeginStyle(lsArrow);
            }
        },
        nullptr, false);
    // An old ArrowSize is read with 2 added, so a stored 4 becomes an end size of 6.
    filer.DefineProperty(
        QStringLiteral("ArrowSize"),
        [this](TReader& r) { SetEndSize(static_cast<uint8_t>(r.ReadInteger() + 2)); }, nullptr,
        false);
}

void TGraphLink::ReadBreakPoints(TStream& stream) {
    const auto count = stream.ReadLE<int32_t>();
    // Each point takes two int32 values, 8 bytes. A negative count, or one the stream cannot hold,
    // throws before any memory is allocated.
    if (count < 0 || int64_t{count} * 8 > stream.Remaining()) {
        throw EReadError(QString::fromUtf8(SReadError));
    }
    TPoints points(static_cast<size_t>(count));
    for (TPoint& p : points) {
        const auto x = stream.ReadLE<int32_t>();
        // Coordinates are clamped as they are read. fPoints is replaced only after every point is
        // read, so a failed read keeps the old points.
        p = {ClampCoordinate(x), ClampCoordinate(stream.ReadLE<int32_t>())};
    }
    fPoints = std::move(points);
}

void TGraphLink::WriteBreakPoints(TStream& stream) const {
    // Written as a little-endian count followed by X and Y for each point, the layout that
    // ReadBreakPoints expects.
    stream.WriteLE(PointCount());
    for (const TPoint& p : fPoints) {
        stream.WriteLE(p.X);
        stream.WriteLE(p.Y);
    }
}

void TGraphLink::Assign(const TGraphObject& source) {
    const auto* link = dynamic_cast<const TGraphLink*>(&source);
    // Assigning from another class, or to itself, copies only the base properties.
    if (link == nullptr || link == this) {
        TGraphObject::Assign(source);
        return;
    }
    Updating([&] {
        TGraphObject::Assign(source);
        SetPolyline(link->Polyline());
        SetBeginStyle(link->BeginStyle());
        SetBeginSize(link->BeginSize());
        SetEndStyle(link->EndStyle());
        SetEndSize(link->EndSize());
        SetLinkOptions(link->LinkOptions());
        SetTextPosition(link->TextPosition());
        SetTextSpacing(link->TextSpacing());
        // Ends are hooked after the polyline is copied. With both ends, Link checks the pair once;
        // otherwise the single end is hooked.
        if (link->Source() != nullptr && link->Target() != nullptr) {
            Link(link->Source(), link->Target());
        } else if (link->Source() != nullptr) {
            Hook(0, link->Source());
        } else if (link->Target() != nullptr) {
            Hook(PointCount() - 1, link->Target());
        }
    });
}

} // namespace zov
