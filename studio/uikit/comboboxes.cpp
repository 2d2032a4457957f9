/*
 * Provides two combo boxes. ComboBoxEx puts off making its popup until it is first opened, and
 * keeps flags for the work it postponed. MultiSelectComboBox replaces the list with a QListWidget
 * that holds a search field in row 0 and a check box in each further row. Its check boxes are the
 * source of the selection: stateChange() rebuilds the shown text, the cached texts and the signal
 * from them after a change. A check box carries its id as object name and its uncut text as a
 * property.
 */
#include "comboboxex.h"
#include "multiselectcombobox.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTextDocument>

ComboBoxEx::ComboBoxEx(QWidget *parent)
    : QComboBox(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ComboBoxEx::showPopup()
{
    // Applies the font change that changeEvent() held back. view() makes the popup if it does not
    // exist yet, which is acceptable now that it is about to open.
    if (m_popupFontPending) {
        view()->window()->setFont(font());
        m_popupFontPending = false;
    }
    // Done once, at the first opening, so a delegate set before that is seen by the check and one
    // set later is not replaced.
    if (!m_rowsStyled) {
        // Only Qt's own delegate is replaced; one a user of the box set stays.
        QAbstractItemDelegate *current = itemDelegate();
        // The built-in delegates are recognised by class name because their classes are private to
        // Qt. QStyledItemDelegate draws the rows through the style, so style sheet rules for items
        // apply.
        if (!current || current->inherits("QComboBoxDelegate") || current->inherits("QComboMenuDelegate"))
            setItemDelegate(new QStyledItemDelegate(this));
        m_rowsStyled = true;
    }
    // Runs before each opening, not just the first, because the rows may have changed in between.
    VXUIHelper::adjustComboPopupWidth(this);
    QComboBox::showPopup();
}

QSize ComboBoxEx::sizeHint() const
{
    // Qt caches the size hint once it has been asked for, so from here on font changes must go
    // through QComboBox to drop the cached value. changeEvent() reads this flag.
    m_hintAsked = true;
    return QComboBox::sizeHint();
}

QSize ComboBoxEx::minimumSizeHint() const
{
    m_hintAsked = true;
    return QComboBox::minimumSizeHint();
}

bool ComboBoxEx::popupMade() const
{
    // Looks for the popup among the children, because asking through view() would create the very
    // popup this test is about.
    for (const QObject *c : children()) {
        if (c->inherits("QComboBoxPrivateContainer"))
            return true;
    }
    return false;
}

void ComboBoxEx::changeEvent(QEvent *e)
{
    // Polishing under the style sheet changes the font; Qt would make the popup only to hand
    // it that font. Before the popup and any size hint exist the popup takes it when it opens.
    if (e->type() == QEvent::FontChange && !m_hintAsked && !isEditable() && !popupMade()) {
        m_popupFontPending = true;
        // Calls QWidget directly to skip the QComboBox handler, which would make the popup; the
        // general widget handling still takes place.
        QWidget::changeEvent(e);
        return;
    }
    QComboBox::changeEvent(e);
}

void ComboBoxEx::wheelEvent(QWheelEvent *e)
{
    // Swallowed: neither the selection nor the page under it moves.
    e->accept();
}

MultiSelectComboBox::MultiSelectComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setStyleSheet("QComboBox {padding: 1px 1px 1px 1px;}");
    m_display = new QLineEdit(this);
    m_display->setReadOnly(true);
    // The filter turns a click on the read-only line into opening or closing the list; see
    // eventFilter().
    m_display->installEventFilter(this);
    m_display->setStyleSheet("QLineEdit {border:0px solid #000000;}");

    m_list = new QListWidget(this);
    m_list->setMinimumHeight(100);
    m_list->setMaximumHeight(250);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText("Search......");
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &MultiSelectComboBox::onSearch);

    // The search field takes row 0. This is why the loops over the check boxes start at row 1 and
    // why itemClicked() ignores index 0.
    auto *searchItem = new QListWidgetItem(m_list);
    m_list->setItemWidget(searchItem, m_search);
    m_list->setStyleSheet("QListWidget::item:selected{background:none;}"
                          "QListWidget::item:hover{background:#f0f0f0;color:#0c3484;}"
                          "QListView::item {white-space: normal;}");

    // The model must be set before the view: setView() gives the view the combo box's model if
    // they differ, and a QListWidget does not allow its own model to be replaced.
    setModel(m_list->model());
    setView(m_list);
    setLineEdit(m_display);
    // Covers rows chosen through the list, such as a click beside the check box; a click on the
    // box itself toggles it directly.
    connect(this, QOverload<int>::of(&QComboBox::activated), this,
            &MultiSelectComboBox::itemClicked);

    // Valid only after setView(), which moves the list into the popup; before that, window() would
    // return another window.
    QWidget *popup = m_list->window();
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    popup->setAttribute(Qt::WA_TranslucentBackground);
}

