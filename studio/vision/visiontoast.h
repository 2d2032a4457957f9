#pragma once

#include "studio_vision_global.h"

#include <QString>

#include <QMargins>

class PushButtonEx;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The vision editors' toast: 3000 ms over the widget at 12 points.
STUDIO_VISION_EXPORT void showToast(QWidget *widget, const QString &text);
// A name field that stops taking characters at its limit says so as the user types past it.
STUDIO_VISION_TEST_EXPORT void sayLengthLimit(QLineEdit *edit);
// The vision managers' list of selectable cards (solutions, resource groups): one selection,
// spacing 8, rounded white rows, the selected one filled with the accent.
STUDIO_VISION_TEST_EXPORT void setupCardList(QListWidget *list);
// The managers' column on the left of main: "widgetLeft", 300 wide, its tool row "widgetTools"
// (the outlined new button "btnNew" with newText and the add icon, a stretch, the framed refresh
// button "btnRefresh") over the card list named listName. The caller adds to the row and column.
struct ManagerColumn
{
    QWidget *widget = nullptr;
    QVBoxLayout *layout = nullptr;
    QHBoxLayout *tools = nullptr;
    PushButtonEx *newButton = nullptr;
    QPushButton *refreshButton = nullptr;
    QListWidget *list = nullptr;
};
// toolsSpacing -1 keeps the style's spacing. Only the library's own managers use it.
ManagerColumn addManagerColumn(QWidget *main, const QString &listName, const QString &newText, int topMargin,
                               int toolsHeight, const QMargins &toolsMargins, int toolsSpacing);
// The managers' grid of resource tiles.
STUDIO_VISION_TEST_EXPORT void setupTileList(QListWidget *list);
// Shows text in the label, elided at the right to width; the full text is the tool tip when cut.
STUDIO_VISION_TEST_EXPORT void setElidedText(QLabel *label, const QString &text, int width);
// Shows text in the label, elided at the right to the width the label has, again at each
// resize (a row is laid out after it is filled); the full text is the tool tip when cut.
STUDIO_VISION_TEST_EXPORT void setFittedText(QLabel *label, const QString &text);
// A resource tile's caption under the tile's picture: plain, word-wrapped, centred at the top;
// the tile gets its hover events and a column layout (margins 2, a stretch, the caption).
STUDIO_VISION_TEST_EXPORT QLabel *addTileCaption(QWidget *tile, const QString &objectName, const QString &style);
// A tile's 16x16 delete button (placed by the tile on resize).
STUDIO_VISION_TEST_EXPORT QPushButton *addTileDeleteButton(QWidget *tile);
