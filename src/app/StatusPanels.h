#pragma once

#include <QStatusBar>
#include <QString>
#include <array>
#include <cstdint>

class QLabel;

namespace zov {

// The status-bar panels of a document window.
enum TStatusPanel : uint8_t {
    spCommandMode,
    spPosition,
    spSize,
    spText,
    spModified,
    spZoom,
    spPaper,
    spHint,
};
inline constexpr int kStatusPanelCount = spHint + 1;

// The status bar of a document window: its eight panels, each sized by its design.
// The bar's object name is "StatusBar", a panel's "Panel<n>".
class TStatusPanels : public QStatusBar {
public:
    explicit TStatusPanels(QWidget* parent);

    QString Text(TStatusPanel panel) const;
    void SetText(TStatusPanel panel, const QString& text);

private:
    std::array<QLabel*, kStatusPanelCount> fPanels{};
};

} // namespace zov
