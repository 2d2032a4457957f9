#pragma once

// The shared layout of the condition editor's list entries: name above detail, a delete
// button at the right.

#include <QString>

class QLabel;
class QToolButton;
class QWidget;

namespace conditionopentry {

// Builds the entry's layout into entry; the labels and the button are returned.
void build(QWidget *entry, QLabel *&name, QLabel *&detail, QToolButton *&deleteButton);
// The operator as it shows in an expression: red, escaped.
QString redOperator(const QString &op);

} // namespace conditionopentry
