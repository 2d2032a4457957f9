/*
 * Edits one comparison: a name, a left operand, an operator and a right operand. Choosing the left
 * operand decides everything to its right, as its type selects the operators, the candidates
 * offered and the validator for a typed literal. The caller sets the candidates and fills the left
 * edit before showing the dialog, and reads the result with compareOp after it was accepted.
 */
#include "compareopeditdlg.h"

#include "comboboxex.h"
#include "toastlabel.h"
#include "vxcommoncontrols.h"
#include "vxi18nutil.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "workflowlogging.h"
#include "zqkitinputedit.h"
#include "zqkitinputitem.h"

#include <QBoxLayout>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {
using VXText::tr_;
} // namespace

CompareOpEditDlg::CompareOpEditDlg()
    : WDialogEx(nullptr)
{
    setObjectName(QStringLiteral("CompareOpEditDlg"));
    initLayout();
    initUi();
}

CompareOpEditDlg::~CompareOpEditDlg() { qCDebug(lcWorkflow) << "CompareOpEditDlg::~CompareOpEditDlg()..."; }

void CompareOpEditDlg::initUi()
{
    setFixedSize(400, 220);
    setTitle(tr_("#IDS_CompOperate_Editor"));
    setFooterButtons(true, true);
    setStyleSheet(QStringLiteral("QLabel{font-size:14px;}"));
    QWidget *main = contentWidget();
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(6, 12, 6, 6);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignTop);

    auto *nameRow = new QWidget(main);
    nameRow->setFixedHeight(40);
    auto *nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    auto *nameLabel = new QLabel(tr_("#IDS_CompName"), nameRow);
    nameLabel->setTextFormat(Qt::PlainText);
    m_name = new QLineEdit(nameRow);
    m_name->setObjectName(QStringLiteral("lnedName"));
    m_name->setFixedHeight(35);
    m_name->setMaxLength(15);
    VXUIHelper::setNoLeadingSpaceValidator(m_name);
    nameLayout->addWidget(nameLabel);
    nameLayout->addWidget(m_name, 1);
    layout->addWidget(nameRow);

    auto *content = new QLabel(tr_("#IDS_CompContent"), main);
    content->setTextFormat(Qt::PlainText);
    layout->addWidget(content);

    auto *operandRow = new QWidget(main);
    operandRow->setFixedHeight(35);
    auto *operandLayout = new QHBoxLayout(operandRow);
    operandLayout->setContentsMargins(0, 0, 0, 0);
    m_left = new ZqKitInputEdit(operandRow);
    m_left->setObjectName(QStringLiteral("editLeft"));
    m_operator = new ComboBoxEx(operandRow);
    m_operator->setObjectName(QStringLiteral("cmbOperator"));
    m_operator->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_operator->setFixedSize(45, 34);
    m_right = new ZqKitInputEdit(operandRow);
    m_right->setObjectName(QStringLiteral("editRight"));
    operandLayout->addWidget(m_left, 1);
    operandLayout->addWidget(m_operator);
    operandLayout->addWidget(m_right, 1);
    layout->addWidget(operandRow);

    // Spans the whole int range, so what it filters is text that is not an integer or does not fit
    // an int. Both validators belong to the dialog and are lent to the right edit as needed.
    m_intValidator = new QIntValidator(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), this);
    auto *floatValidator = new QDoubleValidator(this);
    // The camera reads a point as the decimal separator, whatever the desktop's language.
    QLocale c = QLocale::c();
    // Without this option the C locale would take a comma as a group separator. With it "1.5" is
    // accepted and "1,5" is not.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    floatValidator->setLocale(c);
    m_floatValidator = floatValidator;
    connect(m_left, &ZqKitInputEdit::selectChanged, this, &CompareOpEditDlg::OnEditorSelectChanged);
    connect(m_right, &ZqKitInputEdit::selectChanged, this, &CompareOpEditDlg::OnEditorSelectChanged);
}

