#pragma once

// What the model and template import dialogs share: the name row, the optional row with a
// read-only path and its browse button, the footer, and the refusal toast on OK.

#include "studio_vision_global.h"
#include "wdialogex.h"

class QLineEdit;
class QPushButton;

class STUDIO_VISION_TEST_EXPORT ImportNameDlg : public WDialogEx
{
    Q_OBJECT
public:
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *pathEdit() const { return m_path; }

protected:
    ImportNameDlg(const QString &name, const char *titleKey, const QSize &size, const char *nameLabelKey,
                  const char *namePlaceholderKey, QWidget *parent);
    // Adds the path row under the name; the browse button is returned to be connected.
    QPushButton *addPathRow(const char *labelKey, const char *placeholderKey, const char *browseKey);
    // Shows the refusal, if any; OK goes on only without one.
    bool okUnless(const char *refusal);

    QLineEdit *m_name = nullptr;
    QLineEdit *m_path = nullptr;
};
