#pragma once

// Chooses a model archive on the PC and the name it is stored under; proposes name and
// version from the file name (or, without a version there, from the file's time). Sends
// nothing: the model manager reads the fields after OK.

#include "studio_vision_global.h"
#include "importnamedlg.h"

#include <QStringList>

class QLabel;

class STUDIO_VISION_TEST_EXPORT ImportResDlg : public ImportNameDlg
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

    QLabel *versionLabel() const { return m_version; }

private:
    void browse();

    QStringList m_used;
    QLabel *m_version = nullptr;
};
