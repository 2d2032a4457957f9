/*
 * Shows a searchable list of script functions beside the editor. setup() reads an XML file into
 * m_entries, limited to the names it is given, and then makes one list row for each entry. Row n
 * of the list always belongs to entry n, and the search depends on that. The panel owns the
 * entries, while the row widgets hold plain pointers to them.
 */
#include "vxscriptassistance.h"
#include "vxtr.h"


#include <QAbstractTextDocumentLayout>
#include <QDomDocument>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextDocument>
#include <QVBoxLayout>

using VXText::tr_;

// Builds a bold title over a description and works out the height the row needs at the given text
// width. The entry is not copied, so it must outlive any use of the widget's entry().
VXAssistanceItem::VXAssistanceItem(const ScriptApiEntry *entry, int textWidth, QWidget *parent)
    : QWidget(parent), m_entry(entry)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(this);
    QFont bold = title->font();
    bold.setWeight(75);
    title->setFont(bold);
    title->setWordWrap(true);
    // Plain text keeps signs such as < in a name or description from being read as markup.
    title->setTextFormat(Qt::PlainText);
    title->setText(entry->name);
    const QString description =
        tr_("#ID_FRDTEXT_Description") + QStringLiteral(": ") + entry->description;
    auto *text = new QLabel(this);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setText(description);
    layout->addWidget(title);
    layout->addWidget(text);
    // Measured with each label's own font, so the bold font must already be set on the title.
    m_height = textHeight(title, entry->name, textWidth) + textHeight(text, description, textWidth);
}

// Lays the text out in a temporary document that wraps at the given width, which gives a height
// before the widget has been shown or laid out.
int VXAssistanceItem::textHeight(const QLabel *label, const QString &text, int width)
{
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setPlainText(text);
    doc.setTextWidth(width);
    return int(doc.size().height());
}

VXScriptAssistance::VXScriptAssistance(QWidget *parent) : QWidget(parent) {}

VXScriptAssistance::~VXScriptAssistance() { clearEntries(); }

void VXScriptAssistance::clearEntries()
{
    // Row widgets still point at these entries, so they must not be asked for them afterwards.
    qDeleteAll(m_entries);
    m_entries.clear();
}

bool VXScriptAssistance::setup(const QString &path, const QStringList &names, int width)
{
    setFixedWidth(width);
    // Each wanted name starts as not found; parseApiFile() marks those it meets in the file.
    QMap<QString, bool> found;
    for (const QString &name : names)
        found.insert(name, false);
    // A failure returns before any layout or child widget exists, and the caller is expected to
    // discard the panel.
    if (!parseApiFile(path, found))
        return false;
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(tr_("#ID_FRDTEXT_INTERFACE_LIST") + QLatin1Char(':'), this);
    title->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_search = new QLineEdit(this);
    m_search->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_search->setPlaceholderText(tr_("#IDS_Device_Searsh"));
    header->addWidget(title);
    header->addWidget(m_search);
    main->addLayout(header);
    m_list = new QListWidget(this);
    m_list->setContentsMargins(0, 2, 0, 2);
    m_list->setViewMode(QListView::IconMode);
    m_list->setSpacing(6);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setFrameStyle(QFrame::Box);
    m_list->setStyleSheet(QStringLiteral(
        "QListWidget::item {background:#f0f0f0;border: 1px solid #B6B6B6; border-radius: 5px;margin: 0px;padding: "
        "2px;}QListWidget::item:selected{background:#D2D2D2;}"));
    main->addWidget(m_list);
    // Leaves 20 pixels of the panel width for what surrounds the text: a panel of 300 gives rows
    // of 280.
    const int textWidth = width - 20;
    for (const ScriptApiEntry *entry : qAsConst(m_entries)) {
        auto *widget = new VXAssistanceItem(entry, textWidth);
        auto *row = new QListWidgetItem(m_list);
        // The list does not take a row's size from the widget placed in it, so the measured height
        // has to be given here.
        row->setSizeHint(QSize(textWidth, widget->itemHeight()));
        // The list takes ownership of the widget, which was therefore created without a parent.
        m_list->setItemWidget(row, widget);
    }
    connect(m_search, &QLineEdit::textChanged, this, &VXScriptAssistance::onSearchTextChanged);
    return true;
}

// Keeps the interfaces whose simpleName is wanted and adds a placeholder for each wanted name the
// file lacks. With a and b wanted and a file that describes a and c, the result is a from the
// file, no c, and b marked as undefined. Returns false if the file cannot be opened or parsed, or
// if no entry results.
bool VXScriptAssistance::parseApiFile(const QString &path, QMap<QString, bool> &names)
{
    clearEntries();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QDomDocument doc;
    if (!doc.setContent(&file))
        return false;
    const QDomNodeList interfaces = doc.elementsByTagName(QStringLiteral("interface"));
    for (int i = 0; i < interfaces.size(); ++i) {
        auto *entry = new ScriptApiEntry;
        bool keep = true;
        for (QDomElement child = interfaces.at(i).firstChildElement(); !child.isNull() && keep;
             child = child.nextSiblingElement()) {
            const QString text = child.text().trimmed();
            if (child.tagName() == QLatin1String("name")) {
                entry->name = text;
            } else if (child.tagName() == QLatin1String("simpleName")) {
                if (names.contains(text)) {
                    names[text] = true;
                    entry->simpleName = text;
                } else {
                    // Ends the loop over the children, as an unwanted function needs no further
                    // reading.
                    keep = false;
                }
            } else if (child.tagName() == QLatin1String("description")) {
                // The file writes a line break as a backslash followed by n; here it becomes a
                // real one.
                entry->description = QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            }
        }
        // Until it is appended, nothing else owns the entry, so a rejected one must be deleted
        // here.
        if (keep)
            m_entries.append(entry);
        else
            delete entry;
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value())
            continue;
        // The name stands in for both the title and the simple name, so the search finds the
        // placeholder as well.
        m_entries.append(new ScriptApiEntry{it.key(), it.key(),
                                            tr_("#ID_FRDTEXT_FunctionUndefined")});
    }
    return !m_entries.isEmpty();
}

void VXScriptAssistance::onSearchTextChanged(const QString &text)
{
    // Goes through entries and rows by the same index. Rows are hidden, not removed, so the
    // pairing holds and a shorter search text brings them back. An empty text matches everything.
    for (int row = 0; row < m_entries.size() && row < m_list->count(); ++row) {
        auto *item = qobject_cast<VXAssistanceItem *>(m_list->itemWidget(m_list->item(row)));
        if (!item)
            continue;
        const ScriptApiEntry *e = item->entry();
        // Looks in the simple name and the description; the title shown in the row is not
        // searched.
        const bool match = e->simpleName.contains(text, Qt::CaseInsensitive)
                           || e->description.contains(text, Qt::CaseInsensitive);
        m_list->item(row)->setHidden(!match);
    }
}
