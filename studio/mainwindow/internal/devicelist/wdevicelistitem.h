/*
 * Gives the group one base type to work with, whether an item stands for one device or two. The
 * base keeps the information map, group id, mode, selection and filter state; WDeviceListItem
 * draws a single row, and WBoxDeviceListItem stacks two such rows. Since a box has one object name
 * but two devices, it overrides the id, selection, lookup and height functions, and callers should
 * go through these virtuals instead of comparing object names.
 */
#pragma once

#include "studio_mainwindow_global.h"

// The items of the grouped device list: one row per device, or a box holding a base station
// and its paired hand-held reader. The item's object name is its device id.

#include "vxdevicekittypes.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

class LabelEx;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class STUDIO_MAINWINDOW_TEST_EXPORT WBaseDeviceListItem : public QWidget
{
    Q_OBJECT
public:
    explicit WBaseDeviceListItem(QWidget *parent = nullptr);

    virtual void setDeviceInfos(const VXDeviceInfoMap &infos) = 0;
    virtual void updateAlias(const QString &alias) = 0;
    // Hands out the stored map itself. A write through the reference changes the data without
    // passing through setDeviceInfos(), and this accessor refreshes nothing on screen.
    virtual VXDeviceInfoMap &deviceInfos() { return m_infos; }
    // The id matters for a box, where it tells which of the two rows is meant.
    virtual void setSelected(bool selected, const QString &deviceId);
    virtual bool isSelected() const { return m_selected; }
    // An exact, case-sensitive comparison, so the object name must be set to the device id before
    // the item can be found.
    virtual bool hasDeviceId(const QString &deviceId) const { return objectName() == deviceId; }
    virtual WBaseDeviceListItem *findItem(const QString &deviceId, bool deep);
    // Height in pixels of a plain row: three of them need 168 before any spacing. A box gives its
    // own value.
    virtual int itemHeight() const { return 56; }
    virtual bool applyFilter(const QString &text) = 0;
    virtual bool isMatched() const = 0;

    // Only records the id; it does not move the item between groups, so whoever files the item
    // must keep the two in agreement.
    void setGroupId(const QString &id) { m_groupId = id; }
    QString groupId() const { return m_groupId; }
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    QString filterText() const { return m_filterText; }

protected:
    bool m_selected = false;
    VXDeviceInfoMap m_infos;
    QString m_groupId;
    int m_mode = 0;
    // Starts true, so an item to which no filter has been applied counts as matching.
    bool m_matched = true;
    QString m_filterText;
};

class STUDIO_MAINWINDOW_TEST_EXPORT WDeviceListItem : public WBaseDeviceListItem
{
    Q_OBJECT
public:
    explicit WDeviceListItem(QWidget *parent = nullptr);

    void setDeviceInfos(const VXDeviceInfoMap &infos) override;
    void updateAlias(const QString &alias) override;
    void setSelected(bool selected, const QString &deviceId) override;
    bool applyFilter(const QString &text) override;
    bool isMatched() const override { return m_matched; }

    // The first row of a box shows an expand button at its start.
    void showExpandButton(bool show, bool expanded);
    // The hand-held row of a box: indented, without action buttons.
    void makeSubRow();
    void setRowMargins(int left);
    void setAddGroupButtonVisible(bool visible);
    QString styleState() const { return m_style; }
    // Drawn grey: the device is known ("Online" "0") but not answering.
    bool isShownOffline() const { return m_offline; }
    // Label and glyph colours of a row in a state.
    static QPalette rowPalette(bool selected, bool hover);

    QLabel *pictureLabel() const { return m_picture; }
    LabelEx *nameLabel() const { return m_name; }
    LabelEx *infoLabel() const { return m_info; }
    // The five buttons of a row, in layout order; each is made when first shown.
    enum Button { InUse, Lost, AddGroup, Blink, Alias, ButtonCount };
    // Null for a button not yet made, so test the result. The index is not checked: ButtonCount is
    // the array size and not a valid argument.
    QPushButton *button(Button b) const { return m_buttons[b]; }
    bool isButtonShown(Button b) const;
    QPushButton *expandButton() const { return m_btnExpand; }

signals:
    void addDevToNetGroup(QMap<QString, QString> mapDevInfos);
    void editAlias(QString device_id);
    void deviceBlink(QString device_id, QMap<QString, QString> device_infos);
    // The row keeps no expanded flag of its own; the box holds it and passes it back in through
    // showExpandButton().
    void expandClicked();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *) override {}

private slots:
    void onAddGroupBtnClicked();
    void onblinkBtnClicked();
    void onAliasBtnClicked();

private:
    void setButtonVisible(Button b, bool visible);
    void placeChildren();
    void applyStyle();
    void updateInfoText();

    int m_leftMargin = 24;
    QLabel *m_picture = nullptr;
    LabelEx *m_name = nullptr;
    LabelEx *m_info = nullptr;
    // The braces set all five entries to null, which is what marks a button as not yet made.
    QPushButton *m_buttons[ButtonCount] = {};
    QPushButton *m_btnExpand = nullptr;
    bool m_hover = false;
    bool m_offline = false;
    QString m_style;
    bool m_styledChildren = false;
};

class STUDIO_MAINWINDOW_TEST_EXPORT WBoxDeviceListItem : public WBaseDeviceListItem
{
    Q_OBJECT
public:
    explicit WBoxDeviceListItem(QWidget *parent = nullptr);

    void setDeviceInfos(const VXDeviceInfoMap &infos) override;
    void updateAlias(const QString &alias) override;
    // One map for an item of two devices; use findItem() to reach the row of a particular device.
    VXDeviceInfoMap &deviceInfos() override;
    void setSelected(bool selected, const QString &deviceId) override;
    bool isSelected() const override;
    bool hasDeviceId(const QString &deviceId) const override;
    WBaseDeviceListItem *findItem(const QString &deviceId, bool deep) override;
    int itemHeight() const override;
    bool applyFilter(const QString &text) override;
    bool isMatched() const override { return m_matched; }

    WDeviceListItem *firstRow() const { return m_first; }
    WDeviceListItem *secondRow() const { return m_second; }
    bool isExpanded() const { return m_expanded; }

signals:
    void editAlias(QString device_id);
    // Carries the device id because the box alone does not tell which of its two rows was clicked.
    // A plain row declares no such signal.
    void deviceClicked(QString group_id, QString device_id);
    void recalculateHeight();

private slots:
    void onExpandClicked();

private:
    QVBoxLayout *m_layout = nullptr;
    WDeviceListItem *m_first = nullptr;
    WDeviceListItem *m_second = nullptr;
    // A new box starts with both rows open; its height depends on this flag, so a change calls for
    // recalculateHeight().
    bool m_expanded = true;
};
