#pragma once

#include "platform/types/Input.h"
#include "platform/types/Types.h"

namespace zov {

class TGraphObject;

// A window showing a graph document. The document asks it what only a window knows
// (what is visible, the reading direction) and tells it what to repaint; the graph's
// events are the document's signals.
class TGraphView {
public:
    // ---- What the document asks -------------------------------------------------------
    // The part of the graph the window shows, in graph units.
    virtual TRect VisibleBounds() const = 0;
    // Captions are laid out for right-to-left reading.
    virtual bool UseRightToLeftReading() const = 0;

    // ---- Showing changes ---------------------------------------------------------------
    // Repaints a rectangle of graph units; while the document's update is open the view
    // collects it until UpdateEnded.
    virtual void InvalidateRect(const TRect& rect) = 0;
    virtual void Invalidate() = 0;
    // The graph's extent or the page changed.
    virtual void UpdateScrollRanges() = 0;
    // The document's outermost update ended; rangeChanged when objects were placed
    // anew inside it.
    virtual void UpdateEnded(bool rangeChanged) = 0;
    // The pointer shape an object asks for while the mouse is over it.
    virtual void SetScreenCursor(TCursor cursor) = 0;
    // Brings a graph point into view (the point a drag has reached).
    virtual void ScrollInView(const TPoint& pt) = 0;
    // Every object went and the graph starts anew.
    virtual void GraphCleared() {}
    // An object is about to leave the graph: the view lets go of it first.
    virtual void ObjectLeaving(TGraphObject*) {}
    // newObject took oldObject's place (conversion to another class).
    virtual void ObjectReplaced(TGraphObject*, TGraphObject*) {}

protected:
    ~TGraphView() = default;
};

} // namespace zov
