/*
 * Builds and styles the small widgets the vision managers share: toasts, card and tile lists, the
 * left column with its tool row, tile captions and delete buttons, and labels that shorten their
 * text. Most functions set up a widget once and return. Two leave an event filter behind:
 * setFittedText refits a label whenever its size, font or style changes, and sayLengthLimit
 * watches the key presses of a field. Both filters are children of the widget they watch and die
 * with it.
 */
#include "visiontoast.h"

#include "pushbuttonex.h"
#include "toastlabel.h"
#include "vxtr.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "vxstyle.h"

#include "vxuihelper.h"

void showToast(QWidget *widget, const QString &text) { ToastLabel::toast(widget, text, 3000, 12); }

void setupCardList(QListWidget *list)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    // Adjust lays the cards out again when the list is resized, and Static stops the user from
    // dragging them.
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(QStringLiteral(
        "QListWidget{border:none; color:#000000; background:transparent;}"
        "QListWidget::Item{border:1px solid #d5d5d5; border-radius:8px; background:#ffffff;}"
        "QListWidget::Item:hover{border:2px solid #497EE9;}"
        "QListWidget::Item:selected{border:2px solid #0c3484; background:#0c3484;}"));
}

// The returned struct holds plain pointers; the widgets belong to main through their parents. The
// column is not put into a layout of main, which is left to the caller.
ManagerColumn addManagerColumn(QWidget *main, const QString &listName, const QString &newText, int topMargin,
                               int toolsHeight, const QMargins &toolsMargins, int toolsSpacing)
{
    ManagerColumn c;
    c.widget = new QWidget(main);
    c.widget->setObjectName(QStringLiteral("widgetLeft"));
    c.widget->setFixedWidth(300);
    c.layout = new QVBoxLayout(c.widget);
    c.layout->setSpacing(6);
    c.layout->setContentsMargins(0, topMargin, 0, 0);
    auto *tools = new QWidget(c.widget);
    tools->setObjectName(QStringLiteral("widgetTools"));
    tools->setFixedHeight(toolsHeight);
    c.tools = new QHBoxLayout(tools);
    // Zero counts as a real spacing and is applied; negative values leave the layout alone.
    if (toolsSpacing >= 0)
        c.tools->setSpacing(toolsSpacing);
    c.tools->setContentsMargins(toolsMargins);
    c.newButton = new PushButtonEx(tools);
    c.newButton->setObjectName(QStringLiteral("btnNew"));
    c.newButton->setMinimumWidth(100);
    c.refreshButton = new QPushButton(tools);
    c.refreshButton->setObjectName(QStringLiteral("btnRefresh"));
    c.refreshButton->setFixedSize(32, 32);
    c.tools->addWidget(c.newButton);
    // The stretch pushes the refresh button to the right edge. Widgets the caller appends later
    // land to the right of that button; to sit beside the new button they must be inserted before
    // the stretch.
    c.tools->addStretch(1);
    c.tools->addWidget(c.refreshButton);
    c.layout->addWidget(tools);
    c.list = new QListWidget(c.widget);
    c.list->setObjectName(listName);
    setupCardList(c.list);
    // The stretch factor gives the list the height that the tool row leaves over.
    c.layout->addWidget(c.list, 1);
    VXUIHelper::setupIconTextButton(c.newButton, VXStyle::qssOutlineButton, newText,
                                    QStringLiteral(":/res/images/add.svg"), QStringLiteral(":/res/images/add_hover.svg"),
                                    QStringLiteral(":/res/images/add.svg"));
    VXUIHelper::setupImageButton(c.refreshButton, VXStyle::qssFramedIconButton, QStringLiteral(":/res/images/refresh.svg"),
                                 QStringLiteral(":/res/images/refresh_hover.svg"), VXText::tr_("#IDS_Refresh"));
    return c;
}

void setupTileList(QListWidget *list)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContentsMargins(24, 24, 24, 24);
    list->setViewMode(QListView::IconMode);
    list->setSpacing(16);
    list->setResizeMode(QListView::Adjust);
    // Icon mode by itself would let the user drag tiles about, so the movement is fixed.
    list->setMovement(QListView::Static);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral(
        "QListWidget{background:transparent; border:none; color:#000000;}"
        "QListWidget::Item{background:#ffffff; border:1px solid #d5d5d5; border-radius:8px;}"
        "QListWidget::Item:hover{border:2px solid #497EE9;}QListWidget::Item:selected{border:2px solid #497EE9;}"));
}

