#include "selflearningform.h"

#include "barcodelogging.h"
#include "comboboxex.h"
#include "toastlabel.h"
#include "togglebutton.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxsplit.h"
#include "vxtr.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

using VXText::tr_;

namespace {
const QString kSpinName = QStringLiteral("SelfLearningFormspinbox");
}

SpinBoxFocusOut::SpinBoxFocusOut(QWidget *parent) : SpinBoxEx(parent) { m_clampToMaximum = true; }

void SpinBoxFocusOut::focusOutEvent(QFocusEvent *e)
{
    // Both bounds are compared with the value as it was before either change.
    interpretText();
    const int before = value();
    if (lower && before < lower->value())
        setValue(lower->value());
    if (upper && before > upper->value())
        setValue(upper->value());
    SpinBoxEx::focusOutEvent(e);
}

SelfLearningForm::SelfLearningForm(QPointer<VXDeviceCommand> command, const QString &params,
                                   const QString &initialParams, const QString &ranges,
                                   bool canSave, QWidget *parent)
    : WDialogEx(parent), m_initial(initialParams), m_current(params), m_command(command)
{
    setObjectName(QStringLiteral("SelfLearningForm"));
    initLayout();
    setTitle(tr_("#IDS_SelfLearning"));
    setMinimumSize(100, 40);
    if (!m_command)
        return;
    auto *main = new QVBoxLayout(contentWidget());
    main->setContentsMargins(10, 0, 10, 10);
    auto *content = new QWidget(contentWidget());
    content->setObjectName(QStringLiteral("widgetParams"));
    m_grid = new QGridLayout(content);
    m_grid->setSpacing(8);
    main->addWidget(content);

    const bool libs = m_command->capabilities().isSupportMPCADD();
    addCombo(QStringLiteral("AN"), "#IDS_SelfLearning_Mode",
             {{tr_("#IDS_FastAndIndepth"), 0}, {tr_("#IDS_Fast"), 1}, {tr_("#IDS_Indepth"), 2}});
    // The mode list is refilled from the range, each value named from the same list.
    {
        SelfLearningParam *p = m_params.last();
        auto *combo = static_cast<ComboBoxEx *>(p->editor);
        const QStringList names{tr_("#IDS_FastAndIndepth"), tr_("#IDS_Fast"), tr_("#IDS_Indepth")};
        p->applyRange = [combo, names](int from, int to) {
            combo->clear();
            for (int v = std::max(from, 0); v <= to && v < names.size(); ++v)
                combo->addItem(names.at(v), v);
        };
    }
    addCombo(QStringLiteral("AA"), "#IDS_BarcodeForm", {{tr_("#IDS_Static"), 0}, {tr_("#IDS_Dynamic"), 1}});
    addSpin(QStringLiteral("AB"), "#IDS_CodeSystemWidth_mil", new SpinBoxEx);
    addSpin(QStringLiteral("AC"), "#IDS_MovingSpeed_mmps", new SpinBoxEx);
    addCombo(QStringLiteral("AD"), "#IDS_BarcodeType",
             {{tr_("#IDS_All"), 0}, {QStringLiteral("1D"), 1}, {QStringLiteral("2D"), 2}});
    addCombo(QStringLiteral("AE"), "#IDS_OptimizeBrightness", {{tr_("#IDS_Auto"), 0}, {tr_("#IDS_Manual"), 1}});
    auto *af = new SpinBoxFocusOut, *ag = new SpinBoxFocusOut, *ah = new SpinBoxFocusOut,
         *ai = new SpinBoxFocusOut;
    af->upper = ag;
    ag->lower = af;
    ah->upper = ai;
    ai->lower = ah;
    addSpin(QStringLiteral("AF"), "#IDS_MinExposureTime_ms", af);
    addSpin(QStringLiteral("AG"), "#IDS_MaxExposureTime_ms", ag);
    addSpin(QStringLiteral("AH"), "#IDS_MinGain", ah);
    addSpin(QStringLiteral("AI"), "#IDS_MaxGain", ai);
    addSwitch(QStringLiteral("AJ"), "#IDS_CircularLight");
    addSwitch(QStringLiteral("AK"), "#IDS_Prepro");
    addSwitch(QStringLiteral("AL"), "#IDS_ImageCompress");
    addCombo(QStringLiteral("AO"), "#IDS_Complexity",
             {{tr_("#IDS_Low"), 0}, {tr_("#IDS_Middle"), 1}, {tr_("#IDS_Hight"), 2}});
    addSwitch(QStringLiteral("AP"), "#IDS_Denoise");
    addSwitch(QStringLiteral("AQ"), "#IDS_RemoveDarkCorners");
    {
        SelfLearningParam *p = addCombo(QStringLiteral("AM"),
                                        libs ? "#IDS_SelectConfigLib" : "#IDS_ExposureCombSettings", {});
        auto *combo = static_cast<ComboBoxEx *>(p->editor);
        QPointer<VXDeviceCommand> cmd = m_command;
        p->applyRange = [combo, cmd, libs](int from, int to) {
            combo->clear();
            if (libs) {
                if (cmd && cmd->capabilities().isSupportMPCQL0())
                    combo->addItem(tr_("#IDS_CurrentConfigLib"), 0);
                if (cmd) {
                    int position = 1;
                    const QMap<int, QString> names = cmd->journal().configLibNames();
                    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
                        combo->addItem(QString::number(it.key()), position++);
                }
            } else {
                for (int v = from; v <= to; ++v)
                    combo->addItem(QString::number(v), v);
            }
        };
    }

    main->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *buttons = new QWidget(contentWidget());
    buttons->setObjectName(QStringLiteral("widgetButtons"));
    buttons->setFixedHeight(m_rowHeight);
    auto *h = new QHBoxLayout(buttons);
    h->setContentsMargins(0, 0, 0, 0);
    if (canSave) {
        auto *save = new QPushButton(tr_("#IDS_Save"), buttons);
        save->setObjectName(QStringLiteral("btnSave"));
        connect(save, &QPushButton::clicked, this, &SelfLearningForm::saveToDevice);
        h->addWidget(save);
    }
    auto *init = new QPushButton(tr_("#IDS_Initialize"), buttons);
    init->setObjectName(QStringLiteral("btnInitialize"));
    connect(init, &QPushButton::clicked, this, &SelfLearningForm::initialize);
    h->addWidget(init);
    auto *startButton = new QPushButton(tr_("#IDS_Start"), buttons);
    startButton->setObjectName(QStringLiteral("btnStart"));
    connect(startButton, &QPushButton::clicked, this, &SelfLearningForm::start);
    h->addWidget(startButton);
    main->addWidget(buttons);

    // Ranges are split, never expanded: an entry is exactly two numbers around one "-".
    const VXSplit split(ranges, false);
    for (int i = m_params.size() - 1; i >= 0; --i) {
        SelfLearningParam *p = m_params.at(i);
        const QString entry = split.value(p->code);
        if (!entry.isEmpty()) {
            int from = 0, to = 0;
            if (!readRange(entry, &from, &to)) {
                p->present = false;
            } else {
                p->minimum = from;
                p->maximum = to;
                p->present = true;
                p->visible = !(p->code == QLatin1String("AM") && libs);
                if (p->applyRange)
                    p->applyRange(from, to);
            }
        }
        p->label->setVisible(p->visible);
        p->editor->setVisible(p->visible);
    }
    applyParamText(m_current);
    updateDependants();
    for (const char *code : {"AA", "AE"}) {
        SelfLearningParam *p = param(QLatin1String(code));
        auto *combo = static_cast<ComboBoxEx *>(p->editor);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, p, combo](int) {
            p->value = combo->currentData().toInt();
            updateDependants();
            adjustHeight();
        });
    }
    adjustHeight();
}

