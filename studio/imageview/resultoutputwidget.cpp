/*
 * Shows decoded barcodes as running text and offers clearing, copying and export to a text file.
 * addResults appends each record to the text view, and copy, lines() and the export all read it
 * back through allText(), so no second list has to be kept in step. The constructor builds the
 * view at once, which is why the other methods use textEdit without a null check.
 */
#include "resultoutputwidget.h"

#include "imageviewlogging.h"
#include "lazyplaintextedit.h"
#include "toolbuttonex.h"
#include "vxuihelper.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDebug>
#include <QSaveFile>
#include <QTextCursor>
#include <QToolButton>

ResultOutputWidget::ResultOutputWidget(QWidget *parent) : ResultOutputBaseWidget(parent)
{
    setObjectName(QStringLiteral("ResultOutputWidget"));
    // Inside a constructor a virtual call resolves to this class's own initView, not to an
    // override further down.
    initView();
}

ResultOutputWidget::~ResultOutputWidget()
{
    qCDebug(lcImageView) << "ResultOutputWidget::~ResultOutputWidget()...";
}

void ResultOutputWidget::initView()
{
    // initView is public and virtual, so it may be called again; a second run would build another
    // editor and lose the pointer to the filled one.
    if (textEdit)
        return;
    setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *v = new QVBoxLayout(this);
    v->setSpacing(0);
    v->setContentsMargins(2, 2, 2, 2);
    auto *container = new QWidget(this);
    auto *h = new QHBoxLayout(container);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    textEdit = new LazyPlainTextEdit(container);
    textEdit->setObjectName(QStringLiteral("textEditResults"));
    textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Barcode data can be long and without spaces. Breaking at any character keeps it readable
    // while the horizontal scroll bar is off.
    textEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    textEdit->setFrameShape(QFrame::NoFrame);
    textEdit->setFrameShadow(QFrame::Sunken);
    // Past this limit Qt drops the oldest paragraphs from the top of the document.
    textEdit->setMaximumBlockCount(30000);
    textEdit->setUndoRedoEnabled(false);
    textEdit->setStyleSheet(QStringLiteral(
        "LazyPlainTextEdit{background:#FFFFFF; border-radius:0px; margin: 0px 0px 0px 0px; border:0px solid "
        "rgb(217, 217, 217);}\n            QScrollBar:vertical {background:#FFFFFF; border-radius:0px; width:6px; "
        "margin: 0px 0px 0px 0px;}\n        "));
    h->addWidget(textEdit);
    v->addWidget(container);
}

QWidget *ResultOutputWidget::initToolBar()
{
    // A repeated call returns the existing bar, so the buttons are not added twice.
    if (toolBar)
        return toolBar;
    connect(addToolBarButton("btnClear", "clear", "#IDS_ClearImageAndBarcodeData"), &QToolButton::clicked, this,
            [this] {
                // Cleared before the signal goes out, so its receivers find the pane already
                // empty.
                textEdit->clearAll();
                emit btnClearCliked();
            });
    connect(addToolBarButton("btnCopy", "copy", "#ID_TEXT_COPY"), &QToolButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(textEdit->allText(), QClipboard::Clipboard); });
    connect(addToolBarButton("btnReport", "report", "#IDS_GenerateReport"), &QToolButton::clicked, this,
            &ResultOutputWidget::exportText);
    return toolBar;
}

void ResultOutputWidget::clear() { textEdit->clearAll(); }

void ResultOutputWidget::addResults(const QList<STRUCT_BARCODE_INFO> &records)
{
    for (const STRUCT_BARCODE_INFO &r : records) {
        const QString text = VXUIHelper::bytesToDecodedText(r.baData, false);
        textEdit->moveCursor(QTextCursor::End);
        textEdit->appendText(text, -1);
        // Moving the cursor to the end also scrolls the newest text into view.
        textEdit->moveCursor(QTextCursor::End);
        // The last record of the batch decides; an empty batch leaves the earlier value.
        lastResultOk = r.bValid;
    }
}

QStringList ResultOutputWidget::lines() const
{
    // "A\r\nB\r\n" splits into "A", "B" and an empty tail, which is dropped. Empty text splits
    // into one empty entry, so the result is an empty list.
    QStringList out = textEdit->allText().split(QStringLiteral("\r\n"));
    out.removeLast(); // after the last line's CR LF
    return out;
}

bool ResultOutputWidget::exportToFile(const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed export
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcImageView) << "ResultOutputWidget: cannot write" << path << file.errorString();
        return false;
    }
    const QByteArray bytes = textEdit->allText().toUtf8();
    // The size is compared in UTF-8 bytes, not characters. After a short write commit is skipped,
    // and the temporary file is discarded with the object.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcImageView) << "ResultOutputWidget: writing" << path << "failed"
                               << file.errorString();
        return false;
    }
    return true;
}

void ResultOutputWidget::exportText()
{
    exportWithDialog(QStringLiteral("txt (*.txt)"), QStringLiteral("txt"),
                     [this](const QString &path) { return exportToFile(path); });
}
