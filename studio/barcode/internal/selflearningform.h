#pragma once

// The parameters of a self-learning run: one row per code the reader's range text names,
// written back as one text of decimal values each followed by its two-letter code.

#include "spinboxex.h"
#include "studio_barcode_global.h"
#include "wdialogex.h"

#include <QPointer>

#include <functional>

class QGridLayout;
class QLabel;
class VXDeviceCommand;

// A limit of a minimum/maximum pair: leaving it pulls it inside its partner's value.
class STUDIO_BARCODE_TEST_EXPORT SpinBoxFocusOut : public SpinBoxEx
{
    Q_OBJECT
public:
    explicit SpinBoxFocusOut(QWidget *parent = nullptr);
    QPointer<SpinBoxEx> lower, upper;

protected:
    void focusOutEvent(QFocusEvent *e) override;
};

struct STUDIO_BARCODE_TEST_EXPORT SelfLearningParam
{
    bool present = false;
    int maximum = 0, minimum = 0, value = 0;
    bool visible = false;
    QString code;
    QLabel *label = nullptr;
    QWidget *editor = nullptr;
    std::function<int()> read;
    std::function<void(int, int)> applyRange;
    std::function<void(int)> write;
};

class STUDIO_BARCODE_TEST_EXPORT SelfLearningForm : public WDialogEx
{
    Q_OBJECT
public:
    SelfLearningForm(QPointer<VXDeviceCommand> command, const QString &params,
                     const QString &initialParams, const QString &ranges, bool canSave,
                     QWidget *parent = nullptr);
    ~SelfLearningForm() override;

    // One range entry of the reader's text: exactly two numbers around one "-", never expanded.
    static bool readRange(const QString &entry, int *from, int *to);

    QString currentParams() const { return m_current; }
    QString paramText();
    void applyParamText(const QString &text);
    SelfLearningParam *param(const QString &code) const;
    int visibleRows() const;
    void saveToDevice();
    void start();
    void initialize() { applyParamText(m_initial); }

private:
    SelfLearningParam *addParam(const QString &code, const char *labelKey, QWidget *editor);
    SelfLearningParam *addCombo(const QString &code, const char *labelKey,
                                const QList<QPair<QString, int>> &items);
    SelfLearningParam *addSpin(const QString &code, const char *labelKey, SpinBoxEx *spin);
    SelfLearningParam *addSwitch(const QString &code, const char *labelKey);
    void updateDependants();
    void adjustHeight();

    QList<SelfLearningParam *> m_params;
    QGridLayout *m_grid = nullptr;
    const int m_rowHeight = 28;
    QString m_initial;
    QString m_current;
    QPointer<VXDeviceCommand> m_command;
};