SelfLearningForm::~SelfLearningForm()
{
    qDeleteAll(m_params);
    qCDebug(lcBarcode) << "SelfLearningForm::~SelfLearningForm";
}

SelfLearningParam *SelfLearningForm::addParam(const QString &code, const char *labelKey, QWidget *editor)
{
    auto *p = new SelfLearningParam;
    p->code = code;
    p->label = new QLabel(tr_(labelKey), this);
    p->label->setFixedHeight(m_rowHeight);
    p->editor = editor;
    editor->setFixedHeight(m_rowHeight);
    m_params.append(p);
    const int row = m_params.size();
    m_grid->addWidget(p->label, row, 0);
    m_grid->addWidget(editor, row, 1, Qt::AlignRight);
    return p;
}

SelfLearningParam *SelfLearningForm::addCombo(const QString &code, const char *labelKey,
                                              const QList<QPair<QString, int>> &items)
{
    auto *combo = new ComboBoxEx(this);
    combo->setObjectName(QStringLiteral("combo") + code);
    combo->setFixedWidth(160);
    for (const auto &item : items)
        combo->addItem(item.first, item.second);
    SelfLearningParam *p = addParam(code, labelKey, combo);
    p->read = [combo] { return combo->currentData().toInt(); };
    p->write = [combo](int v) {
        const int at = combo->findData(v);
        if (at >= 0)
            combo->setCurrentIndex(at);
    };
    return p;
}

