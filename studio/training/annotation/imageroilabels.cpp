/*
 * Shows one label row and turns what the user does in it into signals that carry m_uuid. Picking
 * an item and finishing a typed text take two slots but end the same way: the row is marked
 * selected and currTextChanged goes out with the trimmed text. The setters block the signals of
 * both the box and its line edit, so a change made by code is not reported as the user's. No flag
 * holds the selected state; it is read back from the style sheet of the box.
 */
#include "imageroilabels.h"

#include "imageroilabelcombobox.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
const char kSelectedStyle[] = "border: 2px solid rgb(12, 52, 132);";

QString deleteButtonStyle()
{
    const QString plain = QStringLiteral(":/res/training/toolbutton/icon_toolbutton_del.png");
    const QString hover = QStringLiteral(":/res/training/toolbutton/icon_toolbutton_del_hover.png");
    // The hover picture is passed twice because the pressed state shows it too. The pressed
    // background #0C3484 is the same blue as rgb(12, 52, 132) in kSelectedStyle.
    return QStringLiteral("QToolButton { background-image: url(%1); background-color: transparent; border: none;"
                          " border-radius: 5px; background-repeat: no-repeat; background-position: center; }"
                          "QToolButton:hover { background-color: rgb(230, 230, 230) !important; background-image: url(%2); }"
                          "QToolButton:pressed { background-color: #0C3484 !important; background-image: url(%3); }")
        .arg(plain, hover, hover);
}

// Blocks a widget's signals for one scope, and always gives them back.
class Blocked
{
public:
    // blockSignals() returns the earlier state. Putting that back, rather than plain false, lets
    // two of these nest on one object: the inner one leaves it blocked until the outer one ends.
    explicit Blocked(QObject *o) : m_o(o), m_was(o->blockSignals(true)) {}
    ~Blocked() { m_o->blockSignals(m_was); }

private:
    // Not owned; the object must outlive the scope.
    QObject *m_o;
    bool m_was;
};
} // namespace

// Holds plain pointers only. The widgets are created as children of the row, so Qt owns them and
// not this struct.
struct ImageROILabels::Form
{
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *noLabel = nullptr;
    ImageROILabelComboBox *imageROILabelComboBox = nullptr;
    QToolButton *deleteROILabelBtn = nullptr;

    void setupUi(QWidget *form)
    {
        form->setObjectName(QStringLiteral("ImageROILabels"));
        form->setFixedSize(350, 37);
        form->setWindowTitle(QStringLiteral("Form"));
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        // Made without a parent: addLayout() below hands it to verticalLayout, which then owns it.
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        noLabel = new QLabel(form);
        noLabel->setObjectName(QStringLiteral("noLabel"));
        noLabel->setFixedSize(35, 35);
        noLabel->setText(QStringLiteral("TextLabel"));
        horizontalLayout->addWidget(noLabel);
        imageROILabelComboBox = new ImageROILabelComboBox(form);
        imageROILabelComboBox->setObjectName(QStringLiteral("imageROILabelComboBox"));
        imageROILabelComboBox->setFixedSize(180, 30);
        horizontalLayout->addWidget(imageROILabelComboBox);
        deleteROILabelBtn = new QToolButton(form);
        deleteROILabelBtn->setObjectName(QStringLiteral("deleteROILabelBtn"));
        deleteROILabelBtn->setFixedSize(30, 30);
        horizontalLayout->addWidget(deleteROILabelBtn);
        // Takes up the spare width, so the three controls stay together at the left of the 350
        // pixels.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout);
    }
};

ImageROILabels::ImageROILabels(QWidget *parent) : QWidget(parent), ui(new Form)
{
    ui->setupUi(this);
    ImageROILabelComboBox *box = ui->imageROILabelComboBox;
    // Must come before lineEdit() is asked for: a combo box has no line edit until it is editable,
    // and the connections below need one.
    box->makeLabelBox();

    ui->deleteROILabelBtn->setStyleSheet(deleteButtonStyle());
    ui->deleteROILabelBtn->setAttribute(Qt::WA_StyledBackground, true);
    ui->deleteROILabelBtn->setAutoFillBackground(false);
    ui->deleteROILabelBtn->setToolTip(tr_("#IDS_Delete"));

    lineEdit = box->lineEdit();
    connect(ui->deleteROILabelBtn, &QToolButton::clicked, this, &ImageROILabels::onDeleteROILabelBtnClicked);
    connect(lineEdit, &QLineEdit::editingFinished, this, &ImageROILabels::onEditingFinished);
    // In Qt 5 this signal also has a QString overload, so the int one has to be named.
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &ImageROILabels::onCurrentIndexChanged);
    connect(box, &ImageROILabelComboBox::labelComboBoxFocusIn, this, &ImageROILabels::labelComboBoxFocusIn);
}

