#pragma once

// Names a new template; in file mode also chooses the bitmap, which must have the camera's
// image size. Sends nothing: the template manager uploads.

#include "studio_vision_global.h"
#include "wdialogex.h"

#include <QStringList>

class QLineEdit;

class STUDIO_VISION_EXPORT ImportTemplateDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit ImportTemplateDlg(QWidget *parent = nullptr);
    ~ImportTemplateDlg() override;

    void setup(const QStringList &names, bool fileMode, int width, int height);
    bool values(QString &name, QString &path) const;
    bool onOk() override;
    void selectFile();

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *pathEdit() const { return m_path; }

private:
    void initUi();

    QStringList m_names;
    int m_width = 0;
    int m_height = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_path = nullptr;
    QWidget *m_fileRow = nullptr;
};
