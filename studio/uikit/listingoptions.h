#pragma once
#include "studio_uikit_global.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QLayoutItem;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

// A scrollable row or column of mutually exclusive, checkable option buttons.
class STUDIO_UIKIT_EXPORT ListingOptions : public QWidget
{
    Q_OBJECT
public:
    explicit ListingOptions(QWidget *parent = nullptr);

    // 0 = buttons in a row, 1 = in a column; call once, right after construction.
    void setLayoutMode(int mode);
    void addButton(QAbstractButton *button, int id);
    void addWidget(QWidget *widget);
    void addItem(QLayoutItem *item);
    void removeSpacers();
    void setContentsMargins(int left, int top, int right, int bottom);
    void setSpacing(int spacing);
    // Takes the buttons still recorded out of the layout and the group (the owner deletes
    // them); buttons deleted before are already gone.
    void clearButtons();

    QButtonGroup *buttonGroup() const { return m_group; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QBoxLayout *innerLayout() const { return m_inner; }
    QList<QAbstractButton *> buttons() const;

private:
    bool hasLayouts() const { return m_inner && (m_mode == 0 || m_mode == 1); }

    QVBoxLayout *m_main = nullptr;
    QWidget *m_root = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_container = nullptr;
    QBoxLayout *m_outer = nullptr;
    QBoxLayout *m_inner = nullptr;
    QButtonGroup *m_group = nullptr;
    int m_mode = -1;
    QSpacerItem *m_spacerA = nullptr;
    QSpacerItem *m_spacerB = nullptr;
    QList<QPointer<QAbstractButton>> m_buttons;
};