SelfLearningParam *SelfLearningForm::addSpin(const QString &code, const char *labelKey, SpinBoxEx *spin)
{
    spin->setParent(this);
    spin->setObjectName(kSpinName);
    spin->m_clampToMaximum = true;
    spin->setFixedWidth(160);
    SelfLearningParam *p = addParam(code, labelKey, spin);
    p->read = [spin] { return spin->value(); };
    p->applyRange = [spin](int from, int to) { spin->setRange(from, to); };
    p->write = [spin](int v) { spin->setValue(v); };
    return p;
}

SelfLearningParam *SelfLearningForm::addSwitch(const QString &code, const char *labelKey)
{
    auto *toggle = new ToggleButton(this);
    toggle->setObjectName(QStringLiteral("switch") + code);
    toggle->setFixedWidth(72);
    toggle->setMaximumHeight(m_rowHeight);
    SelfLearningParam *p = addParam(code, labelKey, toggle);
    p->read = [toggle] { return toggle->isChecked() ? 1 : 0; };
    p->write = [toggle](int v) { toggle->setChecked(v != 0); };
    return p;
}

SelfLearningParam *SelfLearningForm::param(const QString &code) const
{
    for (SelfLearningParam *p : m_params) {
        if (p->code == code)
            return p;
    }
    return nullptr;
}

bool SelfLearningForm::readRange(const QString &entry, int *from, int *to)
{
    const QStringList parts = entry.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return false;
    bool okFrom = false, okTo = false;
    *from = parts.at(0).toInt(&okFrom);
    *to = parts.at(1).toInt(&okTo);
    return okFrom && okTo;
}

void SelfLearningForm::applyParamText(const QString &text)
{
    const VXSplit split(text, false);
    for (SelfLearningParam *p : qAsConst(m_params)) {
        const QString entry = split.value(p->code);
        if (!p->present || entry.isEmpty())
            continue;
        int v = entry.toInt();
        if (p->editor->objectName() == kSpinName)
            v = qBound(p->minimum, v, p->maximum);
        p->value = v;
        if (p->write)
            p->write(v);
    }
}

QString SelfLearningForm::paramText()
{
    QList<SelfLearningParam *> sorted;
    for (SelfLearningParam *p : qAsConst(m_params)) {
        if (!p->present)
            continue;
        if (p->read)
            p->value = p->read();
        sorted.append(p);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const SelfLearningParam *a, const SelfLearningParam *b) { return a->code < b->code; });
    QString text;
    for (const SelfLearningParam *p : qAsConst(sorted))
        text += QString::number(p->value) + p->code;
    return text;
}

void SelfLearningForm::updateDependants()
{
    auto showIf = [this](const char *driver, std::initializer_list<const char *> codes) {
        SelfLearningParam *d = param(QLatin1String(driver));
        const bool show = d && d->value != 0;
        for (const char *code : codes) {
            SelfLearningParam *p = param(QLatin1String(code));
            // Rows the range text leaves out stay hidden.
            p->visible = show && p->present;
            p->label->setVisible(p->visible);
            p->editor->setVisible(p->visible);
        }
    };
    showIf("AE", {"AF", "AG", "AH", "AI"});
    showIf("AA", {"AB", "AC"});
}

int SelfLearningForm::visibleRows() const
{
    return int(std::count_if(m_params.begin(), m_params.end(), [](const SelfLearningParam *p) { return p->visible; }));
}

void SelfLearningForm::adjustHeight() { resize(460, std::max(28 + 38 * visibleRows() + 60, 160)); }

void SelfLearningForm::start()
{
    m_current = paramText();
    accept();
    setResult(11);
}

void SelfLearningForm::saveToDevice()
{
    const QString text = paramText();
    if (!m_command)
        return;
    QByteArray answer;
    const EDataResult result = m_command->queue().sendCommand(
        DataProtocolShort, QStringLiteral("@ATLPAS"), answer, text.toUtf8());
    if (result != DataResultAck) {
        ToastLabel::toast(this, tr_("#IDS_Save_Failed"), 3000, 12);
        return;
    }
    ToastLabel::toast(this, tr_("#IDS_Save_Success"), 3000, 12);
    m_current = text;
    if (m_command
        && m_command->values().updateTagValue(QStringLiteral("ATLPAS"), answer + char(0x06)))
        m_command->journal().removeChangedCmd(QStringLiteral("ATLPAS"));
    accept();
    setResult(10);
}
