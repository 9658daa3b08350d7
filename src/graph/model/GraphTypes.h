#pragma once

#include "platform/types/Set.h"

#include <cstdint>

namespace zov {

// A side of an object's bounds, as moved by a drag or confined by the constraints.
enum TObjectSide : uint8_t { osLeft, osTop, osRight, osBottom };
using TObjectSides = TSet<TObjectSide, uint8_t>;

inline constexpr TObjectSides AllObjectSides{osLeft, osTop, osRight, osBottom};

enum TGraphObjectState : uint8_t {
    osCreating,
    osDestroying,
    osLoading,
    osReading,
    osWriting,
    osUpdating,
    osDragging,
    osDragDisabled,
    osConverting,
};
using TGraphObjectStates = TSet<TGraphObjectState, uint16_t>;

// What a change affects: the look, the stored data, the caption, the placement, or
// the placement of something the object depends on.
enum TGraphChangeFlag : uint8_t { gcView, gcData, gcText, gcPlacement, gcDependency };
using TGraphChangeFlags = TSet<TGraphChangeFlag, uint8_t>;

enum TGraphObjectOption : uint8_t { goLinkable, goSelectable, goShowCaption };
inline constexpr const char* kGraphObjectOptionNames[] = {"goLinkable", "goSelectable",
                                                          "goShowCaption"};
using TGraphObjectOptions = TSet<TGraphObjectOption, uint8_t>;

inline constexpr TGraphObjectOptions DefaultGraphObjectOptions{goLinkable, goSelectable,
                                                               goShowCaption};

// What a point hits on an object: hc… parts combined in the low word; a link's point
// or segment carries its index in the high word (PointHitTest).
enum THitTest : uint32_t {
    hcNone = 0x0000,
    hcOnObject = 0x0001,
    hcLeft = 0x0002,
    hcTop = 0x0004,
    hcRight = 0x0008,
    hcBottom = 0x0010,
    hcTopLeft = 0x0020,
    hcTopRight = 0x0040,
    hcBottomLeft = 0x0080,
    hcBottomRight = 0x0100,
    hcBody = 0x0200,
    hcCaption = 0x0400,
    hcPoint = 0x0800,
    hcSegment = 0x1000,
    hcComputeFromPoint = 0xFFFFFFFF, // asks BeginDrag to hit-test the point itself
};

constexpr THitTest operator|(THitTest a, THitTest b) {
    return static_cast<THitTest>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr THitTest operator&(THitTest a, THitTest b) {
    return static_cast<THitTest>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr THitTest operator~(THitTest a) {
    return static_cast<THitTest>(~static_cast<uint32_t>(a));
}
constexpr THitTest& operator|=(THitTest& a, THitTest b) {
    return a = a | b;
}

// The parts of a hit test without a point's index.
constexpr THitTest HitParts(THitTest hitTest) {
    return static_cast<THitTest>(static_cast<uint32_t>(hitTest) & 0xFFFF);
}
constexpr THitTest PointHitTest(int32_t index, THitTest code) {
    return static_cast<THitTest>((static_cast<uint32_t>(index) << 16) | code);
}
constexpr int32_t HitPointIndex(THitTest hitTest) {
    return static_cast<int32_t>(static_cast<uint32_t>(hitTest) >> 16);
}

// What an object tells the objects depending on it.
enum TDependentNotice : uint8_t { dnChanged, dnGoingAway };

} // namespace zov
