#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QWidget;

namespace zov {

class TColorBox;
class TFont;
class TGraphObject;

// The tool-bar boxes of a document window that format objects: font colour, name and
// size, fill colour, line width and colour. They show the formatting of the selected
// object, give an object drawn with the mouse theirs, and report each change the
// user makes in them as one formatting of the selection. The window places them on
// its tool bars; their object names are the catalogue keys.
class TFormatBoxes : public QObject {
    Q_OBJECT
public:
    explicit TFormatBoxes(QWidget* parent);

    TColorBox* FontColor = nullptr;
    QComboBox* cbxFontName = nullptr;
    QComboBox* cbxFontSize = nullptr;
    TColorBox* NodeBackgroundColor = nullptr;
    QComboBox* LineSize = nullptr;
    TColorBox* LineColor = nullptr;

    // The font's name and size in their boxes.
    void ShowFont(const TFont& font);
    // The object's fill, font and line colours and its line width in their boxes,
    // which then report no change of their own.
    void ShowColorsAndLineSize(const TGraphObject& object);
    // An object drawn with the mouse takes the boxes' colours and line width.
    void GiveColorsAndLineSize(TGraphObject& object) const;
    // The boxes' font name (when one is given) and size for a font.
    void GiveFontNameAndSize(TFont& font) const;

signals:
    // The user chose a format in a box: the step to run on each selected object, and
    // the name of its undo step.
    void FormatChosen(const QString& stepName, const std::function<void(TGraphObject&)>& step);

private:
    void Connect();
    void Choose(const char* stepName, const std::function<void(TGraphObject&)>& step);
    void FontNameChange(const QString& name);
    void FontSizeChange(const QString& text);
    void LineSizeChange(const QString& text);

    bool fShowing = false; // the boxes show an object: no change of the user's
};

} // namespace zov
