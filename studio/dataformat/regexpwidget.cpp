/*
 * Lets the user build a regular expression from buttons, try it on sample text and confirm it.
 * Clicking a block button may open dialogs for its characters and count, then appends a list row
 * that carries the finished block as item data. Each change made through the buttons or a double
 * click regenerates the pattern line from those rows. The pattern line can also be typed in:
 * testing and confirming read it directly, but typed text does not flow back into the rows and is
 * replaced at the next regeneration. The constructor must build the form first, then the buttons,
 * then the lookup table used for parsing.
 */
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
    // The replacement runs after translation because the two-character "\n" sits in the translated
    // text, not in the key.
    return tr_(key).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

// The object name is what blockButton() compares for block buttons, so a rename here also changes
// that lookup.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(28);
    return b;
}
} // namespace

// The order matters: buildCatalogue() fills the grids made by buildForm(), and the loop below
// needs the button map that buildCatalogue() leaves behind.
RegExpWidget::RegExpWidget(bool stacked, QWidget *parent)
    : QWidget(parent), m_form(new RegExpWidgetForm), m_stacked(stacked)
{
    qRegisterMetaType<RegExpItem>("RegExpItem");
    buildForm(stacked);
    buildCatalogue();
    for (auto it = m_buttonItems.cbegin(); it != m_buttonItems.cend(); ++it) {
        connect(it.key(), &QPushButton::clicked, this, &RegExpWidget::slot_ButtonRegExpClick);
        // The custom button has no pattern until it is clicked, so it gets no entry; an empty key
        // would stand for no text at all.
        if (!it.value().pattern.isEmpty())
            m_patternItems.insert(it.value().pattern, it.value());
    }
    // The parser works from this copy taken at construction. Characters entered later through the
    // custom button do not become known patterns.
    m_catalogue.patternItems = m_patternItems;
    m_catalogue.customName = tr_(QStringLiteral("#IDS_REGEXP_CUSTOM_FIXED_CHAR"));
    m_catalogue.orName = tr_(QStringLiteral("#IDS_REGEXP_OR"));
    m_catalogue.groupStartName = tr_(QStringLiteral("#IDS_REGEXP_GROUP_START"));
    m_catalogue.groupEndName = tr_(QStringLiteral("#IDS_REGEXP_GROUP_END"));
    m_form->okButton->setFocus();
    m_form->matchResultEdit->setReadOnly(true);
    connect(m_form->testButton, &QPushButton::clicked, this, &RegExpWidget::testMatch);
    connect(m_form->deleteButton, &QPushButton::clicked, this, &RegExpWidget::deleteRow);
    connect(m_form->clearButton, &QPushButton::clicked, this, &RegExpWidget::clearRows);
    connect(m_form->upButton, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(m_form->downButton, &QPushButton::clicked, this, [this] { moveRow(1); });
    connect(m_form->okButton, &QPushButton::clicked, this, &RegExpWidget::accept);
    connect(m_form->itemList, &QListWidget::itemDoubleClicked, this, &RegExpWidget::editRow);
}

RegExpWidget::~RegExpWidget()
{
    // The form struct holds plain pointers. The widgets have Qt parents and are destroyed with
    // them, so they must not be deleted here.
    delete m_form;
}

// Creates the widgets and layouts but no block buttons; those are added to the three group boxes
// by buildCatalogue().
void RegExpWidget::buildForm(bool stacked)
{
    m_form->title = new QLabel(tr_(QStringLiteral("#IDS_REGEXP_TITLE1")), this);
    m_form->subtitle = new QLabel(tr_(QStringLiteral("#IDS_REGEXP_TITLE2")), this);
    m_form->title->setObjectName(QStringLiteral("label_title_1"));
    m_form->subtitle->setObjectName(QStringLiteral("label_title_2"));
    m_form->subtitle->setWordWrap(true);
    QFont bold = m_form->title->font();
    bold.setBold(true);
    m_form->title->setFont(bold);

    m_form->characterClasses = new QGroupBox(tr_(QStringLiteral("#IDS_REGEXP_REPEATABLE")), this);
    m_form->characterClasses->setObjectName(QStringLiteral("groupBox_character_classes"));
    m_form->fixedCharacters = new QGroupBox(tr_(QStringLiteral("#IDS_REGEXP_FIXED_CHARACTERS")), this);
    m_form->fixedCharacters->setObjectName(QStringLiteral("groupBox_fixed"));
    m_form->structureSymbols = new QGroupBox(tr_(QStringLiteral("#IDS_REGEXP_STRUCTURE_SYMBOLS")), this);
    m_form->structureSymbols->setObjectName(QStringLiteral("groupBox_structure"));
    // A layout built with a widget as its parent installs itself there, which is how
    // buildCatalogue() finds it again through layout().
    new QGridLayout(m_form->characterClasses);
    auto *fixedGrid = new QGridLayout(m_form->fixedCharacters);
    fixedGrid->setSpacing(4);
    auto *structure = new QGridLayout(m_form->structureSymbols);
    m_form->examples = new QLabel(withBreaks(QStringLiteral("#IDS_REGEXP_EXAMPLES")), m_form->structureSymbols);
    m_form->examples->setObjectName(QStringLiteral("label_examples"));
    m_form->examples->setWordWrap(true);
    // Plain text keeps characters such as "<" in the examples from being read as markup.
    m_form->examples->setTextFormat(Qt::PlainText);
    // Row 1 across four columns leaves row 0 free for the symbol buttons and the stretching column
    // beside them.
    structure->addWidget(m_form->examples, 1, 0, 1, 4);

    m_form->patternPanel = new QWidget(this);
    m_form->patternPanel->setObjectName(QStringLiteral("widget"));
    auto *right = new QVBoxLayout(m_form->patternPanel);
    right->setContentsMargins(0, 0, 0, 0);
    m_form->patternCaption = new QLabel(tr_(QStringLiteral("#IDS_REGEXP_GENERATED_REGEX")), m_form->patternPanel);
    m_form->patternCaption->setObjectName(QStringLiteral("label_generatedRegex"));
    right->addWidget(m_form->patternCaption);
    auto *patternRow = new QHBoxLayout;
    m_form->patternEdit = new QLineEdit(m_form->patternPanel);
    m_form->patternEdit->setObjectName(QStringLiteral("lineEdit_generatedRegex"));
    m_form->patternEdit->setMinimumHeight(30);
    m_form->testButton = makeButton(m_form->patternPanel, QStringLiteral("pushButton_testMatch"),
                                          tr_(QStringLiteral("#IDS_REGEXP_TEST_MATCH")));
    m_form->testButton->setMinimumWidth(100);
    patternRow->addWidget(m_form->patternEdit, 1);
    patternRow->addWidget(m_form->testButton);
    right->addLayout(patternRow);
    auto *listRow = new QHBoxLayout;
    m_form->itemList = new QListWidget(m_form->patternPanel);
    m_form->itemList->setObjectName(QStringLiteral("listWidget_result"));
    m_form->itemList->setMinimumHeight(160);
    listRow->addWidget(m_form->itemList, 1);
    auto *column = new QVBoxLayout;
    m_form->upButton = makeButton(m_form->patternPanel, QStringLiteral("pushButton_Up"), tr_(QStringLiteral("#IDS_MoveUp")));
    m_form->downButton = makeButton(m_form->patternPanel, QStringLiteral("pushButton_Down"), tr_(QStringLiteral("#IDS_MoveDown")));
    m_form->deleteButton = makeButton(m_form->patternPanel, QStringLiteral("pushButton_delete"), tr_(QStringLiteral("#IDS_Remove")));
    m_form->clearButton = makeButton(m_form->patternPanel, QStringLiteral("pushButton_clear"), tr_(QStringLiteral("#IDS_Clear")));
    m_form->okButton = makeButton(m_form->patternPanel, QStringLiteral("pushButton_OK"), tr_(QStringLiteral("#IDS_OK")));
    // OK is left out here because it goes below the stretch, at the bottom of the column.
    for (QPushButton *b : {m_form->upButton, m_form->downButton, m_form->deleteButton, m_form->clearButton})
        column->addWidget(b);
    column->addStretch();
    column->addWidget(m_form->okButton);
    for (QPushButton *b : {m_form->upButton, m_form->downButton, m_form->deleteButton, m_form->clearButton, m_form->okButton})
        b->setMinimumWidth(100);
    listRow->addLayout(column);
    right->addLayout(listRow, 1);
    m_form->testTextCaption = new QLabel(tr_(QStringLiteral("#IDS_REGEXP_TEST_TEXT")), m_form->patternPanel);
    m_form->testTextCaption->setObjectName(QStringLiteral("label_testText"));
    m_form->testTextEdit = new QPlainTextEdit(m_form->patternPanel);
    m_form->testTextEdit->setObjectName(QStringLiteral("textEdit_testText"));
    m_form->testTextEdit->setMinimumHeight(80);
    m_form->matchResultCaption = new QLabel(tr_(QStringLiteral("#IDS_REGEXP_MATCH_RESULT")), m_form->patternPanel);
    m_form->matchResultCaption->setObjectName(QStringLiteral("label_matchResult"));
    m_form->matchResultEdit = new QTextEdit(m_form->patternPanel);
    m_form->matchResultEdit->setObjectName(QStringLiteral("textEdit_matchResult"));
    m_form->matchResultEdit->setAcceptRichText(false);
    m_form->matchResultEdit->setMinimumHeight(80);
    right->addWidget(m_form->testTextCaption);
    right->addWidget(m_form->testTextEdit);
    right->addWidget(m_form->matchResultCaption);
    right->addWidget(m_form->matchResultEdit);

    auto *left = new QVBoxLayout;
    left->addWidget(m_form->title);
    left->addWidget(m_form->subtitle);
    left->addWidget(m_form->characterClasses);
    left->addWidget(m_form->fixedCharacters);
    left->addWidget(m_form->structureSymbols);
    // Stacked puts the blocks above the pattern panel, which takes the extra height. Otherwise
    // they stand side by side at 3 to 2, and the stretch keeps the group boxes at the top.
    if (stacked) {
        auto *top = new QVBoxLayout(this);
        top->addLayout(left);
        top->addWidget(m_form->patternPanel, 1);
    } else {
        left->addStretch();
        auto *top = new QHBoxLayout(this);
        top->addLayout(left, 3);
        top->addWidget(m_form->patternPanel, 2);
    }
}

// Creates the block buttons and records in m_buttonItems the block each one stands for. The casts
// rely on the grid layouts that buildForm() installed.
void RegExpWidget::buildCatalogue()
{
    auto *classes = static_cast<QGridLayout *>(m_form->characterClasses->layout());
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
    // The bound must match the number of rows in the table. Four buttons go on a line, so index 5
    // lands in row 1, column 1.
    for (int i = 0; i < 8; ++i) {
        const QString caption = tr_(QString::fromLatin1(classRows[i].key));
        QPushButton *b = makeButton(m_form->characterClasses, QString::fromLatin1(classRows[i].name), caption);
        classes->addWidget(b, i / 4, i % 4);
        // The two blanks are deliberate display text: an empty string would make the constructor
        // show the pattern, while two characters also avoid the quotes that displayText() puts
        // around a single one.
        m_buttonItems.insert(b, RegExpItem(caption, QString::fromLatin1(classRows[i].pattern), QStringLiteral("  "), true, false));
    }

    auto *fixed = static_cast<QGridLayout *>(m_form->fixedCharacters->layout());
    const QString fixedName = tr_(QStringLiteral("#IDS_REGEXP_FIXED"));
    // Adds one button for a literal character and registers its block. The caption is what the
    // button shows, the pattern what goes into the expression and the text what the list shows.
    const auto addFixed = [&](const QString &name, const QString &caption, const QString &pattern, const QString &text,
                              int row, int col, int span = 1) {
        QPushButton *b = makeButton(m_form->fixedCharacters, name, caption);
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
    // The pattern is a backslash and a blank, while the list shows the translated word. Three
    // columns from 10 on complete the grid of 13.
    addFixed(QStringLiteral("pushButton_spac"), space, QStringLiteral("\\ "), space, 0, 10, 3);
    for (int i = 0; i < 26; ++i) {
        const QString upper(QChar('A' + i)), lower(QChar('a' + i));
        // Thirteen letters go on a line: O has index 14 and lands in row 3, column 1, with its
        // lower-case partner in row 6. The two object names differ in case alone, so lookups must
        // stay case-sensitive.
        addFixed(QStringLiteral("pushButton_") + upper, upper, upper, upper, i < 13 ? 2 : 3, i % 13);
        addFixed(QStringLiteral("pushButton_") + lower, lower, lower, lower, i < 13 ? 5 : 6, i % 13);
    }
    // Each pair is a caption and its pattern, with a backslash where the character is to be
    // escaped. The table is UTF-8, and reading it as Latin-1 would split the last entry into two
    // characters.
    static const char *const specials[11][2] = {{"_", "_"}, {"-", "\\-"}, {".", "\\."}, {"/", "/"}, {"\\", "\\\\"},
                                                 {"<", "<"}, {">", ">"}, {"*", "\\*"}, {"#", "\\#"}, {"+", "\\+"},
                                                 {"\xc2\xa5", "\xc2\xa5"}};
    for (int i = 0; i < 11; ++i) {
        const QString caption = QString::fromUtf8(specials[i][0]);
        const QString pattern = QString::fromUtf8(specials[i][1]);
        addFixed(QStringLiteral("pushButton_special_%1").arg(i + 1), caption, pattern, pattern, 8, i);
    }
    QPushButton *custom = makeButton(m_form->fixedCharacters, QStringLiteral("pushButton_special_12"), tr_(QStringLiteral("#IDS_Custom")));
    fixed->addWidget(custom, 8, 11, 1, 2);
    // Pattern and text start empty and are filled in by the dialog when the button is clicked; the
    // custom flag is what triggers that dialog.
    m_buttonItems.insert(custom, RegExpItem(tr_(QStringLiteral("#IDS_REGEXP_CUSTOM_FIXED_CHAR")), QString(), QString(), true, true));
    // These rows hold no buttons and serve as gaps between digits, capitals, small letters and
    // special characters.
    for (int row : {1, 4, 7})
        fixed->setRowMinimumHeight(row, 6);

    auto *structure = static_cast<QGridLayout *>(m_form->structureSymbols->layout());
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
        QPushButton *b = makeButton(m_form->structureSymbols, QStringLiteral("pushButton_structure_%1").arg(i + 1), symbol);
        b->setToolTip(withBreaks(QString::fromLatin1(structureRows[i].tipKey)));
        // Style sheets without padding size a button to its caption: a one-character caption
        // would leave a sliver nobody can hit.
        b->setMinimumWidth(60);
        structure->addWidget(b, 0, i);
        // Not repeatable, so a click adds the symbol without asking for a count. The flag also
        // keeps the parser from attaching one to it.
        m_buttonItems.insert(b, RegExpItem(tr_(QString::fromLatin1(structureRows[i].nameKey)), symbol, symbol, false, false));
    }
    // The empty fourth column takes up the spare width, so the three buttons are not stretched.
    structure->setColumnStretch(3, 1);
}

// Searches the block buttons alone; for other names, including those of OK or Clear, the result is
// null.
QPushButton *RegExpWidget::blockButton(const QString &objectName) const
{
    for (auto it = m_buttonItems.cbegin(); it != m_buttonItems.cend(); ++it)
        if (it.key()->objectName() == objectName)
            return it.key();
    return nullptr;
}

void RegExpWidget::slot_ButtonRegExpClick()
{
    // The sender tells which block was clicked. Called directly instead of through a signal, the
    // slot finds no sender and returns.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button || !m_buttonItems.contains(button))
        return;
    // A reference into the map: what the dialogs return is stored with the button. Both the
    // characters and the count are overwritten by the dialogs before the block is added again.
    RegExpItem &item = m_buttonItems[button];
    if (item.custom) {
        RegExpCustomFixedCharactersDialog dlg(this);
        if (dlg.exec() != QDialog::Accepted)
            return;
        item.pattern = dlg.m_pattern;
        item.text = dlg.m_text;
    }
    // Cancelling here adds no row, even if the custom characters were accepted just before.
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

// Appends a row and hands it to the list, which then owns it. The pattern line is not refreshed,
// so that several blocks can be added before one showPattern() call.
void RegExpWidget::addItem(const RegExpItem &item)
{
    auto *row = new QListWidgetItem(RegExpItem::displayText(item));
    // The block in the item data is what the pattern is generated from; the visible text is for
    // reading only.
    row->setData(Qt::UserRole, QVariant::fromValue(item));
    m_form->itemList->insertItem(m_form->itemList->count(), row);
    m_form->itemList->scrollToBottom();
}

// Needs an exact match with a block's pattern. When there is none, item is left as it was.
bool RegExpWidget::findItemByPattern(const QString &pattern, RegExpItem &item) const
{
    const auto it = m_patternItems.constFind(pattern);
    if (it == m_patternItems.constEnd())
        return false;
    item = it.value();
    return true;
}

// Adds the blocks after any rows already in the list, without updating the pattern line.
void RegExpWidget::parseRegExp(const QString &pattern)
{
    for (const RegExpItem &item : parseRegExpItems(pattern, m_catalogue))
        addItem(item);
}

// The line then shows the pattern regenerated from all rows, including those that were there
// before the call.
void RegExpWidget::setRegExp(const QString &pattern)
{
    parseRegExp(pattern);
    showPattern();
}

QList<RegExpItem> RegExpWidget::items() const
{
    QList<RegExpItem> out;
    for (int i = 0; i < m_form->itemList->count(); ++i) {
        const QVariant data = m_form->itemList->item(i)->data(Qt::UserRole);
        // A row without a block in its data is skipped and adds nothing to the pattern.
        if (data.canConvert<RegExpItem>())
            out << data.value<RegExpItem>();
    }
    return out;
}

QString RegExpWidget::generateRegExp() const
{
    return generateRegExpText(items());
}

// Replaces whatever the line holds, including text typed by hand.
void RegExpWidget::showPattern()
{
    m_form->patternEdit->setText(generateRegExp());
}

void RegExpWidget::editRow()
{
    QListWidgetItem *row = m_form->itemList->currentItem();
    if (!row || !row->data(Qt::UserRole).canConvert<RegExpItem>())
        return;
    // This is a copy, so cancelling the dialog leaves the row untouched.
    RegExpItem item = row->data(Qt::UserRole).value<RegExpItem>();
    // Structure symbols take no count, so a double click on them does nothing.
    if (!item.repeatable)
        return;
    RegExpCustomCountDialog dlg(this);
    dlg.setTitle(item.name + QLatin1Char(' ') + item.text);
    if (dlg.exec() != QDialog::Accepted)
        return;
    item.quantifier = dlg.m_quantifier;
    item.quantifierText = dlg.m_quantifierText;
    // Data and text must change together, or the list would show a different count from the one in
    // the pattern.
    row->setData(Qt::UserRole, QVariant::fromValue(item));
    row->setText(RegExpItem::displayText(item));
    showPattern();
}

void RegExpWidget::moveRow(int step)
{
    QListWidget *list = m_form->itemList;
    const int current = list->currentRow();
    if (current < 0)
        return;
    // Clamped to the list: with 5 rows, moving row 4 down gives min(5, 4) = 4, so it stays in
    // place.
    const int target = qBound(0, current + step, list->count() - 1);
    if (target != current) {
        // takeItem() removes the row without deleting it, and insertItem() hands it back to the
        // list. The target index holds in both directions because it is the row's final position.
        QListWidgetItem *row = list->takeItem(current);
        list->insertItem(target, row);
    }
    // Keeps the moved row current, so that pressing the button again moves the same one.
    list->setCurrentRow(target);
    showPattern();
}

void RegExpWidget::deleteRow()
{
    QListWidget *list = m_form->itemList;
    if (list->count() == 0)
        return;
    // With no current row the last one goes, so repeated clicks remove blocks from the end.
    const int row = list->currentRow() >= 0 ? list->currentRow() : list->count() - 1;
    // takeItem() gives up ownership, so the row has to be deleted here.
    delete list->takeItem(row);
    showPattern();
}

void RegExpWidget::clearRows()
{
    // With no rows there is nothing to clear, and a pattern typed by hand stays in the line.
    if (m_form->itemList->count() == 0)
        return;
    m_form->itemList->clear();
    m_form->patternEdit->clear();
}

// An offset of -1 means that no position is known and leaves focus and cursor alone. Otherwise the
// cursor goes one place before the offset, but not below 0: 5 gives 4, and 0 stays 0.
void RegExpWidget::placeCursor(int offset)
{
    if (offset == -1)
        return;
    m_form->patternEdit->setFocus(Qt::OtherFocusReason);
    m_form->patternEdit->setCursorPosition(qMax(0, offset - 1));
}

// Tests the text in the pattern line, not the rows, so typed changes are covered. A pattern that
// fails validation puts its message in the result box instead of matches.
void RegExpWidget::testMatch()
{
    const QString pattern = m_form->patternEdit->text();
    QString message;
    int offset = -1;
    if (!RegExpDialog::validateRegExp(pattern, message, offset)) {
        m_form->matchResultEdit->setPlainText(message);
        placeCursor(offset);
        return;
    }
    const QRegularExpression re(pattern);
    m_form->matchResultEdit->clear();
    int counter = 0;
    // Matching line by line means that ^ and $ refer to the single line and no match can span two
    // of them.
    const QStringList lines = m_form->testTextEdit->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        QRegularExpressionMatchIterator it = re.globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // A pattern such as "a*" also matches nothing at all. On "baa" the empty match at the
            // start is passed over and "aa" is reported.
            if (m.captured(0).isEmpty())
                continue;
            ++counter;
            // The matched text is filled in last, so a "%1" inside it is not taken for a
            // placeholder.
            m_form->matchResultEdit->append(
                QStringLiteral("%1 %2: %3").arg(tr_(QStringLiteral("#IDS_REGEXP_MATCH"))).arg(counter).arg(m.captured(0)));
            // One result per line is enough, so the counter equals the number of lines with a
            // non-empty match.
            break;
        }
    }
    if (counter == 0)
        m_form->matchResultEdit->setPlainText(tr_(QStringLiteral("#IDS_REGEXP_NO_MATCHES")));
}

// Confirms the text in the pattern line. On a validation error the message is shown, the cursor is
// placed and the previous result stays as it was.
void RegExpWidget::accept()
{
    const QString pattern = m_form->patternEdit->text();
    QString message;
    int offset = -1;
    if (!RegExpDialog::validateRegExp(pattern, message, offset)) {
        WMessageBox::showMessage(tr_(QStringLiteral("#IDS_Tips")), message, tr_(QStringLiteral("#IDS_MessageBox_OK")), 350,
                                 nullptr);
        placeCursor(offset);
        return;
    }
    // Stored before the signal, so that a directly connected receiver already gets the new pattern
    // from regExp().
    m_regExp = pattern;
    emit signal_ok();
}
