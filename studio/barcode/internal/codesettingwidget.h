#pragma once

// The symbologies of one family ("1D", "2D", "OCR", "Postal") as a grid of tiles: a
// select-all box above tiles that switch each symbology's enable command at once, and a
// detail popup behind each name. With a configuration library the values also go into it.

#include "configlib.h"
#include "studio_barcode_global.h"
#include "wpopupwidget.h"

#include <QMetaType>
#include <QPointer>
#include <QWidget>

class CommandPropertyWidget;
class QCheckBox;
class QLabel;
class QListWidget;
class VXDeviceCommand;

class STUDIO_BARCODE_TEST_EXPORT BCodeSettingWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~BCodeSettingWidget() override;

protected:
    QPointer<VXDeviceCommand> m_command;
};

class STUDIO_BARCODE_TEST_EXPORT CodeItem : public QWidget
{
    Q_OBJECT
public:
    CodeItem(QPointer<VXDeviceCommand> command, const QString &pageName, bool clickable, QWidget *parent = nullptr);

    void setCode(const QString &codeId, const QString &codeName, const QString &enableName,
                 const QString &strOff, const QString &strOn);
    QString codeId() const { return objectName(); }
    QString offValue() const { return m_off; }
    QString onValue() const { return m_on; }
    QCheckBox *checkBox() const { return m_check; }
    QLabel *nameLabel() const { return m_label; }
    bool isCheckable() const;
    ConfigLib *configLib() const { return m_lib; }
    void setConfigLib(ConfigLib *lib) { m_lib = lib; }
    // Checked exactly when the value differs from the off value.
    void showValue(const QVariant &value);
    ChangedCmdInfo changeRecord(bool enable) const;
    // The detail popup of the symbology (left click on the name).
    class CodePopupWidget *openPopup();

    // Off and on values from a range text: "0-1" or empty keep 0 and 1, else the first and
    // the last piece of the text split at "|" and "-" (option texts after ":" dropped).
    static QPair<QString, QString> offOnValues(const QString &range);

signals:
    void enableChanged(bool enable);

public slots:
    void OnItemEnableClicked(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_pageName;
    QPointer<VXDeviceCommand> m_command;
    QCheckBox *m_check = nullptr;
    QLabel *m_label = nullptr;
    bool m_clickable = false;
    QString m_off = QStringLiteral("0");
    QString m_on = QStringLiteral("1");
    // Libraries are re-created when the reader's libraries are read again.
    QPointer<ConfigLib> m_lib;
};

class STUDIO_BARCODE_TEST_EXPORT CodePopupWidget : public WPopupWidget
{
    Q_OBJECT
public:
    explicit CodePopupWidget(QWidget *parent = nullptr);
    CommandPropertyWidget *propertyWidget() const { return m_property; }
    QSize sizeHint() const override { return QSize(200, 100); }

private:
    CommandPropertyWidget *m_property = nullptr;
};

class STUDIO_BARCODE_TEST_EXPORT CodeSettingWidget : public BCodeSettingWidget
{
    Q_OBJECT
public:
    explicit CodeSettingWidget(QWidget *parent = nullptr);

    bool init(QPointer<VXDeviceCommand> command, const QString &pageName, bool clickable, ConfigLib *lib);
    void setConfigLib(ConfigLib *lib);
    void reloadFromConfigLib();

    QString pageName() const { return objectName(); }
    ConfigLib *configLib() const { return m_lib; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QListWidget *listWidget() const { return m_list; }
    QList<CodeItem *> items() const;
    CodeItem *item(const QString &codeId) const;

public slots:
    void OnSelectAllClicked(bool checked);
    void OnCodeItemEnableChanged(bool enable);
    void OnCmdChanged(QStringList cmds, bool bEmitValueChanged);
    void OnCmdValueChanged(QVariantMap changed_cmds, bool bBlockSignals);
    void slot_ConfigChanged(int id, QString cmd, QString value);

private:
    // The device's answer to a tile's switch: a refusal turns the tile back.
    void onSendResult(bool ok, bool enable, CodeItem *tile);
    void updateSelectAll();
    void attachLib(ConfigLib *lib);

    QPointer<ConfigLib> m_lib;
    QMetaObject::Connection m_libConnection;
    QCheckBox *m_selectAll = nullptr;
    QListWidget *m_list = nullptr;
};
