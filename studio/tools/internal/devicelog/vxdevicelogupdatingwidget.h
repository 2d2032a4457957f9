#pragma once

// One reader's row in the batch log download: check box, picture, identification, a busy bar
// while its log is fetched and the result. A click outside the check box toggles it.

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class VXDeviceLogConnect;

class STUDIO_TOOLS_TEST_EXPORT VXDeviceLogUpdatingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXDeviceLogUpdatingWidget(const VXDeviceInfoMap &info, QWidget *parent = nullptr);

    bool isChecked() const;
    void setChecked(Qt::CheckState state);
    void clearState();
    void bindConnect(VXDeviceLogConnect *connect);
    void unbindConnect();
    void setSelected(bool selected);
    QString ipAddress() const { return m_info.value(QStringLiteral("Ip Address")); }
    // The row's result when its connection is in use elsewhere (the live log).
    void showBusy();
    QLabel *resultLabel() const { return m_result; }
    QProgressBar *busyBar() const { return m_busy; }
    QCheckBox *checkBox() const { return m_check; }
    QLabel *nameLabel() const { return m_name; }
    // The result shown: 1 success, 0 failure, -1 none yet.
    int result() const { return m_resultState; }

signals:
    void stateChanged(int state);

public slots:
    void connectFailSlot();
    void connectSuccSlot();
    void logUploadFailSlot();
    void finishLogUploadSlot();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    // arg fills the text's %1 (the file that could not be written).
    void showResult(bool ok, const QString &textKey, const QString &arg = QString());

    QLabel *m_result = nullptr;
    QProgressBar *m_busy = nullptr;
    QCheckBox *m_check = nullptr;
    QLabel *m_name = nullptr;
    QPointer<VXDeviceLogConnect> m_bound;
    QList<QMetaObject::Connection> m_links;
    VXDeviceInfoMap m_info;
    int m_resultState = -1;
    QString m_resultKey;
    QString m_resultArg;
    bool m_selected = false;
    // The result line: icon and text, in green or red, white on a selected (navy) row.
    void renderResult();
};
