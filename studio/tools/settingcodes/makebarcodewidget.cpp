/*
 * Lays out a column of setting codes with captions and puts it on the screen, on printer pages or
 * into a text document. Callers set the type, ratio, spacing and caption options, then call
 * beginSheet, addCode and endSheet; clearCodes makes room for the next sheet. These calls fill
 * m_codes, and each output walks that list in order. Screen and print share boxAt for the geometry
 * and drawCode for the painting, while buildDocument saves the images as files and works out their
 * size itself.
 */
#include "makebarcodewidget.h"

#include "toolslogging.h"
#include "vxtr.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUuid>

using VXText::tr_;

namespace {
SettingCodeEntry fixedCode(const QString &text, const QString &captionKey)
{
    SettingCodeEntry e;
    e.height = MakeBarcodeWidget::setupCodeHeight;
    e.isSetupCode = true;
    e.text = text;
    e.caption = captionKey.isEmpty() ? text : tr_(captionKey);
    // A code the library refuses keeps an empty image: its box shows only the caption.
    SettingCodeEntry rendered = e;
    // On success makeSettingCodeImage also overwrites caption and text with the raw code, so it
    // works on a copy and the image alone is taken over. Passing e itself would lose the
    // translated caption.
    if (makeSettingCodeImage(SettingCodeType_Code128, text, rendered))
        e.image = rendered.image;
    return e;
}

QPen sheetPen()
{
    return QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
} // namespace

MakeBarcodeWidget::MakeBarcodeWidget(QWidget *parent)
    : QWidget(parent)
    , m_enterE(fixedCode(QStringLiteral("@SETUPE1"), QStringLiteral("#IDS_SETUPE1")))
    , m_exitE(fixedCode(QStringLiteral("@SETUPE0"), QStringLiteral("#IDS_SETUPE0")))
    , m_enterN(fixedCode(QStringLiteral("@SETUPN1"), QStringLiteral("#IDS_SETUPN1")))
    , m_exitN(fixedCode(QStringLiteral("@SETUPN0"), QStringLiteral("#IDS_SETUPN0")))
    , m_batch(fixedCode(QStringLiteral("@BATCHS"), QString()))
{
    setObjectName(QStringLiteral("sheetWidget"));
}

// Call it before beginSheet, which reads the flags set here, and before addCode, which stamps the
// current m_codeHeight on the entry. A type outside the range changes nothing.
void MakeBarcodeWidget::setCodeType(int type)
{
    if (type < SettingCodeType_Code128 || type > SettingCodeType_DataMatrixSquare)
        return;
    withSetupCodes = type != SettingCodeType_DataMatrixSquare;
    withBatchCode = type >= SettingCodeType_DataMatrix && type <= SettingCodeType_QrCode;
    const bool square = type == SettingCodeType_DataMatrix || type == SettingCodeType_QrCode
        || type == SettingCodeType_DataMatrixSquare;
    m_codeHeight = square ? baseWidth : 60;
    // Width is ratio times baseWidth and image height is ratio times m_codeHeight, so equal ratios
    // give a square: 3 by 2 becomes 2 by 2. The old horizontal ratio is gone afterwards; a later
    // linear type needs setRatio to get it back.
    if (square)
        m_hRatio = m_vRatio;
}

void MakeBarcodeWidget::setRatio(int h, int v)
{
    m_hRatio = qMax(h, 1);
    m_vRatio = qMax(v, 1);
}

void MakeBarcodeWidget::setSpacing(int s) { m_codeSpacing = qMax(s, 0); }

void MakeBarcodeWidget::setTextOptions(bool showText, bool textOnTop)
{
    m_showText = showText;
    m_textOnTop = textOnTop;
}

void MakeBarcodeWidget::clearCodes()
{
    m_codes.clear();
    // If the flags stayed set, beginSheet would return at once and the new sheet would lack its
    // enter code.
    m_headerAdded = false;
    m_footerAdded = false;
}

void MakeBarcodeWidget::beginSheet()
{
    if (m_headerAdded)
        return;
    if (withSetupCodes || withBatchCode) {
        m_codes.append(useESetupCodes ? m_enterE : m_enterN);
        if (withBatchCode)
            m_codes.append(m_batch);
    }
    m_headerAdded = true;
}

// Can be called again after more codes to resize the widget. The first call settles the exit code:
// after endSheet(false), endSheet(true) adds none. useESetupCodes is read again here, so keep it
// unchanged since beginSheet, or the enter and exit codes will not match.
void MakeBarcodeWidget::endSheet(bool addExit)
{
    if (!m_headerAdded)
        return;
    if (!m_footerAdded) {
        m_footerAdded = true;
        if ((withSetupCodes || withBatchCode) && addExit)
            m_codes.append(useESetupCodes ? m_exitE : m_exitN);
    }
    resize(width(), sheetHeight());
    update();
}

void MakeBarcodeWidget::addCode(const SettingCodeEntry &rendered, bool repaint)
{
    SettingCodeEntry e = rendered;
    e.height = m_codeHeight;
    e.isSetupCode = false;
    m_codes.append(e);
    if (repaint)
        update();
}

int MakeBarcodeWidget::captionHeight() const
{
    return m_showText ? QFontMetrics(font()).height() + captionGap : 0;
}

QSize MakeBarcodeWidget::ratioOf(const SettingCodeEntry &e) const
{
    // Set-up codes are linear Code 128 even here, and the ratio of the sheet's own codes may be
    // square, which would squeeze their bars.
    if (e.isSetupCode && withBatchCode)
        return QSize(setupHRatio, setupVRatio);
    return QSize(m_hRatio, m_vRatio);
}

QRect MakeBarcodeWidget::boxAt(const SettingCodeEntry &e, int top, int width) const
{
    const QSize r = ratioOf(e);
    const int w = qMin(r.width() * baseWidth, width);
    const int left = (width - w) / 2;
    // A QRect made from two corners includes both, so bottom() is top plus the full height: top 0,
    // caption height 20, ratio 2 and height 60 give 140. With a spacing of 100 the next code
    // starts at 240, the same step that sheetHeight adds per code.
    return QRect(QPoint(left, top), QPoint(left + w, top + captionHeight() + r.height() * e.height));
}

int MakeBarcodeWidget::sheetHeight() const
{
    const int capH = captionHeight();
    int sum = 0;
    for (const SettingCodeEntry &e : m_codes)
        sum += ratioOf(e).height() * e.height + capH + m_codeSpacing;
    if (!m_codes.isEmpty())
        sum -= m_codeSpacing;
    return qMax(sum, 400);
}

QStringList MakeBarcodeWidget::codeTexts() const
{
    QStringList out;
    for (const SettingCodeEntry &e : m_codes)
        out.append(e.text);
    return out;
}

QList<QRect> MakeBarcodeWidget::codeBoxes() const
{
    QList<QRect> out;
    int top = 0;
    for (const SettingCodeEntry &e : m_codes) {
        const QRect box = boxAt(e, top, width());
        out.append(box);
        top = box.bottom() + m_codeSpacing;
    }
    return out;
}

void MakeBarcodeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    paintCodes(painter);
    painter.restore();
}