// Refills an operand edit from scratch. The given candidates go in first, then the entries that
// belong to the mode. Uses nothing of a particular dialog, so the caller can prepare the left edit
// with it as well.
void CompareOpEditDlg::setupOperandEdit(ZqKitInputEdit *edit, const QString &mode, const QVariantList &candidates)
{
    if (!edit)
        return;
    edit->clear();
    edit->setMode(mode);
    QList<ZqKitInputItem *> items;
    for (const QVariant &v : candidates) {
        const VXFeatureInfo info = toFeatureInfo(v);
        auto *item = new ZqKitInputItem;
        // The feature's value becomes the id by which the operand is stored, and its name becomes
        // the type, which later arrives in OnEditorSelectChanged.
        item->id = info.value;
        item->text = info.text.toString();
        item->type = info.name;
        items << item;
    }
    if (!items.isEmpty())
        edit->addItems(items);
    // The items only carry the data into addItems and are freed here, so they must not be used
    // after this line.
    ZqKitInputItem::deleteAll(items);
    edit->addModeItems(mode);
}

// Numbers can be ordered, strings only tested for equality. An unknown type gives an empty list,
// which leaves the operator combo empty.
QStringList CompareOpEditDlg::operatorsFor(const QString &type)
{
    if (type == QLatin1String("int") || type == QLatin1String("float"))
        return {">", ">=", "==", "!=", "<", "<="};
    if (type == QLatin1String("char*"))
        return {"==", "!="};
    return {};
}

// Serves both edits and tells them apart by sender(), so it must run through a signal; a direct
// call would match neither branch. For example, a left operand of type "float" brings six
// operators and right candidates of type "float" only. If "FIXED" is then chosen on the right, the
// float validator is set.
void CompareOpEditDlg::OnEditorSelectChanged(QString id, QString text, QString type)
{
    Q_UNUSED(id)
    Q_UNUSED(text)
    if (sender() == m_left) {
        m_operator->clear();
        m_operator->addItems(operatorsFor(type));
        if (m_operator->count() > 0)
            m_operator->setCurrentIndex(0);
        QVariantList sameType;
        for (const QVariant &v : m_candidates)
            if (toFeatureInfo(v).name == type)
                sameType << v;
        // Kept apart too: the edit's own choice may reuse the property for the entry's type.
        m_leftType = type;
        m_right->setProperty("EditType", type);
        setupOperandEdit(m_right, QStringLiteral("DEPENDENCY FIXED"), sameType);
        // The validator belonged to the previous left type, and an int validator would reject a
        // literal such as "abc" for a "char*" operand.
        m_right->lineEdit()->setValidator(nullptr);
    } else if (sender() == m_right) {
        // Stays null for a dependency, whose text is a label and not a literal, and for a fixed
        // "char*" value, where any text is valid.
        QValidator *validator = nullptr;
        if (type == QLatin1String("FIXED")) {
            const QString &editType = m_leftType;
            if (editType == QLatin1String("int"))
                validator = m_intValidator;
            else if (editType == QLatin1String("float"))
                validator = m_floatValidator;
        }
        m_right->lineEdit()->setValidator(validator);
    }
}

// Each call makes a new random id, so call it once per accepted dialog and keep the result. An
// operand without a selection leaves its fields in data as they were.
void CompareOpEditDlg::compareOp(CompareOpData &data) const
{
    data.id = VXUIHelper::getRandString(8);
    data.name = m_name->text();
    data.op = m_operator->currentText();
    data.type = m_leftType;
    QString id;
    QString text;
    if (m_left->selection(id, text))
        data.left_dep_value = id;
    id.clear();
    text.clear();
    if (m_right->selection(id, text)) {
        // A literal has no id. Typing 10 gives an empty id and is stored as "FIXED" with "10",
        // while a chosen candidate is stored as "DEPENDENCY" with its id, since its text is only
        // for display.
        if (id.isEmpty()) {
            data.right_dep_type = QStringLiteral("FIXED");
            data.right_dep_value = text;
        } else {
            data.right_dep_type = QStringLiteral("DEPENDENCY");
            data.right_dep_value = id;
        }
    }
}

bool CompareOpEditDlg::onOk()
{
    // A literal still being typed ("-", "1e") is not a number the camera can compare with.
    const QLineEdit *right = m_right->lineEdit();
    // With no validator set, any text that is not empty will do.
    if (!m_name->text().isEmpty() && !right->text().isEmpty() && (!right->validator() || right->hasAcceptableInput()))
        return true;
    ToastLabel::toast(this, tr_("#IDS_CompOperate_Edit_Failed"), 3000, 12);
    return false;
}