static QString elided(const QString &text, int elideWidth, const QFontMetrics &fm)
{
    // A width below 1 turns shortening off. Otherwise 30 pixels are held back, so a width of 200
    // cuts the text to fit 170.
    if (elideWidth >= 1)
        return fm.elidedText(text, Qt::ElideRight, elideWidth - 30);
    return text;
}

void MultiSelectComboBox::addItem(const QString &id, const QString &text, const QVariant &data)
{
    auto *item = new QListWidgetItem;
    auto *box = new QCheckBox;
    // The id is kept as the object name, which the selection methods read back.
    box->setObjectName(id);
    box->setStyleSheet("padding:3px;");
    // The text is shortened once, here, so setElideWidth() has to be called before the rows are
    // added to affect them.
    box->setText(elided(text, m_elideWidth, box->fontMetrics()));
    // Row texts may come from a device: the tip shows them as they are, never as markup.
    box->setProperty("fullText", text);
    box->setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text);
    if (data.isValid())
        box->setProperty("DATA", data);
    m_list->addItem(item);
    // The item must already be in the list, since the widget is attached to its row there.
    m_list->setItemWidget(item, box);
    connect(box, &QCheckBox::stateChanged, this, &MultiSelectComboBox::stateChange);
}

void MultiSelectComboBox::clearSelection()
{
    m_display->clear();
    // Each box that was checked emits its own change: with three checked, selectionChanged is
    // emitted three times, with two, one and finally no ids.
    for (int row = 1; row < m_list->count(); ++row) {
        if (auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row))))
            box->setChecked(false);
    }
}

QStringList MultiSelectComboBox::selectedIds() const
{
    QStringList ids;
    for (int row = 1; row < m_list->count(); ++row) {
        auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)));
        if (box && box->isChecked())
            ids << box->objectName();
    }
    return ids;
}

QStringList MultiSelectComboBox::selectedTexts() const
{
    // Returns what the last stateChange() stored, whereas selectedIds() and selectedItems() read
    // the check boxes directly.
    return m_selectedTexts;
}

QMap<QString, QVariant> MultiSelectComboBox::selectedItems() const
{
    // Keyed by id, so of several checked rows with the same id the last one stays, and the result
    // is sorted by id instead of by row.
    QMap<QString, QVariant> items;
    for (int row = 1; row < m_list->count(); ++row) {
        auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)));
        if (box && box->isChecked())
            items.insert(box->objectName(), fullText(box));
    }
    return items;
}

QString MultiSelectComboBox::fullText(const QWidget *box) { return box->property("fullText").toString(); }

QMap<QString, QString> MultiSelectComboBox::itemTexts() const
{
    QMap<QString, QString> texts;
    for (int row = 1; row < m_list->count(); ++row) {
        if (auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row))))
            texts.insert(box->objectName(), fullText(box));
    }
    return texts;
}

void MultiSelectComboBox::setSelectedIds(const QStringList &ids)
{
    // Only adds to the selection: boxes not named in ids keep their state, and unknown ids are
    // ignored. With single selection on, the last matching row wins, because each newly checked
    // box clears the others.
    for (int row = 1; row < m_list->count(); ++row) {
        auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)));
        if (box && ids.contains(box->objectName()))
            box->setChecked(true);
    }
}

