#pragma once

#include "GraphControlTypes.h"
#include "GraphScrollBar.h"
#include "ViewTransform.h"
#include "graph/document/GraphDocument.h"
#include "graph/document/GraphView.h"
#include "graph/history/GraphHistory.h"

#include <QAbstractScrollArea>
#include <QString>
#include <memory>
#include <span>

class QImage;
class QMenu;

namespace zov {

class TMetafile;
class TPicture;
class TGraphLink;
class TGraphNode;

// The window showing one graph document and editing it with mouse and keyboard:
// scrolling, zoom, painting, input, cursors, hints, clipboard and pop-up menus. What
// is the graph itself (objects, selection, drag, file, settings, events) is reached
// through Document().
class TRaroviRovoz : public QAbstractScrollArea, public TGraphView {
    Q_OBJECT
public:
    explicit TRaroviRovoz(QWidget* parent = nullptr);
    ~TRaroviRovoz() override;

    TGraphDocument& Document() { return fDocument; }
    const TGraphDocument& Document() const { return fDocument; }
    // The undo history: the control records its mouse and key edits in it, the window
    // around it its commands.
    TGraphHistory& History() { return fHistory; }
    const TGraphHistory& History() const { return fHistory; }

    // ---- Repainting ----
    // Repaints everything, at the end of the update when one is open.
    void Invalidate() override;
    void InvalidateRect(const TRect& rect) override;

    // ---- Selection shown ----
    // Selects the next selectable object alone and scrolls it into view; false when
    // there is none or it is the one selected already.
    bool SelectNextObject(bool backward, const TGraphObjectClass* cls = nullptr);
    // Adds the stream's objects, moved by the offset where the page allows it, and
    // scrolls them into view.
    void MergeFromStream(TStream& stream, int32_t offsetX, int32_t offsetY);
    void MergeFromFile(const QString& fileName, int32_t offsetX, int32_t offsetY);

    // ---- View ----
    int32_t Zoom() const { return fZoom; }
    // Clamped to 5..36863.
    void SetZoom(int32_t value);
    // False when the clamped zoom is the current one.
    bool ChangeZoom(int32_t newZoom, TGraphZoomOrigin origin);
    bool ChangeZoomBy(int32_t delta, TGraphZoomOrigin origin);
    // Fits the rectangle into the client area and centres it; false when the zoom
    // range limited the fit.
    bool ZoomRect(const TRect& rect);
    bool ZoomObject(const TGraphObject* object);
    bool ZoomSelection();
    bool ZoomGraph();
    // The zoom and scroll origin as they stand.
    TViewTransform Transform() const;
    TPoint ClientToGraph(int32_t x, int32_t y) const;
    TPoint GraphToClient(int32_t x, int32_t y) const;
    TPoint ScreenToGraph(int32_t x, int32_t y) const;
    TPoint GraphToScreen(int32_t x, int32_t y) const;
    TRect VisibleBounds() const override;
    bool UseRightToLeftReading() const override { return layoutDirection() == Qt::RightToLeft; }
    // The part of the window the graph is shown in, without the bars shown.
    TSize ClientSize() const;
    // The mouse position in graph units; setting it moves the mouse pointer.
    TPoint CursorPos() const;
    void SetCursorPos(const TPoint& pt);
    void ScrollInView(const TGraphObject* object);
    void ScrollInView(const TRect& rect);
    void ScrollInView(const TPoint& pt) override;
    void ScrollCenter(const TGraphObject& object);
    void ScrollCenter(const TRect& rect);
    void ScrollCenter(const TPoint& pt);
    // Moves the painted contents by a pixel offset.
    void ScrollBy(int32_t deltaX, int32_t deltaY);
    TGraphScrollBar& HorzScrollBar() { return *fHorzScrollBar; }
    TGraphScrollBar& VertScrollBar() { return *fVertScrollBar; }
    const TGraphScrollBar& HorzScrollBar() const { return *fHorzScrollBar; }
    const TGraphScrollBar& VertScrollBar() const { return *fVertScrollBar; }
    void UpdateScrollRanges() override;
    // Hands both bars their ranges, the one whose content exceeds the view first.
    virtual void UpdateScrollBars();
    bool ValidMarkedArea() const { return fValidMarkedArea; }
    const TRect& MarkedArea() const { return fMarkedArea; }