void setElidedText(QLabel *label, const QString &text, int width)
{
    // The full text goes in first because the shortening works on what the label holds. The tip is
    // emptied so that one from an earlier, longer text does not remain. The width is applied once;
    // a label that changes size needs setFittedText.
    label->setText(text);
    label->setToolTip(QString());
    if (VXUIHelper::elideLabelText(label, width, true))
        label->setToolTip(text);
}

namespace {
// Name of the dynamic property that keeps the uncut text. The label's own text may already be
// shortened, so refitting from it could never bring back the lost end when the label grows.
const char *const kFullText = "vxFullText";

void fitText(QLabel *label)
{
    const QString text = label->property(kFullText).toString();
    // The room for text is the contents width less the margin on both sides and the indent. With
    // 120 pixels, a margin of 4 and an indent of 6 it is 120 - 8 - 6 = 106, so a text 107 wide is
    // cut and one 106 wide is not.
    const int width = label->contentsRect().width() - 2 * label->margin() - label->indent();
    const QFontMetrics metrics(label->font());
    const bool cut = metrics.horizontalAdvance(text) > width;
    label->setText(cut ? metrics.elidedText(text, Qt::ElideRight, width) : text);
    label->setToolTip(cut ? text : QString());
}

// Fits the text again after a change of size, font or style. It returns false so that the label
// still handles the event itself.
class TextFitter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Resize || event->type() == QEvent::FontChange
             || event->type() == QEvent::StyleChange))
            if (auto *label = qobject_cast<QLabel *>(watched))
                fitText(label);
        return false;
    }
};
} // namespace

namespace {
// Tells the user why a key press has no effect in a full field. Keys without printable text, such
// as Backspace or the arrows, raise no note, nor does typing over a selection, since that makes
// room. The event is passed on in every case.
class LengthLimitNote : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A character that would replace nothing and has no room is dropped by the field.
            if (!key->text().isEmpty() && key->text().at(0).isPrint() && !edit->hasSelectedText()
                && edit->text().size() >= edit->maxLength())
                showToast(edit->window(), VXText::tr_("#IDS_NameLimit_Tips")
                                              .replace(QStringLiteral("%1"), QString::number(edit->maxLength())));
        }
        return false;
    }
};
} // namespace

// Call this once per field: a second call adds a second filter, and the note would be raised
// twice.
void sayLengthLimit(QLineEdit *edit) { edit->installEventFilter(new LengthLimitNote(edit)); }

void setFittedText(QLabel *label, const QString &text)
{
    // The property doubles as the mark of a prepared label, so the filter is installed on the
    // first call alone. Even an empty text makes it valid.
    if (!label->property(kFullText).isValid()) {
        // The layout gives the label its room; the text follows it, not the other way round.
        label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
        label->installEventFilter(new TextFitter(label));
    }
    // Stored before fitting, because fitText reads the text from the property.
    label->setProperty(kFullText, text);
    fitText(label);
}

QLabel *addTileCaption(QWidget *tile, const QString &objectName, const QString &style)
{
    // Without hover events the tile would not be repainted for a :hover style when the mouse
    // enters or leaves.
    tile->setAttribute(Qt::WA_Hover);
    // A column layout already on the tile is reused, and the caption goes below what it holds. The
    // tile must have such a layout or none.
    auto *layout = qobject_cast<QVBoxLayout *>(tile->layout());
    if (!layout) {
        layout = new QVBoxLayout(tile);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addStretch(1);
    }
    auto *label = new QLabel(tile);
    label->setObjectName(objectName);
    // Names containing markup characters are shown as typed rather than read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setStyleSheet(style);
    layout->addWidget(label);
    return label;
}

QPushButton *addTileDeleteButton(QWidget *tile)
{
    // The button joins no layout, so it stays at the tile's top left corner until the tile moves
    // it.
    auto *button = new QPushButton(tile);
    button->setObjectName(QStringLiteral("btnDelete"));
    button->setFixedSize(16, 16);
    VXUIHelper::setupImageButton(button, VXStyle::qssIconButton, QStringLiteral(":/res/images/wf_delete.svg"),
                                 QStringLiteral(":/res/images/wf_delete_hover.svg"), VXText::tr_("#IDS_Delete"));
    return button;
}