void MakeBarcodeWidget::paintCodes(QPainter &painter) const
{
    // QPainter draws the set bits of a one-bit image in the pen colour and leaves the others
    // unpainted, so this pen makes the bars and the white fill below makes the spaces.
    painter.setPen(sheetPen());
    painter.fillRect(rect(), Qt::white);
    const QList<QRect> boxes = codeBoxes();
    const int capH = captionHeight();
    for (int i = 0; i < m_codes.size(); ++i) {
        painter.setFont(font());
        drawCode(painter, m_codes.at(i), boxes.at(i), capH);
    }
}

// The box covers caption and image together: a band of capH goes to the caption, and the image is
// stretched over the rest. Pass the capH the box was built with, or the image height comes out
// wrong.
void MakeBarcodeWidget::drawCode(QPainter &painter, const SettingCodeEntry &e, const QRect &box, int capH) const
{
    QRect imageRect = box;
    QRect band;
    if (capH > 0 && m_textOnTop) {
        band = QRect(QPoint(box.left(), box.top()), QPoint(box.right(), box.top() + capH));
        imageRect.setTop(box.top() + capH);
    } else if (capH > 0) {
        imageRect.setBottom(box.bottom() - capH);
        band = QRect(QPoint(box.left(), box.bottom() - capH), QPoint(box.right(), box.bottom()));
    }
    if (!e.image.isNull())
        painter.drawPixmap(imageRect, e.image);
    if (capH > 0) {
        const QFontMetrics fm = painter.fontMetrics();
        QString text = e.caption;
        if (fm.horizontalAdvance(text) > box.width())
            text = fm.elidedText(text, Qt::ElideMiddle, box.width());
        painter.drawText(band, Qt::AlignCenter, text);
    }
}

QList<QPair<int, QRect>> MakeBarcodeWidget::printBoxes(const QSize &page) const
{
    const int capH = captionHeight();
    // Four header rows, each starting on the last line of the one before.
    int rowBottom = captionGap;
    // With capH 20 each row ends 19 below its start, so rowBottom becomes captionGap + 76 and the
    // first code starts at 3 * captionGap + 76. printSheet steps its header rows the same way;
    // change both together.
    for (int i = 0; i < 4; ++i)
        rowBottom = QRect(captionGap, rowBottom, 1, capH).bottom();
    QList<QPair<int, QRect>> out;
    int pageNo = 0;
    int top = rowBottom + 2 * captionGap;
    for (const SettingCodeEntry &e : m_codes) {
        QRect box = boxAt(e, top, page.width());
        // A code that does not fit moves on whole: on a page 1000 high, a box from 900 to 1050
        // becomes 0 to 150 on the next page. A box taller than the page also moves, and then runs
        // past the bottom edge.
        if (box.bottom() > page.height()) {
            ++pageNo;
            box.moveTop(0);
        }
        out.append({pageNo, box});
        top = box.bottom() + m_codeSpacing;
    }
    return out;
}

