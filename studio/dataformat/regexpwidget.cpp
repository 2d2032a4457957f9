#include "regexpwidget.h"

#include "regexpdialog.h"
#include "vxi18nutil.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
using VXText::tr_;

// Texts with "\n" written out as two characters get their line breaks.
QString withBreaks(const QString &key)
{
    return tr_(key).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(28);
    return b;
}
} // namespace

RegExpWidget::RegExpWidget(bool stacked, QWidget *parent)
    : QWidget(parent), ui(new Ui::RegExpWidget), m_stacked(stacked)
{
    qRegisterMetaType<RegExpItem>("RegExpItem");
    buildForm(stacked);
    buildCatalogue();
    for (auto it = m_buttonItems.cbegin(); it != m_buttonItems.cend(); ++it) {
        connect(it.key(), &QPushButton::clicked, this, &RegExpWidget::slot_ButtonRegExpClick);
        if (!it.value().pattern.isEmpty())
            m_patternItems.insert(it.value().pattern, it.value());
    }
    m_catalogue.patternItems = m_patternItems;
    m_catalogue.customName = tr_(QStringLiteral("#IDS_REGEXP_CUSTOM_FIXED_CHAR"));
    m_catalogue.orName = tr_(QStringLiteral("#IDS_REGEXP_OR"));
    m_catalogue.groupStartName = tr_(QStringLiteral("#IDS_REGEXP_GROUP_START"));
    m_catalogue.groupEndName = tr_(QStringLiteral("#IDS_REGEXP_GROUP_END"));
    ui->pushButton_OK->setFocus();
    ui->textEdit_matchResult->setReadOnly(true);
    connect(ui->pushButton_testMatch, &QPushButton::clicked, this, &RegExpWidget::testMatch);
    connect(ui->pushButton_delete, &QPushButton::clicked, this, &RegExpWidget::deleteRow);
    connect(ui->pushButton_clear, &QPushButton::clicked, this, &RegExpWidget::clearRows);
    connect(ui->pushButton_Up, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(ui->pushButton_Down, &QPushButton::clicked, this, [this] { moveRow(1); });
    connect(ui->pushButton_OK, &QPushButton::clicked, this, &RegExpWidget::accept);
    connect(ui->listWidget_result, &QListWidget::itemDoubleClicked, this, &RegExpWidget::editRow);
}

RegExpWidget::~RegExpWidget()
{
    delete ui;
}

void RegExpWidget::buildForm(bool stacked)
{
    ui->label_title_1 = new QLabel(tr_(QStringLiteral("#IDS_REGEXP_TITLE1")), this);
    ui->label_title_2 = new QLabel(tr_(QStringLiteral("#IDS_REGEXP_TITLE2")), this);
    ui->label_title_1->setObjectName(QStringLiteral("label_title_1"));
    ui->label_title_2->setObjectName(QStringLiteral("label_title_2"));
    ui->label_title_2->setWordWrap(true);
    QFont bold = ui->label_title_1->font();
    bold.setBold(true);
    ui->label_title_1->setFont(bold);

    ui->groupBox_character_classes = new QGroupBox(tr_(QStringLiteral("#IDS_REGEXP_REPEATABLE")), this);
    ui->groupBox_character_classes->setObjectName(QStringLiteral("groupBox_character_classes"));
    ui->groupBox_fixed = new QGroupBox(tr_(QStringLiteral("#IDS_REGEXP_FIXED_CHARACTERS")), this);
    ui->groupBox_fixed->setObjectName(QStringLiteral("groupBox_fixed"));
    ui->groupBox_structure = new QGroupBox(tr_(QStringLiteral("#IDS_REGEXP_STRUCTURE_SYMBOLS")), this);
    ui->groupBox_structure->setObjectName(QStringLiteral("groupBox_structure"));
    new QGridLayout(ui->groupBox_character_classes);
    auto *fixedGrid = new QGridLayout(ui->groupBox_fixed);
    fixedGrid->setSpacing(4);
    auto *structure = new QGridLayout(ui->groupBox_structure);
    ui->label_examples = new QLabel(withBreaks(QStringLiteral("#IDS_REGEXP_EXAMPLES")), ui->groupBox_structure);
    ui->label_examples->setObjectName(QStringLiteral("label_examples"));
    ui->label_examples->setWordWrap(true);
    ui->label_examples->setTextFormat(Qt::PlainText);
    structure->addWidget(ui->label_examples, 1, 0, 1, 4);

    ui->widget = new QWidget(this);
    ui->widget->setObjectName(QStringLiteral("widget"));
    auto *right = new QVBoxLayout(ui->widget);
    right->setContentsMargins(0, 0, 0, 0);
    ui->label_generatedRegex = new QLabel(tr_(QStringLiteral("#IDS_REGEXP_GENERATED_REGEX")), ui->widget);
    ui->label_generatedRegex->setObjectName(QStringLiteral("label_generatedRegex"));
    right->addWidget(ui->label_generatedRegex);
    auto *patternRow = new QHBoxLayout;
    ui->lineEdit_generatedRegex = new QLineEdit(ui->widget);
    ui->lineEdit_generatedRegex->setObjectName(QStringLiteral("lineEdit_generatedRegex"));
    ui->lineEdit_generatedRegex->setMinimumHeight(30);
    ui->pushButton_testMatch = makeButton(ui->widget, QStringLiteral("pushButton_testMatch"),
                                          tr_(QStringLiteral("#IDS_REGEXP_TEST_MATCH")));
    ui->pushButton_testMatch->setMinimumWidth(100);
    patternRow->addWidget(ui->lineEdit_generatedRegex, 1);
    patternRow->addWidget(ui->pushButton_testMatch);
    right->addLayout(patternRow);
    auto *listRow = new QHBoxLayout;
    ui->listWidget_result = new QListWidget(ui->widget);
    ui->listWidget_result->setObjectName(QStringLiteral("listWidget_result"));
    ui->listWidget_result->setMinimumHeight(160);
    listRow->addWidget(ui->listWidget_result, 1);
    auto *column = new QVBoxLayout;
    ui->pushButton_Up = makeButton(ui->widget, QStringLiteral("pushButton_Up"), tr_(QStringLiteral("#IDS_MoveUp")));
    ui->pushButton_Down = makeButton(ui->widget, QStringLiteral("pushButton_Down"), tr_(QStringLiteral("#IDS_MoveDown")));
    ui->pushButton_delete = makeButton(ui->widget, QStringLiteral("pushButton_delete"), tr_(QStringLiteral("#IDS_Remove")));
    ui->pushButton_clear = makeButton(ui->widget, QStringLiteral("pushButton_clear"), tr_(QStringLiteral("#IDS_Clear")));
    ui->pushButton_OK = makeButton(ui->widget, QStringLiteral("pushButton_OK"), tr_(QStringLiteral("#IDS_OK")));
    for (QPushButton *b : {ui->pushButton_Up, ui->pushButton_Down, ui->pushButton_delete, ui->pushButton_clear})
        column->addWidget(b);
    column->addStretch();
    column->addWidget(ui->pushButton_OK);
    for (QPushButton *b : {ui->pushButton_Up, ui->pushButton_Down, ui->pushButton_delete, ui->pushButton_clear, ui->pushButton_OK})
        b->setMinimumWidth(100);
    listRow->addLayout(column);
    right->addLayout(listRow, 1);
    ui->label_testText = new QLabel(tr_(QStringLiteral("#IDS_REGEXP_TEST_TEXT")), ui->widget);
    ui->label_testText->setObjectName(QStringLiteral("label_testText"));
    ui->textEdit_testText = new QPlainTextEdit(ui->widget);
    ui->textEdit_testText->setObjectName(QStringLiteral("textEdit_testText"));
    ui->textEdit_testText->setMinimumHeight(80);
    ui->label_matchResult = new QLabel(tr_(QStringLiteral("#IDS_REGEXP_MATCH_RESULT")), ui->widget);
    ui->label_matchResult->setObjectName(QStringLiteral("label_matchResult"));
    ui->textEdit_matchResult = new QTextEdit(ui->widget);
    ui->textEdit_matchResult->setObjectName(QStringLiteral("textEdit_matchResult"));
    ui->textEdit_matchResult->setAcceptRichText(false);
    ui->textEdit_matchResult->setMinimumHeight(80);
    right->addWidget(ui->label_testText);
    right->addWidget(ui->textEdit_testText);
    right->addWidget(ui->label_matchResult);
    right->addWidget(ui->textEdit_matchResult);

    auto *left = new QVBoxLayout;
    left->addWidget(ui->label_title_1);
    left->addWidget(ui->label_title_2);
    left->addWidget(ui->groupBox_character_classes);
    left->addWidget(ui->groupBox_fixed);
    left->addWidget(ui->groupBox_structure);
    if (stacked) {
        auto *top = new QVBoxLayout(this);
        top->addLayout(left);
        top->addWidget(ui->widget, 1);
    } else {
        left->addStretch();
        auto *top = new QHBoxLayout(this);
        top->addLayout(left, 3);
        top->addWidget(ui->widget, 2);
    }
}

void RegExpWidget::buildCatalogue()
{
    auto *classes = static_cast<QGridLayout *>(ui->groupBox_character_classes->layout());
    struct ClassRow
    {
        const char *name;
        const char *key;
        const char *pattern;
    };
    static const ClassRow classRows[] = {
        {"pushButton_digit", "#IDS_REGEXP_DIGIT", "[0-9]"},
        {"pushButton_upper", "#IDS_REGEXP_UPPER", "[A-Z]"},
        {"pushButton_lower", "#IDS_REGEXP_LOWER", "[a-z]"},
        {"pushButton_upper_lower", "#IDS_REGEXP_UPPER_LOWER", "[A-Za-z]"},
        {"pushButton_any", "#IDS_REGEXP_ANY", "."},
        {"pushButton_digit_upper", "#IDS_REGEXP_DIGIT_UPPER", "[0-9A-Z]"},
        {"pushButton_digit_lower", "#IDS_REGEXP_DIGIT_LOWER", "[0-9a-z]"},
        {"pushButton_digit_upper_lower", "#IDS_REGEXP_DIGIT_UPPER_LOWER", "[0-9A-Za-z]"},
    };
    for (int i = 0; i < 8; ++i) {
        const QString caption = tr_(QString::fromLatin1(classRows[i].key));
        QPushButton *b = makeButton(ui->groupBox_character_classes, QString::fromLatin1(classRows[i].name), caption);
        classes->addWidget(b, i / 4, i % 4);
        m_buttonItems.insert(b, RegExpItem(caption, QString::fromLatin1(classRows[i].pattern), QStringLiteral("  "), true, false));
    }

    auto *fixed = static_cast<QGridLayout *>(ui->groupBox_fixed->layout());
    const QString fixedName = tr_(QStringLiteral("#IDS_REGEXP_FIXED"));
    const auto addFixed = [&](const QString &name, const QString &caption, const QString &pattern, const QString &text,
                              int row, int col, int span = 1) {
        QPushButton *b = makeButton(ui->groupBox_fixed, name, caption);
        b->setMinimumWidth(30);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        fixed->addWidget(b, row, col, 1, span);
        m_buttonItems.insert(b, RegExpItem(fixedName, pattern, text, true, false));
    };
    for (int d = 0; d < 10; ++d) {
        const QString c = QString::number(d);
        addFixed(QStringLiteral("pushButton_") + c, c, c, c, 0, d);
    }
    const QString space = tr_(QStringLiteral("#IDS_REGEXP_SPAC"));
    addFixed(QStringLiteral("pushButton_spac"), space, QStringLiteral("\\ "), space, 0, 10, 3);
    for (int i = 0; i < 26; ++i) {
        const QString upper(QChar('A' + i)), lower(QChar('a' + i));
        addFixed(QStringLiteral("pushButton_") + upper, upper, upper, upper, i < 13 ? 2 : 3, i % 13);
        addFixed(QStringLiteral("pushButton_") + lower, lower, lower, lower, i < 13 ? 5 : 6, i % 13);
    }
    static const char *const specials[11][2] = {{"_", "_"}, {"-", "\\-"}, {".", "\\."}, {"/", "/"}, {"\\", "\\\\"},
                                                 {"<", "<"}, {">", ">"}, {"*", "\\*"}, {"#", "\\#"}, {"+", "\\+"},
                                                 {"\xc2\xa5", "\xc2\xa5"}};
    for (int i = 0; i < 11; ++i) {
        const QString caption = QString::fromUtf8(specials[i][0]);
        const QString pattern = QString::fromUtf8(specials[i][1]);
        addFixed(QStringLiteral("pushButton_special_%1").arg(i + 1), caption, pattern, pattern, 8, i);
    }
    QPushButton *custom = makeButton(ui->groupBox_fixed, QStringLiteral("pushButton_special_12"), tr_(QStringLiteral("#IDS_Custom")));
    fixed->addWidget(custom, 8, 11, 1, 2);
    m_buttonItems.insert(custom, RegExpItem(tr_(QStringLiteral("#IDS_REGEXP_CUSTOM_FIXED_CHAR")), QString(), QString(), true, true));
    for (int row : {1, 4, 7})
        fixed->setRowMinimumHeight(row, 6);

    auto *structure = static_cast<QGridLayout *>(ui->groupBox_structure->layout());
    struct StructureRow
    {
        const char *caption;
        const char *nameKey;
        const char *tipKey;
    };
    static const StructureRow structureRows[] = {
        {"(", "#IDS_REGEXP_GROUP_START", "#IDS_REGEXP_GROUP_TOOLTIP_START"},
        {"|", "#IDS_REGEXP_OR", "#IDS_REGEXP_GROUP_TOOLTIP_OR"},
        {")", "#IDS_REGEXP_GROUP_END", "#IDS_REGEXP_GROUP_TOOLTIP_END"},
    };
    for (int i = 0; i < 3; ++i) {
        const QString symbol = QString::fromLatin1(structureRows[i].caption);
        QPushButton *b = makeButton(ui->groupBox_structure, QStringLiteral("pushButton_structure_%1").arg(i + 1), symbol);
        b->setToolTip(withBreaks(QString::fromLatin1(structureRows[i].tipKey)));
        // Style sheets without padding size a button to its caption: a one-character caption
        // would leave a sliver nobody can hit.
        b->setMinimumWidth(60);
        structure->addWidget(b, 0, i);
        m_buttonItems.insert(b, RegExpItem(tr_(QString::fromLatin1(structureRows[i].nameKey)), symbol, symbol, false, false));
    }
    structure->setColumnStretch(3, 1);
}

QPushButton *RegExpWidget::blockButton(const QString &objectName) const
{
    for (auto it = m_buttonItems.cbegin(); it != m_buttonItems.cend(); ++it)
        if (it.key()->objectName() == objectName)
            return it.key();
    return nullptr;
}

void RegExpWidget::slot_ButtonRegExpClick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button || !m_buttonItems.contains(button))
        return;
    RegExpItem &item = m_buttonItems[button];
    if (item.custom) {
        RegExpCustomFixedCharactersDialog dlg(this);
        if (dlg.exec() != QDialog::Accepted)
            return;
        item.pattern = dlg.m_pattern;
        item.text = dlg.m_text;
    }
    if (item.repeatable) {
        RegExpCustomCountDialog dlg(this);
        dlg.setTitle(item.name + QLatin1Char(' ') + item.text);
        if (dlg.exec() != QDialog::Accepted)
            return;
        item.quantifier = dlg.m_quantifier;
        item.quantifierText = dlg.m_quantifierText;
    }
    addItem(item);
    showPattern();
}