void MultiSelectComboBox::setSearchHidden(bool hidden)
{
    m_list->item(0)->setHidden(hidden);
}

void MultiSelectComboBox::setSingleSelection(bool single)
{
    // Takes effect at the next check; boxes already checked stay so until then.
    m_singleSelection = single;
}

void MultiSelectComboBox::setElideWidth(int width)
{
    m_elideWidth = width;
}

void MultiSelectComboBox::stateChange(int)
{
    // sender() is valid only while a signal is being delivered, so this slot has to be reached
    // through the check box connection.
    auto *changed = qobject_cast<QCheckBox *>(sender());
    if (m_singleSelection && changed && changed->isChecked()) {
        for (int row = 1; row < m_list->count(); ++row) {
            auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)));
            if (box && box != changed && box->isChecked()) {
                // Signals are blocked while the other boxes are cleared, so this method is not
                // entered again for each of them and one selectionChanged covers the whole switch.
                // The previous blocking state is restored afterwards.
                const bool was = box->blockSignals(true);
                box->setChecked(false);
                box->blockSignals(was);
            }
        }
    }
    // Rebuilt from all rows, so the order follows the list and not the clicks: checking C and then
    // A shows "A;C".
    QStringList ids, texts;
    for (int row = 1; row < m_list->count(); ++row) {
        auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)));
        if (box && box->isChecked()) {
            ids << box->objectName();
            texts << fullText(box);
        }
    }
    const QString joined = texts.join(';');
    if (texts.isEmpty())
        m_display->clear();
    else
        m_display->setText(elided(joined, m_elideWidth, m_display->fontMetrics()));
    // The tip holds the full text, since the line itself may be shortened.
    m_display->setToolTip(joined);
    // Stored before the signal, so a receiver that calls selectedTexts() gets the new selection.
    m_selectedTexts = texts;
    emit selectionChanged(ids, texts);
}

void MultiSelectComboBox::onSearch(const QString &_text)
{
    for (int row = 1; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(item));
        const QString full = box ? fullText(box) : QString();
        // Searches the full text, so a match in the part cut off on screen still counts. An empty
        // search shows all rows with a check box again. Hidden rows keep their check and remain in
        // the selection.
        item->setHidden(!full.contains(_text, Qt::CaseInsensitive));
    }
}

void MultiSelectComboBox::itemClicked(int _index)
{
    // Index 0 is the search field, and a negative index means no row.
    if (_index <= 0 || _index >= m_list->count())
        return;
    if (auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(_index))))
        box->toggle();
}

bool MultiSelectComboBox::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_display && e->type() == QEvent::MouseButtonRelease && isEnabled()) {
        if (!m_popupOpen)
            showPopup();
        else
            hidePopup();
        m_popupOpen = !m_popupOpen;
        // Consumed, so the line edit does not handle the release as well.
        return true;
    }
    return false;
}

void MultiSelectComboBox::wheelEvent(QWheelEvent *e)
{
    // Accepted without action, so neither the current row nor a scroll area around the box moves.
    e->accept();
}

void MultiSelectComboBox::showPopup()
{
    // The base class places the popup, so the shift of 5 pixels has to come after it.
    QComboBox::showPopup();
    if (auto *frame = findChild<QFrame *>())
        frame->move(frame->x(), frame->y() + 5);
    // The active window receives the keys, which the search field needs for typing.
    m_list->window()->activateWindow();
}

void MultiSelectComboBox::hidePopup()
{
    m_popupOpen = false;
    // A click on the popup's first rows (just below the box) must not close it.
    const QPoint p = mapFromGlobal(QCursor::pos());
    // In the box's own coordinates: for a box 200 wide and 30 high, a cursor at x 0 to 200 and y
    // 30 to 60 keeps the popup open.
    if (p.x() >= 0 && p.x() <= width() && p.y() >= height() && p.y() <= 2 * height())
        return;
    QComboBox::hidePopup();
}
