#pragma once

// Chooses a model archive on the PC and the name it is stored under; proposes name and
// version from the file name (or, without a version there, from the file's time). Sends
// nothing: the model manager reads the fields after OK.

#include "studio_vision_global.h"
#include "wdialogex.h"

#include <QStringList>

class QLabel;
class QLineEdit;

class STUDIO_VISION_EXPORT ImportResDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit ImportResDlg(QWidget *parent = nullptr);
    ~ImportResDlg() override;

    void initFileRows(const QStringList &usedNames);
    static QString parseModelFileName(const QString &path, QString &name);
    bool onOk() override;
    // The name stored on the camera: name, "_", version.
    QString finalName() const;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *pathEdit() const { return m_path; }
    QLabel *versionLabel() const { return m_version; }

private:
    void initUi();
    void browse();

    QStringList m_used;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_path = nullptr;
    QLabel *m_version = nullptr;
    QWidget *m_main = nullptr;
};
