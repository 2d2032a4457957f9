#pragma once

// Pieces the container rows (condition, branch, loop) share: their picture buttons and their
// settings text in the "conditions" parameter of the row's values.

#include <QString>

class QDomDocument;
class QLabel;
class QDomElement;
struct VXNodeData;
class QToolButton;
class QWidget;
class WFNode;

namespace wfrowparts {

// A 24 x 24 button showing ":/res/images/<image>.svg", its "_hover" form and, when asked,
// its "_disable" form.
QToolButton *makeButton(QWidget *parent, const QString &name, const QString &image, const char *tipKey,
                        bool withDisabled);
// A row's title text: 14 pixels; bold ones 3 pixels in from the left.
void setTitleFont(QLabel *label, bool bold);
// Stores json as the row's settings, then appends the row's values as Property XML.
void appendValuesWith(WFNode *row, QDomElement &element, const QString &json);
// The stored settings text, when the parameter is there with type "JSON".
bool storedSettings(const WFNode *row, QString &json);
// Appends the elements of the row's children that hold anything, in order, stopping after the
// one that holds the node under test.
void appendChildElements(WFNode *row, QDomElement &element, QDomDocument &doc, int &index,
                         const VXNodeData &override, bool &found);

} // namespace wfrowparts
