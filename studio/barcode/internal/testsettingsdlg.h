/*
 * Declares two pairs of a settings form and the dialog that holds it. Each form is a plain widget
 * with its own load() and store(), and its editing controls are public, so code outside the form
 * can read or set them directly. A dialog keeps a pointer to its form, hands it out through form()
 * and overrides onOk(). The first pair works with a device command, the second with the name of a
 * settings group.
 */
#pragma once

// Parameters of the read tests, kept in "software.ini": the plain test (library, trigger offset,
// automatic trigger) and the counted tests (repetitions, matching level) under the opener's group.

#include "studio_barcode_global.h"
#include "wdialogex.h"

#include <QPointer>

class ComboBoxEx;
class QCheckBox;
class SpinBoxEx;
class VXDeviceCommand;

class STUDIO_BARCODE_TEST_EXPORT TestSettingsForm : public QWidget
{
    Q_OBJECT
public:
    TestSettingsForm(QPointer<VXDeviceCommand> command, QWidget *parent = nullptr);
    void load();
    void store();

    ComboBoxEx *comboConfigLib = nullptr;
    SpinBoxEx *spinTimeOffset = nullptr;
    QCheckBox *checkAutoTrigger = nullptr;
    QCheckBox *checkSaveNgImage = nullptr;

private:
    // Becomes null when the command object is deleted while the form is open, so check it before
    // each use.
    QPointer<VXDeviceCommand> m_command;
};

class STUDIO_BARCODE_TEST_EXPORT TestSettingsDlg : public WDialogEx
{
    Q_OBJECT
public:
    TestSettingsDlg(QPointer<VXDeviceCommand> command, QWidget *parent = nullptr);
    TestSettingsForm *form() const { return m_form; }

protected:
    bool onOk() override;

private:
    TestSettingsForm *m_form = nullptr;
};

class STUDIO_BARCODE_TEST_EXPORT TestExSettingsForm : public QWidget
{
    Q_OBJECT
public:
    TestExSettingsForm(const QString &group, bool showMatching, QWidget *parent = nullptr);
    void load();
    void store();

    SpinBoxEx *spinNumberOfTimes = nullptr;
    QCheckBox *checkMatching = nullptr;

private:
    QString m_group;
};

class STUDIO_BARCODE_TEST_EXPORT TestExSettingsDlg : public WDialogEx
{
    Q_OBJECT
public:
    TestExSettingsDlg(const QString &group, bool showMatching, QWidget *parent = nullptr);
    TestExSettingsForm *form() const { return m_form; }

protected:
    bool onOk() override;

private:
    TestExSettingsForm *m_form = nullptr;
};