void RegExpWidget::addItem(const RegExpItem &item)
{
    auto *row = new QListWidgetItem(RegExpItem::displayText(item));
    row->setData(Qt::UserRole, QVariant::fromValue(item));
    ui->listWidget_result->insertItem(ui->listWidget_result->count(), row);
    ui->listWidget_result->scrollToBottom();
}

bool RegExpWidget::findItemByPattern(const QString &pattern, RegExpItem &item) const
{
    const auto it = m_patternItems.constFind(pattern);
    if (it == m_patternItems.constEnd())
        return false;
    item = it.value();
    return true;
}

void RegExpWidget::parseRegExp(const QString &pattern)
{
    for (const RegExpItem &item : parseRegExpItems(pattern, m_catalogue))
        addItem(item);
}

void RegExpWidget::setRegExp(const QString &pattern)
{
    parseRegExp(pattern);
    showPattern();
}

QList<RegExpItem> RegExpWidget::items() const
{
    QList<RegExpItem> out;
    for (int i = 0; i < ui->listWidget_result->count(); ++i) {
        const QVariant data = ui->listWidget_result->item(i)->data(Qt::UserRole);
        if (data.canConvert<RegExpItem>())
            out << data.value<RegExpItem>();
    }
    return out;
}

QString RegExpWidget::generateRegExp() const
{
    return generateRegExpText(items());
}