    // ---- Clipboard ----
    // The selection or the whole graph, in ClipboardFormats.
    void CopyToClipboard(bool selection);
    // True when objects were pasted; a picture on the clipboard becomes the
    // background of the one selected node instead (returns false).
    bool PasteFromClipboard();
    // Whether the clipboard holds what PasteFromClipboard inserts as objects: graph
    // objects or an enhanced metafile.
    static bool ClipboardHasGraphData();
    // Replaces the clipboard's content by the metafile alone.
    static void CopyMetafileToClipboard(const TMetafile& metafile);

    // ---- View settings ----
    TColor GridColor() const { return fGridColor; }
    void SetGridColor(TColor value);
    bool ShowGrid() const { return fShowGrid; }
    void SetShowGrid(bool value);
    bool HideSelection() const { return fHideSelection; }
    void SetHideSelection(bool value);
    // Zoomed out, the screen leaves out what is too small to see (illegible captions)
    // and sketches tiny objects; exports and printing always draw every detail.
    bool SimplifiedPainting() const { return fSimplifiedPainting; }
    void SetSimplifiedPainting(bool value) {
        fSimplifiedPainting = value;
        Invalidate();
    }
    bool DefaultKeyMap() const { return fDefaultKeyMap; }
    void SetDefaultKeyMap(bool value) { fDefaultKeyMap = value; }
    QMenu* ObjectPopupMenu() const { return fObjectPopupMenu; }
    void SetObjectPopupMenu(QMenu* value) { fObjectPopupMenu = value; }
    // Shown at the pointer when neither the objects nor OnContextPopup took the
    // context menu.
    QMenu* PopupMenu() const { return fPopupMenu; }
    void SetPopupMenu(QMenu* value) { fPopupMenu = value; }
    bool FixedScrollBars() const { return fFixedScrollBars; }
    void SetFixedScrollBars(bool value);
    bool Transparent() const { return fTransparent; }
    void SetTransparent(bool value);
    TGraphClipboardFormats ClipboardFormats() const { return fClipboardFormats; }
    void SetClipboardFormats(TGraphClipboardFormats value) { fClipboardFormats = value; }

    // ---- The pointer ----
    TGraphObject* ObjectAtCursor() const { return fObjectAtCursor; }
    void SetScreenCursor(TCursor cursor) override;

    // ---- What the document tells its views ----
    void UpdateEnded(bool rangeChanged) override;
    void GraphCleared() override;
    void ObjectLeaving(TGraphObject* object) override;
    void ObjectReplaced(TGraphObject* oldObject, TGraphObject* newObject) override;

signals:
    void OnZoomChange();
    void OnObjectMouseEnter(TGraphObject* object);
    void OnObjectMouseLeave(TGraphObject* object);
    void OnObjectClick(TGraphObject* object);
    void OnObjectDblClick(TGraphObject* object);
    void OnObjectContextPopup(TGraphObject* object, const TPoint& mousePos, bool& handled);
    void OnContextPopup(const TPoint& mousePos, bool& handled);
    // The hover text of an object; a receiver may replace the text.
    void OnInfoTip(TGraphObject* object, QString& infoTip);
    // Mouse input of the control itself, in client coordinates.
    void OnMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void OnMouseMove(TShiftState shift, int32_t x, int32_t y);
    void OnMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void OnClick();
    void OnDblClick();
    // One per wheel notch (a delta of ±120; finer wheels and touchpads add up to it),
    // at the mouse's client position. OnMouseWheel comes first; when it leaves handled
    // false, OnMouseWheelDown or OnMouseWheelUp follows. When no receiver takes the
    // notch, the wheel scrolls the view; while one is connected, movement short of a
    // notch waits.
    void OnMouseWheel(TShiftState shift, int32_t wheelDelta, const TPoint& mousePos, bool& handled);
    void OnMouseWheelDown(TShiftState shift, const TPoint& mousePos, bool& handled);
    void OnMouseWheelUp(TShiftState shift, const TPoint& mousePos, bool& handled);

protected:
    virtual void DoZoomChange();
    virtual void DoObjectMouseEnter(TGraphObject* object);
    virtual void DoObjectMouseLeave(TGraphObject* object);
    virtual void SetObjectUnderMouse(TGraphObject* object);
    virtual void FollowObjectUnderMouse(const TPoint& pt);
    virtual void DoObjectClick(TGraphObject* object);
    virtual void DoObjectDblClick(TGraphObject* object);
    virtual void DoObjectContextPopup(TGraphObject* object, const TPoint& mousePos, bool& handled);
    // Keys the graph handles itself; true when the key was used.
    virtual bool ApplyKeyMap(uint16_t& key, TShiftState shift);