bool MakeBarcodeWidget::printSheet(QPainter &painter, QPagedPaintDevice &device) const
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(sheetPen());
    const int w = device.width();
    const int capH = captionHeight();
    const QString lines[4] = {titleLine, productLine, dateLine, commentsLine};
    int top = captionGap;
    QRect row;
    for (const QString &line : lines) {
        row = QRect(captionGap, top, w - 2 * captionGap, capH);
        if (capH > 0)
            painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, line);
        top = row.bottom();
    }
    painter.drawLine(captionGap, row.bottom(), w - 2 * captionGap, row.bottom());
    const QList<QPair<int, QRect>> boxes = printBoxes(QSize(w, device.height()));
    int pageNo = 0;
    for (int i = 0; i < m_codes.size(); ++i) {
        // If even the first code does not fit below the header, page 0 carries the header alone.
        while (pageNo < boxes.at(i).first) {
            device.newPage();
            ++pageNo;
        }
        painter.setFont(font());
        drawCode(painter, m_codes.at(i), boxes.at(i).second, capH);
    }
    return true;
}

// The scroll area owns the sheet and leaves its size alone, so the resize in endSheet decides how
// far it scrolls. The area pointer is written without a check and must not be null.
MakeBarcodeWidget *MakeBarcodeWidget::inScrollArea(QWidget *parent, QWidget **area)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("sheetScroll"));
    scroll->setFixedSize(800, 600);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *sheet = new MakeBarcodeWidget(scroll);
    sheet->resize(800, 600);
    scroll->setWidget(sheet);
    *area = scroll;
    return sheet;
}

QString MakeBarcodeWidget::dialogStyle()
{
    return QStringLiteral(
        "QWidget{font-size:14px; color:#000000;}"
        "QPushButton{min-height:20px; border:1px solid #dbdbdb; border-radius:6px; background-color:#f9f9f9; "
        "font-size:14px; color:#000000;}"
        "QPushButton:hover{background-color:#0c3484; color:#ffffff;}"
        "QPushButton:disabled{color:#dbdbdb;}"
        "QSlider,QComboBox{max-width:200px; width:200px; height:20px;}");
}

QString MakeBarcodeWidget::wordImageDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/settingcodeimages");
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

// The document refers to the images by path, so the files must stay in place until it has been
// rendered or exported. A failed save makes the result false, but the remaining codes are still
// inserted.
bool MakeBarcodeWidget::buildDocument(QTextDocument &doc) const
{
    const QString dir = wordImageDir();
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::Start);
    QTextCharFormat chars;
    chars.setFont(font());
    chars.setForeground(Qt::black);
    // Comes after setFont, which would otherwise replace the bold weight with that of the widget's
    // font.
    chars.setFontWeight(QFont::Bold);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignLeft);
    block.setLeftMargin(captionGap);
    cursor.setBlockFormat(block);
    cursor.setCharFormat(chars);
    for (const QString &line : {titleLine, productLine, dateLine, commentsLine}) {
        cursor.insertText(line, chars);
        cursor.insertText(QString(QChar::LineSeparator), chars);
    }
    cursor.insertText(QString(QChar::LineSeparator), chars);
    QTextBlockFormat codesBlock;
    codesBlock.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    codesBlock.setLeftMargin(captionGap);
    cursor.insertBlock(codesBlock, chars);
    bool allWritten = true;
    for (const SettingCodeEntry &e : m_codes) {
        const bool fixed2d = e.isSetupCode && withBatchCode;
        // The width comes from the set-up ratio, not from m_hRatio. The image is fitted inside
        // this box with its proportions kept: a 40 by 40 symbol in a box of 300 by 120 becomes 120
        // by 120.
        const QSize box(setupHRatio * baseWidth, (fixed2d ? setupVRatio : m_vRatio) * e.height);
        const QString path = QStringLiteral("%1/%2_%3.jpg")
                                 .arg(dir, QUuid::createUuid().toString(QUuid::Id128), QStringLiteral("0"));
        QImage image = e.image.isNull() ? QImage(box, QImage::Format_RGB32) : e.image.toImage();
        if (e.image.isNull())
            image.fill(Qt::white);
        image = image.convertToFormat(QImage::Format_RGB32)
                    .scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!image.save(path)) {
            qCWarning(lcTools) << "setting-code image not written" << path;
            allWritten = false;
        }
        if (m_showText && m_textOnTop) {
            cursor.insertText(e.caption, chars);
            cursor.insertText(QString(QChar::LineSeparator), chars);
        }
        QTextImageFormat img;
        img.setName(path);
        cursor.insertImage(img);
        if (m_showText && !m_textOnTop) {
            cursor.insertText(QString(QChar::LineSeparator), chars);
            cursor.insertText(e.caption, chars);
        }
        cursor.insertText(QString(QChar::LineSeparator) + QChar(QChar::LineSeparator), chars);
    }
    QDir().rmdir(dir); // only when empty
    return allWritten;
}
