#pragma once

// Names a new template; in file mode also chooses the bitmap, which must have the camera's
// image size. Sends nothing: the template manager uploads.

#include "studio_vision_global.h"
#include "importnamedlg.h"

#include <QStringList>

class STUDIO_VISION_TEST_EXPORT ImportTemplateDlg : public ImportNameDlg
{
    Q_OBJECT
public:
    explicit ImportTemplateDlg(QWidget *parent = nullptr);
    ~ImportTemplateDlg() override;

    void setup(const QStringList &names, bool fileMode, int width, int height);
    bool values(QString &name, QString &path) const;
    bool onOk() override;
    void selectFile();

private:
    QStringList m_names;
    int m_width = 0;
    int m_height = 0;
};