    // Mouse input in client coordinates, as the window reports it.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    virtual void MouseMove(TShiftState shift, int32_t x, int32_t y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    virtual void Click();
    virtual void DblClick();
    // One wheel notch; true when a handler took it.
    virtual bool DoMouseWheel(TShiftState shift, int32_t wheelDelta, const TPoint& mousePos);
    virtual bool DoMouseWheelDown(TShiftState shift, const TPoint& mousePos);
    virtual bool DoMouseWheelUp(TShiftState shift, const TPoint& mousePos);

    // Sets the canvas to the view transform; origin is the top-left of a buffer
    // that covers only part of the client area.
    virtual void SetupDC(TCanvas& canvas, const TPoint* origin = nullptr) const;
    virtual void Paint(TCanvas& canvas);
    virtual void PaintBackground(TCanvas& canvas);
    // The document draws the objects; the view adds background and selection.
    virtual void PaintObjects(TCanvas& canvas, TGraphObjectList& list);
    virtual void PaintSelection(TCanvas& canvas);

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    void RepaintClientRect(const TRect* rect);
    // A new object of the class at pt (snapped when snap is set), moving pt to where
    // the pointer goes on with it; nullptr when nothing could be placed.
    TGraphObject* PlaceNewObject(TPoint& pt, const TGraphObjectClass* cls, bool snap);
    void ChooseContextMenu(const TPoint& mousePos, bool& handled);
    void SetMarquee(const TRect& rect);
    // Shows the hint of the object at a client point; false when there is none.
    bool ShowObjectHint(const QPoint& clientPos, const QPoint& globalPos);
    // Refreshes the pointer's shape for a new shift state.
    void RefreshCursor();
    void RepaintHiddenSelection();
    void InvalidateSelectionHandles();
    bool HandleKey(QKeyEvent* event);
    // A left press that may edit opens a step of the history; it ends at the release,
    // or later when a drag goes on (drawing a link takes several clicks).
    void BeginGesture(const QString& name, TGraphObject* pressed);
    void SettleGesture();
    // The dragged objects are kept just before the drag first moves them, so a click
    // on a large selection costs nothing.
    void CaptureDrag();

    bool fSimplifiedPainting = true;
    TColor fGridColor = 0x808080;
    bool fShowGrid = true;
    bool fHideSelection = false;
    int32_t fZoom = 100;
    bool fDefaultKeyMap = true;
    QMenu* fObjectPopupMenu = nullptr;
    QMenu* fPopupMenu = nullptr;
    bool fFixedScrollBars = false;
    bool fValidMarkedArea = false;
    TRect fMarkedArea = EmptyMarkedArea;
    TPoint fMarqueeStart; // graph point where the marquee began
    TPoint fMarqueeEnd;
    TPoint fPanPoint; // client point the graph follows while panning
    bool fTransparent = false;
    TGraphClipboardFormats fClipboardFormats{cfNative};
    TGraphObject* fObjectAtCursor = nullptr;
    bool fReleaseEndsDoubleClick = false;
    int32_t fWheelAccumulator = 0; // wheel movement short of a whole notch
    bool fDestroying = false;
    bool fUpdatingScrollBars = false;
    TRect fSaveInvalidateRect = EmptyMarkedArea; // client pixels to repaint after the update
    std::unique_ptr<TGraphScrollBar> fHorzScrollBar;
    std::unique_ptr<TGraphScrollBar> fVertScrollBar;
    // Last, so that it goes first: its objects leave with their events while the rest
    // of the control still stands.
    TGraphDocument fDocument;
    // Goes before the document and lets go of it.
    TGraphHistory fHistory{fDocument};
    bool fGestureStep = false;
    bool fDragCaptured = false;
};

} // namespace zov
