/*
 * Lets the user pick a communication interface and shows the codes to scan for it. The constructor
 * fills the list, creates the sheet and builds it once; after that a new selection or a click on
 * the check box runs buildSheet again. Each run clears the sheet and takes the interface from the
 * current list entry, so the list must be filled before the first run.
 */
#include "setcodedialog.h"

#include "comboboxex.h"
#include "makebarcodewidget.h"
#include "settingcodeencoder.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using VXText::tr_;

SetCodeDialog::SetCodeDialog(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("SetCodeDialog"));
    initLayout();
    setTitle(tr_("#IDS_SETUPSetting_INTERF"));
    setStyleSheet(MakeBarcodeWidget::dialogStyle());
    QWidget *body = contentWidget();
    auto *v = new QVBoxLayout(body);
    v->setSpacing(100);
    v->setContentsMargins(20, 0, 20, 20);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 10, 0, 0);
    row->setSpacing(20);
    auto *label = new QLabel(tr_("#ID_FRDTEXT_INTERF") + QLatin1Char(':'), body);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    interfaceBox = new ComboBoxEx(body);
    interfaceBox->setObjectName(QStringLiteral("interfaceBox"));
    interfaceBox->setMinimumWidth(300);
    m_nForm = new QCheckBox(tr_("#IDS_SETUPN_CHECK"), body);
    m_nForm->setObjectName(QStringLiteral("checkSetupN"));
    row->addWidget(label, 1);
    row->addWidget(interfaceBox, 3, Qt::AlignLeft);
    row->addWidget(m_nForm, 1);
    v->addLayout(row);
    // The fill changes the current index, so it runs before currentIndexChanged is connected:
    // buildSheet would otherwise use sheetWidget while it is still null.
    fillInterfaceList(interfaceBox);
    QWidget *scroll = nullptr;
    sheetWidget = MakeBarcodeWidget::inScrollArea(body, &scroll);
    v->addWidget(scroll, 0, Qt::AlignHCenter);
    sheetWidget->setRatio(3, 2);
    sheetWidget->setTextOptions(true, false);
    sheetWidget->setSpacing(100);
    sheetWidget->useESetupCodes = !m_nForm->isChecked();
    // The clicked signal comes from user action, not from setChecked, so code that sets the box
    // must update useESetupCodes and call buildSheet itself.
    connect(m_nForm, &QCheckBox::clicked, this, [this](bool on) {
        sheetWidget->useESetupCodes = !on;
        buildSheet();
    });
    connect(interfaceBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { buildSheet(); });
    buildSheet();
    resize(860, 820);
}

void SetCodeDialog::fillInterfaceList(ComboBoxEx *box)
{
    const QString text = tr_("#ID_STLIST_INTERF");
    // A text equal to its own key counts as no translation; the box then keeps its present
    // content, as it does when parsing fails.
    if (text.isEmpty() || text == QLatin1String("#ID_STLIST_INTERF"))
        return;
    QVariantList entries;
    if (!parseStringList(text, &entries))
        return;
    box->clear();
    QString current;
    const QFontMetrics fm(box->font());
    int widest = 0;
    for (const QVariant &v : qAsConst(entries)) {
        const VXFeatureInfo e = v.value<VXFeatureInfo>();
        const QString shown = e.text.toString();
        box->addItem(shown, e.value);
        widest = qMax(widest, fm.horizontalAdvance(shown));
        if (e.value == QLatin1String("8"))
            current = shown;
    }
    box->setMinimumWidth(widest + 15);
    box->view()->setMinimumWidth(widest + 15);
    // The entry with value 8 is preselected by its shown text; without one, the first entry is
    // taken.
    const int i = current.isEmpty() ? 0 : box->findText(current);
    box->setCurrentIndex(qMax(i, 0));
}

void SetCodeDialog::buildSheet()
{
    sheetWidget->setCodeType(SettingCodeType_Code128);
    sheetWidget->clearCodes();
    sheetWidget->beginSheet();
    SettingCodeEntry e;
    const QString code = QStringLiteral("@INTERF%1;").arg(interfaceBox->currentData().toString());
    // For value 8 the code is "@INTERF8;". The caption is set after the call, which would
    // overwrite it with that raw text. If encoding fails, the sheet shows the opening code without
    // an interface code.
    if (makeSettingCodeImage(SettingCodeType_Code128, code, e)) {
        e.caption = interfaceBox->currentText();
        sheetWidget->addCode(e, false);
    }
    sheetWidget->endSheet(false);
}
