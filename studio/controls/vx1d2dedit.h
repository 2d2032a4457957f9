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
class VXPropertyWidget;

class STUDIO_CONTROLS_TEST_EXPORT VXCodeItem : public QWidget
{
    Q_OBJECT
public:
    VXCodeItem(QPointer<VXDeviceCommand> command, const QString &pageFile, bool clickable, QWidget *parent = nullptr);
    void setValues(const VXPropertyValue &values);
    const VXPropertyValue &values() const { return m_values; }
    QCheckBox *checkBox() const { return m_check; }
    QLabel *nameLabel() const { return m_name; }
    QPointer<VXDeviceCommand> command() const { return m_command; }
    QString pageFile() const { return m_pageFile; }
    // Opens the settings popup of the cell; the click on the name does the same.
    QWidget *openPopup(const QPoint &globalPos);

signals:
    void enableChanged(bool enable);

public slots:
    void OnItemEnableClicked(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_pageFile;
    QPointer<VXDeviceCommand> m_command;
    QCheckBox *m_check = nullptr;
    QLabel *m_name = nullptr;
    bool m_clickable = false;
    VXPropertyValue m_values;
};

class STUDIO_CONTROLS_TEST_EXPORT VXCodePopupWidget : public WPopupWidget
{
    Q_OBJECT
public:
    explicit VXCodePopupWidget(VXCodeItem *owner);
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

private:
    QCheckBox *m_selectAll = nullptr;
    QListWidget *m_list = nullptr;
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