void RegExpWidget::showPattern()
{
    ui->lineEdit_generatedRegex->setText(generateRegExp());
}

void RegExpWidget::editRow()
{
    QListWidgetItem *row = ui->listWidget_result->currentItem();
    if (!row || !row->data(Qt::UserRole).canConvert<RegExpItem>())
        return;
    RegExpItem item = row->data(Qt::UserRole).value<RegExpItem>();
    if (!item.repeatable)
        return;
    RegExpCustomCountDialog dlg(this);
    dlg.setTitle(item.name + QLatin1Char(' ') + item.text);
    if (dlg.exec() != QDialog::Accepted)
        return;
    item.quantifier = dlg.m_quantifier;
    item.quantifierText = dlg.m_quantifierText;
    row->setData(Qt::UserRole, QVariant::fromValue(item));
    row->setText(RegExpItem::displayText(item));
    showPattern();
}

void RegExpWidget::moveRow(int step)
{
    QListWidget *list = ui->listWidget_result;
    const int current = list->currentRow();
    if (current < 0)
        return;
    const int target = qBound(0, current + step, list->count() - 1);
    if (target != current) {
        QListWidgetItem *row = list->takeItem(current);
        list->insertItem(target, row);
    }
    list->setCurrentRow(target);
    showPattern();
}

