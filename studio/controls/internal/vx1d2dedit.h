#pragma once

// "1D2DEdit": the symbologies a vision tool decodes, one cell per symbology page of a page
// file of the device; a click on a name opens that symbology's settings. The value is the
// JSON of every cell's page values ("1D2DJSON").

#include "studio_controls_global.h"
#include "vxcontrolbase.h"
#include "vxpropertyvalue.h"
#include "wpopupwidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

class VXDeviceCommand;
class VXPageDeviceLink;
class VXPropertyWidget;

class STUDIO_CONTROLS_TEST_EXPORT VXCodeItem : public QWidget
{
    Q_OBJECT
public:
    // link: the device of the list the cell is in (not owned); its popup's page works on it.
    // The cell waits on a shelf of its own, out of the list's way up, so it holds it itself.
    VXCodeItem(QPointer<VXDeviceCommand> command, const QString &pageFile, bool clickable, VXPageDeviceLink *link,
               QWidget *parent = nullptr);
    void setValues(const VXPropertyValue &values);
    const VXPropertyValue &values() const { return m_values; }
    // The box and the name label are made when first asked for: the list draws the cell from
    // the state below, and a list of forty cells need not make eighty widgets.
    QCheckBox *checkBox() const;
    QLabel *nameLabel() const;
    bool isChecked() const;
    void setChecked(bool checked);
    // "Checkable" false: the device does not know the symbology; its box is hidden.
    void setUnknown();
    bool isCheckable() const;
    QString name() const;
    QString nameTip() const;
    void setName(const QString &name, const QString &tip);
    QString boxTip() const;
    void setBoxTip(const QString &tip);
    QPointer<VXDeviceCommand> command() const { return m_command; }
    QString pageFile() const { return m_pageFile; }
    bool isClickable() const { return m_clickable; }
    // The box is not hidden (the device knows the symbology). A cell is drawn by its list,
    // never shown itself: its box and label hold what the list draws.
    bool boxShown() const;
    // Opens the settings popup of the cell; the click on the name does the same.
    QWidget *openPopup(const QPoint &globalPos);

signals:
    void enableChanged(bool enable);
    // What the list draws of the cell changed.
    void drawnStateChanged();

public slots:
    void OnItemEnableClicked(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_pageFile;
    QPointer<VXDeviceCommand> m_command;
    mutable QCheckBox *m_check = nullptr;
    mutable QLabel *m_name = nullptr;
    bool m_clickable = false;
    // The state until the widgets are made; afterwards the widgets hold it.
    bool m_checked = false;
    bool m_unknown = false;
    QString m_text;
    QString m_nameTip;
    QString m_boxTip;
    VXPropertyValue m_values;
};

class STUDIO_CONTROLS_TEST_EXPORT VXCodePopupWidget : public WPopupWidget
{
    Q_OBJECT
public:
    // A window of its own: link is the device of its page, the cell's (not owned).
    VXCodePopupWidget(VXCodeItem *owner, VXPageDeviceLink *link);
    ~VXCodePopupWidget() override;
    VXPropertyWidget *propertyWidget() const { return m_property; }
    QSize sizeHint() const override { return QSize(200, 100); }

private slots:
    void OnPropertyValueChanged(QString changedId);

private:
    // The cell may be rebuilt while the popup is open.
    QPointer<VXCodeItem> m_owner;
    VXPropertyWidget *m_property = nullptr;
};

class STUDIO_CONTROLS_TEST_EXPORT VXCodeSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXCodeSettingWidget(QWidget *parent = nullptr) : QWidget(parent) {}
    ~VXCodeSettingWidget() override;
    void initLayout();
    void loadCodes(QPointer<VXDeviceCommand> command, const QString &pageFile, bool clickable);
    void setValue(const QString &json);
    QString saveAsJson() const;
    void refreshSelectAll();
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QListWidget *list() const { return m_list; }
    QList<VXCodeItem *> items() const;

public slots:
    void OnSelectAllClicked(bool checked);
    void OnCodeItemEnableChanged(bool enable);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCheckBox *m_selectAll = nullptr;
    QListWidget *m_list = nullptr;
    // Holds the cells, never shown: cells under the list would be polished with it.
    QWidget *m_shelf = nullptr;
};

class STUDIO_CONTROLS_TEST_EXPORT VX1D2DEdit : public VXControlBase
{
    Q_OBJECT
public:
    explicit VX1D2DEdit(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    VXCodeSettingWidget *settingWidget() const { return m_setting; }

private:
    QPointer<QWidget> m_container;
    QPointer<VXCodeSettingWidget> m_setting;
};
