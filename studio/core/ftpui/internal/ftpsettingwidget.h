#pragma once
#include "studio_core_ftpui_global.h"

#include <QWidget>

class ComboBoxEx;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The form of the "ftp" settings group: account, port and folder of the embedded server,
// and the rule the disk monitor applies to the files it receives.
class STUDIO_CORE_FTPUI_TEST_EXPORT FtpSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FtpSettingWidget(QWidget *parent = nullptr);

    // Checks the fields and writes them; false (with a toast) leaves everything stored as is.
    bool saveSettings();

    QLineEdit *portLineEdit() const { return m_portLineEdit; }
    QLineEdit *userLineEdit() const { return m_userLineEdit; }
    QLineEdit *pwdLineEdit() const { return m_pwdLineEdit; }
    QLineEdit *dirLineEdit() const { return m_dirLineEdit; }
    QPushButton *dirButton() const { return m_dirBtn; }
    ComboBoxEx *strategyComboBox() const { return m_ftpStrategyComboBox; }
    ComboBoxEx *saveDateComboBox() const { return m_ftpSaveDateComboBox; }
    QLineEdit *saveMaxCountLineEdit() const { return m_saveMaxCountLineEdit; }

private slots:
    void dirBtnOnClicked();

private:
    void setupUi();
    void retranslateUi();
    void loadSettings();
    void showToast(const QString &key);

    QVBoxLayout *m_verticalLayout = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_label5 = nullptr;
    QLabel *m_label6 = nullptr;
    QLabel *m_dirLabel = nullptr;
    QLineEdit *m_portLineEdit = nullptr;
    QLineEdit *m_userLineEdit = nullptr;
    QLineEdit *m_pwdLineEdit = nullptr;
    QPushButton *m_dirBtn = nullptr;
    QLineEdit *m_dirLineEdit = nullptr;
    ComboBoxEx *m_ftpStrategyComboBox = nullptr;
    ComboBoxEx *m_ftpSaveDateComboBox = nullptr;
    QLineEdit *m_saveMaxCountLineEdit = nullptr;
};