void RegExpWidget::deleteRow()
{
    QListWidget *list = ui->listWidget_result;
    if (list->count() == 0)
        return;
    const int row = list->currentRow() >= 0 ? list->currentRow() : list->count() - 1;
    delete list->takeItem(row);
    showPattern();
}

void RegExpWidget::clearRows()
{
    if (ui->listWidget_result->count() == 0)
        return;
    ui->listWidget_result->clear();
    ui->lineEdit_generatedRegex->clear();
}

void RegExpWidget::placeCursor(int offset)
{
    if (offset == -1)
        return;
    ui->lineEdit_generatedRegex->setFocus(Qt::OtherFocusReason);
    ui->lineEdit_generatedRegex->setCursorPosition(qMax(0, offset - 1));
}

void RegExpWidget::testMatch()
{
    const QString pattern = ui->lineEdit_generatedRegex->text();
    QString message;
    int offset = -1;
    if (!RegExpDialog::validateRegExp(pattern, message, offset)) {
        ui->textEdit_matchResult->setPlainText(message);
        placeCursor(offset);
        return;
    }
    const QRegularExpression re(pattern);
    ui->textEdit_matchResult->clear();
    int counter = 0;
    const QStringList lines = ui->textEdit_testText->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        QRegularExpressionMatchIterator it = re.globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(0).isEmpty())
                continue;
            ++counter;
            ui->textEdit_matchResult->append(
                QStringLiteral("%1 %2: %3").arg(tr_(QStringLiteral("#IDS_REGEXP_MATCH"))).arg(counter).arg(m.captured(0)));
            break;
        }
    }
    if (counter == 0)
        ui->textEdit_matchResult->setPlainText(tr_(QStringLiteral("#IDS_REGEXP_NO_MATCHES")));
}

void RegExpWidget::accept()
{
    const QString pattern = ui->lineEdit_generatedRegex->text();
    QString message;
    int offset = -1;
    if (!RegExpDialog::validateRegExp(pattern, message, offset)) {
        WMessageBox::showMessage(tr_(QStringLiteral("#IDS_Tips")), message, tr_(QStringLiteral("#IDS_MessageBox_OK")), 350,
                                 nullptr);
        placeCursor(offset);
        return;
    }
    m_regExp = pattern;
    emit signal_ok();
}