ImageROILabels::~ImageROILabels()
{
    // The children go after this part of the row: no edit of theirs may reach it then.
    lineEdit->disconnect(this);
    ui->imageROILabelComboBox->disconnect(this);
    // Frees the struct alone; the widgets it points at live on until the QWidget destructor
    // deletes the children.
    delete ui;
}

void ImageROILabels::setNo(const QString &no) { ui->noLabel->setText(no); }
QString ImageROILabels::no() const { return ui->noLabel->text(); }
// Given as it stands in the box, untrimmed, unlike the text sent with currTextChanged.
QString ImageROILabels::labelText() const { return ui->imageROILabelComboBox->currentText(); }
ImageROILabelComboBox *ImageROILabels::comboBox() const { return ui->imageROILabelComboBox; }
QToolButton *ImageROILabels::deleteButton() const { return ui->deleteROILabelBtn; }

void ImageROILabels::setLabelText(const QString &text)
{
    Blocked box(ui->imageROILabelComboBox);
    Blocked edit(lineEdit);
    // No choice current, so that picking any later is a change.
    ui->imageROILabelComboBox->setCurrentIndex(-1);
    // On an editable box this writes the line edit and leaves the index at -1. With "cat" shown
    // this way, picking "cat" from the list still goes from -1 to its index and is reported.
    ui->imageROILabelComboBox->setCurrentText(text);
}

void ImageROILabels::setLabelList(const QStringList &labels)
{
    Blocked box(ui->imageROILabelComboBox);
    Blocked edit(lineEdit);
    // Kept first, because clear() also empties the line edit of an editable box.
    const QString current = ui->imageROILabelComboBox->currentText();
    ui->imageROILabelComboBox->clear();
    // Each at the top: the label used last comes first.
    for (const QString &label : labels)
        ui->imageROILabelComboBox->insertItem(0, label);
    // No choice current: picking any of them is a change, and so reported.
    ui->imageROILabelComboBox->setCurrentIndex(-1);
    // Puts the user's text back even if the new list does not contain it.
    ui->imageROILabelComboBox->setCurrentText(current);
}

void ImageROILabels::setSelected(bool selected)
{
    const QString style = selected ? QString::fromLatin1(kSelectedStyle) : QString();
    // A style sheet set again still polishes the box anew: costly on a long list.
    if (ui->imageROILabelComboBox->styleSheet() != style)
        ui->imageROILabelComboBox->setStyleSheet(style);
}

// Relies on setSelected() being the one place that styles the box; any other style sheet on it
// would read as selected.
bool ImageROILabels::isSelected() const { return !ui->imageROILabelComboBox->styleSheet().isEmpty(); }

// The box has already written the picked item into its line edit when this signal comes, so
// currentText() is the new label and the index is not needed.
void ImageROILabels::onCurrentIndexChanged(int index)
{
    Q_UNUSED(index)
    const QString text = ui->imageROILabelComboBox->currentText().trimmed();
    setSelected(true);
    emit currTextChanged(m_uuid, text);
}

// Runs on Return and also when the line edit loses the focus, so a receiver may get the same text
// more than once. A fully empty edit sends nothing and leaves the selection as it was.
void ImageROILabels::onEditingFinished()
{
    QString typed;
    {
        Blocked box(ui->imageROILabelComboBox);
        Blocked edit(lineEdit);
        typed = lineEdit->text();
    }
    // Tested before trimming: a label of blanks only is sent as an empty label.
    if (typed.isEmpty())
        return;
    const QString text = ui->imageROILabelComboBox->currentText().trimmed();
    setSelected(true);
    emit currTextChanged(m_uuid, text);
}

// The row does not remove itself; it only asks for it, naming its id.
void ImageROILabels::onDeleteROILabelBtnClicked() { emit deleteSelf(m_uuid); }

void ImageROILabels::labelComboBoxFocusIn() { emit roiLabelFocusIn(this); }

void ImageROILabels::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Taking the focus away ends the edit, which reports the text.
        lineEdit->clearFocus();
        // Returning here leaves the event accepted, so Return does not travel on to a parent
        // dialog and press its default button.
        return;
    }
    QWidget::keyPressEvent(event);
}
