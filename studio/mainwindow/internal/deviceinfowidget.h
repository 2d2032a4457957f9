#pragma once

// The home page's panel of the selected device: a large model picture beside read-only
// "label: value" rows taken from the device's information text, each row copyable.

#include "studio_mainwindow_global.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class VXDeviceConnector;

class STUDIO_MAINWINDOW_TEST_EXPORT DeviceInfoWidget : public QWidget
{
    Q_OBJECT
public:
    struct Row {
        QLabel *key = nullptr;
        QLineEdit *value = nullptr;
        bool used = false;
    };

    explicit DeviceInfoWidget(QWidget *parent = nullptr);
    ~DeviceInfoWidget() override;

    // Shows the connector's device; a null pointer leaves the panel as it is.
    void setConnector(QPointer<VXDeviceConnector> connector);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *pictureLabel() const { return m_picture; }
    QScrollArea *scrollArea() const { return m_scroll; }
    const QList<Row> &rows() const { return m_rows; }
    QString fullText() const { return m_fullText; }
    // The copy menu's two actions, as the context menu runs them.
    void copyRow(QLineEdit *value) const;
    void copyAll() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void initUi();
    bool addRow(const QString &key, const QString &value);
    bool setRow(int index, const QString &key, const QString &value);
    void adjustInfoHeight();

    QLabel *m_picture = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rowContainer = nullptr;
    QList<Row> m_rows;
    QString m_fullText;
    QWidget *m_panel = nullptr;
};
