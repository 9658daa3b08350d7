#include "app/StatusPanels.h"

#include <QLabel>
#include <algorithm>

namespace zov {

namespace {

// How a status-bar panel takes its width.
enum TPanelSizing : uint8_t {
    psContent, // its designed width, wider when its text needs it, never narrower
    psShrink,  // its designed width while there is room, narrower when there is none
    psRest,    // what the others leave
};

struct TPanelDesign {
    int Width;
    Qt::Alignment Alignment;
    TPanelSizing Sizing;
    int Floor; // a shrinking panel keeps this much of its text
};

// Mode, position, size, modified and zoom are short and always whole; the first line of
// a caption may be long; paper and hint share the rest, the paper keeping its start.
constexpr TPanelDesign kPanels[kStatusPanelCount] = {
    {100, Qt::AlignLeft, psContent, 0},   {60, Qt::AlignHCenter, psContent, 0},
    {60, Qt::AlignHCenter, psContent, 0}, {180, Qt::AlignLeft, psShrink, 8},
    {80, Qt::AlignLeft, psContent, 0},    {50, Qt::AlignHCenter, psContent, 0},
    {500, Qt::AlignLeft, psRest, 120},    {50, Qt::AlignLeft, psRest, 8},
};

// A status-bar panel sized by its design (TPanelSizing).
class TStatusPanelLabel : public QLabel {
public:
    TStatusPanelLabel(const TPanelDesign& design, QWidget* parent)
        : QLabel(parent), fDesign(design) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override {
        return {std::max(fDesign.Width, TextWidth()), QLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override {
        const int width =
            fDesign.Sizing == psContent ? TextWidth() : std::min(TextWidth(), fDesign.Floor);
        return {width, QLabel::minimumSizeHint().height()};
    }

private:
    // The text's width with the frame and margins around it.
    int TextWidth() const {
        return fontMetrics().horizontalAdvance(text()) + 2 * (frameWidth() + margin()) + 8;
    }

    TPanelDesign fDesign;
};

} // namespace

TStatusPanels::TStatusPanels(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < kStatusPanelCount; ++i) {
        auto* panel = new TStatusPanelLabel(kPanels[i], this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setAlignment(kPanels[i].Alignment | Qt::AlignVCenter);
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::StyledPanel);
        addWidget(panel, kPanels[i].Sizing == psRest ? 1 : 0);
        fPanels[static_cast<size_t>(i)] = panel;
    }
}

QString TStatusPanels::Text(TStatusPanel panel) const {
    return fPanels[panel]->text();
}

void TStatusPanels::SetText(TStatusPanel panel, const QString& text) {
    QLabel* label = fPanels[panel];
    if (label->text() != text) {
        label->setText(text);
    }
}

} // namespace zov
