/*
 * Grabs a picture of a widget tree and reports as faults any text, button, tick box or layout in
 * it that reads badly: translation markers left in, captions too big for their place, overlaps,
 * weak contrast, controls without a hint. auditScreen() drives this: it sets each size, lets
 * settle() bring the layouts to rest, runs a fresh Auditor through screenFaults(), drops what
 * excepted() matches and prints the rest as warnings. The checks share the audited window, its
 * picture and the fault list, so the picture is taken before any of them runs. shootScreen() runs
 * the same audit and then saves the window as a PNG.
 */
#include "vxscreenaudit.h"
#include "vxpixelcontrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Slack for rounding in metrics and style margins.
constexpr int kSlack = 1;
// Siblings may touch or share a frame line.
constexpr int kOverlap = 2;

// "MainFrame/DeviceListWidget/headerNormal/QPushButton#btnAddDevice": the named widgets from
// the audited window down, and the faulty widget's class with its name.
QString objectPath(const QWidget *w, const QWidget *top)
{
    // Built from the inside out by prepending. Past seven steps the middle goes: nine steps become
    // the first, "..." and the last five, seven parts again.
    QStringList parts;
    // If top is not among the parents, as for a raised box, the walk ends at the outermost parent
    // instead.
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        // className() names the nearest class with a meta-object, so a subclass without Q_OBJECT
        // appears under its base's name.
        const QString cls = QString::fromLatin1(p->metaObject()->className());
        if (p == w)
            parts.prepend(
                p->objectName().isEmpty() ? cls : cls + QLatin1Char('#') + p->objectName());
        else if (p == top)
            parts.prepend(p->objectName().isEmpty() || p->objectName() == cls
                    ? cls
                    : cls + QLatin1Char('#') + p->objectName());
        else if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            parts.prepend(p->objectName());
        else if (!cls.startsWith(QLatin1Char('Q')))
            parts.prepend(cls);
        if (p == top)
            break;
    }
    // Deep pages: the window, then the last few steps are what finds the widget.
    if (parts.size() > 7)
        parts = QStringList { parts.first(), QStringLiteral("...") } + parts.mid(parts.size() - 5);
    return parts.join(QLatin1Char('/'));
}

QString shown(const QString &text)
{
    // simplified() folds line breaks and runs of blanks, which keeps a report on one line. A text
    // of 61 characters becomes 57 and three dots, so 60.
    QString t = text.simplified();
    if (t.size() > 60)
        t = t.left(57) + QStringLiteral("...");
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// The text a mnemonic-bearing caption draws: "&Save" draws "Save", "&&" draws "&".
QString drawnText(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // The character after an ampersand is copied unseen, so "A && B" gives "A & B". An
        // ampersand at the very end has nothing to mark and stays.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
        }
        out += caption.at(i);
    }
    return out;
}

QSize plainTextSize(const QFontMetrics &fm, const QString &text)
{
    // split() yields at least one line, so an empty text still measures one line high and 0 wide.
    // With a height of 15 and a line spacing of 18, three lines need 15 + 2 * 18 = 51.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int w = 0;
    for (const QString &line : lines)
        w = std::max(w, fm.horizontalAdvance(line));
    return QSize(w, fm.height() + (lines.size() - 1) * fm.lineSpacing());
}

bool isRich(const QLabel *label)
{
    return label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

QString plainOf(const QString &maybeRich, bool rich)
{
    if (!rich)
        return maybeRich;
    // Parsing as HTML drops the tags, so that reports quote the words and the tests for blank or
    // glyph text see only what is drawn.
    QTextDocument doc;
    doc.setHtml(maybeRich);
    return doc.toPlainText();
}

// Qt's own private helpers (line-edit icons, tab close buttons...) are Qt's business.
bool isQtPrivate(const QWidget *w)
{
    static const QStringList kPublic { QStringLiteral("QPushButton"), QStringLiteral("QToolButton"),
        QStringLiteral("QCheckBox"), QStringLiteral("QRadioButton"),
        QStringLiteral("QCommandLinkButton") };
    // The match is on the exact class name: a Q class outside the list counts as private, while a
    // class with any other first letter does not.
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return cls.startsWith(QLatin1Char('Q')) && !kPublic.contains(cls);
}

bool isFloating(const QWidget *w)
{
    // The property may sit on the widget or on any parent up to and including its window.
    // checkLayout() leaves such widgets out, as they are meant to lie over others.
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (p->property("vxFloating").toBool())
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// The ratio of two relative luminances.
double contrastOf(double a, double b)
{
    // Runs from 1 for equal luminances to 21 for black on white: (1 + 0.05) / (0 + 0.05). The
    // order of the arguments does not matter.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The colour bucket most pixels fall in: the background of what was counted.
QRgb commonestBucket(const QHash<QRgb, int> &counts)
{
    // An empty count returns 0, which is also the key of the black bucket, so callers must handle
    // having no pixels themselves.
    QRgb key = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best)
            best = it.value(), key = it.key();
    return key;
}

// The contrast of the text drawn in rect of the window picture: the background is the most
// common colour, the text the ink nine tenths of the way to its darkest (or lightest) pixel,
// so anti-aliased edges and a stray icon pixel do not decide it.
double renderedContrast(const QImage &picture, const QRect &rect)
{
    const QRect r = rect.intersected(picture.rect());
    // Too small to measure: 21 is the highest ratio there is, so such an area passes whatever
    // limit the caller sets.
    if (r.width() < 2 || r.height() < 2)
        return 21.0;
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // Reading a line as QRgb holds only for 32-bit pixels, which is why run() converts the
        // picture to Format_RGB32.
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        // The mask drops alpha and the low four bits of each channel, so near shades share a
        // bucket: 0xfafbfc and 0xf0f1f2 both count as 0xf0f0f0. A slight gradient therefore still
        // counts as one background.
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[line[x] & 0xf0f0f0u];
    }
    // The bucket must be known before its mean can be taken, hence a second pass over the same
    // pixels.
    const QRgb bgKey = commonestBucket(counts);
    // The mean of the pixels in the background's bucket.
    double bgSum = 0;
    int bgCount = 0;
    QVector<double> ink;
    QVector<double> lums;
    lums.reserve(r.width() * r.height());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const double l = vxtest::luminance(line[x]);
            if ((line[x] & 0xf0f0f0u) == bgKey)
                bgSum += l, ++bgCount;
            lums.append(l);
        }
    }
    // The mean of the real pixels is used, not the bucket key, whose cut-off low bits would make
    // the background darker than it is.
    const double bg = bgSum / std::max(1, bgCount);
    for (double l : lums) {
        // Pixels within 1.2 of the background are taken as background. Left in, they would
        // outnumber the strokes and pull the ninth tenth down to the background itself.
        const double c = contrastOf(l, bg);
        if (c > 1.2)
            ink.append(c);
    }
    // With fewer than three inked pixels nothing readable was drawn. 1.0 is the ratio of a colour
    // to itself, so text in the background's own colour fails.
    if (ink.size() < 3)
        return 1.0;
    std::sort(ink.begin(), ink.end());
    // Sorted from weakest to strongest: of 50 inked pixels the one at index 45 decides, and the
    // four above it are ignored.
    return ink.at(std::min<int>(ink.size() - 1, int(ink.size() * 0.9)));
}

double pointSize(const QWidget *w)
{
    const QFont f = w->font();
    // A font set in pixels has a point size of -1 and is converted by the screen's resolution: 16
    // pixels at 96 dpi are 16 * 72 / 96 = 12 points.
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    return f.pixelSize() * 72.0 / std::max(1, w->logicalDpiY());
}

// Icon-font glyphs (the private use area) are pictures, not words: WCAG asks 3 of them.
bool isGlyph(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace() && (c.unicode() < 0xe000 || c.unicode() > 0xf8ff))
            return false;
    // A blank text gets through the loop without a word character, so it is ruled out here.
    return !text.trimmed().isEmpty();
}

double requiredContrast(const QWidget *w, const QString &text)
{
    if (isGlyph(text))
        return 3.0;
    // WCAG counts text as large from 18 points, or from 14 when bold, and asks 3 of it instead of
    // 4.5. Bold at 12 points still needs 4.5.
    const double pt = pointSize(w);
    const bool bold = w->font().weight() >= QFont::DemiBold;
    return (pt >= 18.0 || (bold && pt >= 14.0)) ? 3.0 : 4.5;
}

// One audit of one state of a window. run() adds to the fault list without clearing it, so each
// audit takes a new Auditor.
class Auditor
{
public:
    explicit Auditor(QWidget *top)
        : m_top(top)
    {
    }

    QList<vxtest::ScreenFault> run()
    {
        // Must come first: the contrast checks read this picture, not the live widgets, and look
        // pixels up by their position in m_top.
        m_picture = m_top->grab().toImage().convertToFormat(QImage::Format_RGB32);
        checkText(m_top, m_top->windowTitle(), QStringLiteral("window title"));
        for (QWidget *w : m_top->findChildren<QWidget *>()) {
            // Child windows are not drawn into the picture, so nothing about them can be measured.
            // Menus still have their texts read.
            if (w->isWindow()) {
                if (QMenu *menu = qobject_cast<QMenu *>(w))
                    checkMenu(menu);
                continue;
            }
            // A dialog open over the audited window is a screen of its own, not in its picture.
            if (w->window() != m_top->window())
                continue;
            // isVisibleTo() asks whether the widget would show if m_top did, so texts and sizes
            // can be checked even on a window that is not shown itself.
            if (!w->isVisibleTo(m_top) || !onScreen(w))
                continue;
            checkWidget(w);
        }
        // findChildren() returns descendants only, so the window's own layout needs this separate
        // call.
        checkWidget(m_top);
        checkRaisedBoxes();
        checkTitleBarGlyphs();
        return m_faults;
    }

private:
    void add(const QString &rule, const QWidget *w, const QString &detail)
    {
        const QString path = objectPath(w, m_top);
        // The same finding may turn up more than once, for instance a combo with two equal items.
        // The detail is part of the comparison, so one widget can still have several faults of one
        // rule.
        for (const vxtest::ScreenFault &f : qAsConst(m_faults))
            if (f.rule == rule && f.path == path && f.detail == detail)
                return;
        m_faults.append({ rule, path, detail });
    }

    // A widget hidden inside a parent that is itself not shown counts as not on screen.
    bool onScreen(const QWidget *w) const
    {
        // m_top itself is not asked, so a hidden audited window does not rule out its children.
        for (const QWidget *p = w; p && p != m_top; p = p->parentWidget())
            if (p->isHidden())
                return false;
        return true;
    }

    // A message box the audited screen raised is a window of its own, made with no parent; what
    // it asks is still this screen's. Its title, texts and footer buttons go through the
    // untranslated rule (a box shown with "#IDS_OK|Cancel" reads "#IDS_OK").
    void checkRaisedBoxes()
    {
        // Only visible modal windows count, apart from the audited one, its ancestors and popups.
        // They lie outside m_picture, so their texts are read but neither contrast nor size is
        // measured.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w == m_top->window() || !w->isVisible() || w->windowModality() == Qt::NonModal
                || w->isAncestorOf(m_top) || w->windowType() == Qt::Popup)
                continue;
            checkText(w, w->windowTitle(), QStringLiteral("raised box title"));
            for (QWidget *c : w->findChildren<QWidget *>()) {
                if (!c->isVisibleTo(w))
                    continue;
                if (auto *b = qobject_cast<QAbstractButton *>(c))
                    checkText(b, b->text(), QStringLiteral("raised box button"));
                else if (auto *l = qobject_cast<QLabel *>(c))
                    checkText(l, l->text(), QStringLiteral("raised box label"));
            }
        }
    }

    void checkText(const QWidget *w, const QString &text, const QString &what)
    {
        // The marker is looked for anywhere in the text, so one inside markup or joined to other
        // words is found too. An empty text passes, which lets callers hand over unset titles and
        // tool tips.
        if (text.contains(QLatin1String("#IDS_")) || text.contains(QLatin1String("#ID_")))
            add(QStringLiteral("untranslated"), w, what + QLatin1Char(' ') + shown(text));
    }

    void checkMenu(const QMenu *menu)
    {
        for (const QAction *a : menu->actions()) {
            checkText(menu, a->text(), QStringLiteral("menu entry"));
            // QAction falls back to its text when no tool tip is set, so one untranslated entry
            // can give two faults that differ in the kind named.
            checkText(menu, a->toolTip(), QStringLiteral("menu tool tip"));
            // A menu that lists its own action would recurse without end if it were not compared
            // here.
            if (a->menu() && a->menu() != menu)
                checkMenu(a->menu());
        }
    }

    void checkWidget(QWidget *w)
    {
        if (w != m_top && !w->toolTip().isEmpty())
            checkText(w, w->toolTip(), QStringLiteral("tool tip"));
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label);
        else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            checkButton(button);
            // Called apart from checkButton(), which returns early for a button without a caption,
            // while a tick box without one still needs a visible frame.
            checkTickBox(button);
        }
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            checkCombo(combo);
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            checkTabs(tabs);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            checkView(view);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            checkText(edit, edit->placeholderText(), QStringLiteral("placeholder"));
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            checkText(box, box->title(), QStringLiteral("group title"));
        // Outside the chain of types, so that a group box, say, has both its title and its layout
        // checked.
        if (w->layout())
            checkLayout(w);
    }

    // The area of w is on screen in full: not scrolled away in part, not under a sibling.
    bool whollyShown(const QWidget *w, const QRect &area) const
    {
        // The visible region of a widget that is not shown is empty, so this fails and the
        // contrast checks pass over it.
        if (!w->visibleRegion().contains(area))
            return false;
        // mapTo() needs m_top to be the widget itself or one of its parents, so widgets of other
        // windows must not get here.
        const QRect inTop(w->mapTo(m_top, area.topLeft()), area.size());
        QRect shownPart = inTop.intersected(m_top->rect());
        // The area is cut by each parent's rectangle in turn. A label half scrolled out of its
        // viewport ends up smaller than inTop, and the comparison fails.
        for (const QWidget *p = w; p && p != m_top; p = p->parentWidget())
            shownPart = shownPart.intersected(QRect(p->mapTo(m_top, QPoint(0, 0)), p->size()));
        return shownPart == inTop;
    }

    void checkContrast(const QWidget *w, const QRect &local, const QString &text)
    {
        const QRect area = local.intersected(w->rect());
        // Disabled controls are left out, as WCAG sets no contrast for them.
        if (!w->isEnabled() || text.trimmed().isEmpty() || area.isEmpty())
            return;
        // Only what the user can see: not scrolled away, not under a sibling.
        if (!whollyShown(w, area))
            return;
        const QRect inTop(w->mapTo(m_top, area.topLeft()), area.size());
        const double ratio = renderedContrast(m_picture, inTop);
        const double need = requiredContrast(w, text);
        // The tolerance fits the two decimals printed: 4.496 would read as 4.50 and passes a need
        // of 4.5, while 4.49 is reported.
        if (ratio + 0.005 < need)
            add(QStringLiteral("contrast"), w,
                QStringLiteral("%1 has contrast %2 (needs %3)")
                    .arg(shown(text))
                    .arg(ratio, 0, 'f', 2)
                    .arg(need, 0, 'f', 1));
    }

    static bool elidedOnPurpose(const QWidget *w, const QString &text)
    {
        // A tool tip equal to the full text shows that the cut is intended and that the user can
        // still read the whole. Any difference, even a mnemonic, counts as no tool tip.
        return !text.isEmpty() && w->toolTip() == text;
    }

    void checkLabel(QLabel *label)
    {
        const QString text = label->text();
        checkText(label, text, QStringLiteral("label"));
        // A label showing a pixmap or a movie has no text to measure.
        if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
            return;
        const bool rich = isRich(label);
        const QString plain = plainOf(text, rich);
        // contentsRect() already leaves out the frame and the contents margins, but margin() is a
        // separate setting of QLabel and has to be taken off as well.
        QRect area = label->contentsRect().adjusted(
            label->margin(), label->margin(), -label->margin(), -label->margin());
        QSize need;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            // A document has a margin of its own by default, which would be added to the needed
            // size and report labels that fit.
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            // The width has to be set before size() is read, because the height follows from where
            // the lines break.
            if (label->wordWrap())
                doc.setTextWidth(area.width());
            need = QSize(int(std::ceil(label->wordWrap() ? 0.0 : doc.idealWidth())),
                int(std::ceil(doc.size().height())));
        } else {
            // QLabel treats an ampersand as a mnemonic only when it has a buddy. Otherwise the
            // ampersand is drawn and takes up width.
            const QString drawn = label->buddy() ? drawnText(text) : text;
            // The height of 100000 is only room to grow: the lines break at the label's width and
            // the result tells how tall they become.
            need = label->wordWrap()
                ? label->fontMetrics()
                      .boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap, drawn)
                      .size()
                : plainTextSize(label->fontMetrics(), drawn);
            // Wrapped text is judged by its height alone, and its width then shows as 0 in the
            // report.
            if (label->wordWrap())
                need.setWidth(0);
        }
        if (need.width() > area.width() + kSlack || need.height() > area.height() + kSlack) {
            if (!elidedOnPurpose(label, text))
                add(QStringLiteral("clipped"), label,
                    QStringLiteral("label %1 needs %2x%3, has %4x%5")
                        .arg(shown(plain))
                        .arg(need.width())
                        .arg(need.height())
                        .arg(area.width())
                        .arg(area.height()));
        }
        // A single line is looked for where its alignment puts it, with 2 pixels around, so the
        // rest of a wide label has no say in the background. Wrapped and rich text may lie
        // anywhere in the area, so all of it is taken.
        const QRect textRect = rich || label->wordWrap()
            ? area
            : QStyle::alignedRect(label->layoutDirection(),
                QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                need.boundedTo(area.size()), area)
                  .adjusted(-2, -2, 2, 2);
        checkContrast(label, textRect, plain);
    }

    void checkButton(QAbstractButton *button)
    {
        const QString text = button->text();
        // Done before the return for Qt's own buttons, so their captions are still searched for
        // markers.
        checkText(button, text, QStringLiteral("button"));
        const bool pushOrTool
            = qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button);
        if (isQtPrivate(button))
            return;
        // Without a caption there is nothing to fit or contrast. What matters is that the button
        // shows some picture and, when enabled, explains itself by a tool tip.
        if (text.trimmed().isEmpty()) {
            // A button scrolled partly out of sight shows only part of its art.
            if (pushOrTool && button->icon().isNull() && whollyShown(button, button->rect()) && !drawsArt(button))
                add(QStringLiteral("untranslated"), button,
                    QStringLiteral("button with neither caption nor icon"));
            if (button->isEnabled() && button->toolTip().trimmed().isEmpty())
                add(QStringLiteral("reachability"), button,
                    QStringLiteral("enabled button with neither text nor tool tip"));
            return;
        }
        const QString drawn = drawnText(text);
        const QFontMetrics fm = button->fontMetrics();
        QRect contents;
        const QSize textSize = plainTextSize(fm, drawn);
        int need = textSize.width();
        const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        if (auto *tool = qobject_cast<QToolButton *>(button)) {
            // In this style the caption is not drawn, so it can be neither clipped nor faint.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            // A tool button is measured by its size hint, in which the style counts icon, caption
            // and frame together, so need and iconWidth are not used for it.
            const QSize hint = tool->sizeHint();
            if (hint.width() > tool->width() + kSlack
                || hint.height() > tool->height() + 2 * kSlack)
                clippedButton(button, drawn, hint, tool->size());
            contents = tool->rect().adjusted(2, 2, -2, -2);
        } else {
            // The style answers by what the option says, so caption, icon, flatness and menu must
            // be filled in before subElementRect() is asked.
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = text;
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            // Tick boxes and radio buttons give up room to their indicator, so each kind asks for
            // its own contents rectangle.
            QStyle::SubElement element = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox *>(button))
                element = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<QRadioButton *>(button))
                element = QStyle::SE_RadioButtonContents;
            else if (auto *push = qobject_cast<QPushButton *>(button)) {
                if (push->isFlat())
                    opt.features |= QStyleOptionButton::Flat;
                if (push->menu()) {
                    opt.features |= QStyleOptionButton::HasMenu;
                    // The arrow of a menu button is drawn inside the contents, so its width is
                    // added to what the caption needs.
                    need += button->style()->pixelMetric(
                        QStyle::PM_MenuButtonIndicator, &opt, button);
                }
            }
            contents = button->style()->subElementRect(element, &opt, button);
            need += iconWidth;
            // A caption of 60 with an icon of 16 needs 60 + 16 + 4 = 80: contents of 79 pass by
            // the slack, contents of 78 are reported.
            if (need > contents.width() + kSlack
                || textSize.height() > contents.height() + 2 * kSlack)
                clippedButton(button, drawn, QSize(need, textSize.height()), contents.size());
        }
        checkContrast(button, contents, drawn);
    }

    // An unticked tick box is its frame alone: the frame must stand out from what is around it
    // (3:1, as for any control a user must find). The surroundings are the most common colour
    // of a ring just outside the box, the frame the ink nine tenths of the way up the box's
    // pixels, so a frame of one pixel decides and a light inside does not hide it.
    void checkTickBox(QAbstractButton *button)
    {
        auto *box = qobject_cast<QCheckBox *>(button);
        // Only an enabled, unticked box is judged. A tick or a partial mark would add ink of its
        // own and hide a faint frame.
        if (!box || box->checkState() != Qt::Unchecked || !box->isEnabled() || isQtPrivate(box))
            return;
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        // initFrom() knows nothing of the tick, and style sheets may lay out the two states
        // differently.
        opt.state |= QStyle::State_Off;
        const QRect local = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
        if (local.width() < 4 || local.height() < 4 || !whollyShown(box, local.intersected(box->rect())))
            return;
        const QRect inTop(box->mapTo(m_top, local.topLeft()), local.size());
        const QRect r = inTop.intersected(m_picture.rect());
        // Four pixels out on each side, less a gap of one pixel next to the box that may hold
        // blurred edges. For a box of 16 the ring is 24 * 24 - 18 * 18 = 252 pixels.
        const QRect ring = r.adjusted(-4, -4, 4, 4).intersected(m_picture.rect());
        QHash<QRgb, int> counts;
        for (int y = ring.top(); y <= ring.bottom(); ++y)
            for (int x = ring.left(); x <= ring.right(); ++x)
                if (!r.adjusted(-1, -1, 1, 1).contains(x, y))
                    ++counts[m_picture.pixel(x, y) & 0xf0f0f0u];
        // A box that fills the picture leaves no ring, and so nothing to compare it with.
        if (counts.isEmpty())
            return;
        const QRgb bgKey = commonestBucket(counts);
        double bgSum = 0;
        int bgCount = 0;
        for (int y = ring.top(); y <= ring.bottom(); ++y)
            for (int x = ring.left(); x <= ring.right(); ++x) {
                const QRgb c = m_picture.pixel(x, y);
                if (!r.adjusted(-1, -1, 1, 1).contains(x, y) && (c & 0xf0f0f0u) == bgKey)
                    bgSum += vxtest::luminance(c), ++bgCount;
            }
        const double bg = bgSum / std::max(1, bgCount);
        QVector<double> ink;
        // Unlike in renderedContrast(), pixels like the background stay in, so a box without any
        // frame comes out near 1 and fails.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink.append(contrastOf(vxtest::luminance(m_picture.pixel(x, y)), bg));
        std::sort(ink.begin(), ink.end());
        // In a box of 16 by 16 a one-pixel frame has 60 of 256 pixels, and index 230 falls among
        // them if the inside is weaker. An empty list gives index -1, for which value() returns
        // 1.0.
        const double ratio = ink.value(std::min<int>(ink.size() - 1, int(ink.size() * 0.9)), 1.0);
        if (ratio + 0.005 < 3.0)
            add(QStringLiteral("contrast"), box,
                QStringLiteral("unticked box has contrast %1 (needs 3.0)").arg(ratio, 0, 'f', 2));
    }

    // The minimise, maximise and close buttons of a frameless window's title bar ("btnMenu_*")
    // are glyphs without a caption, painted by their style sheet or icon: a white cross on a
    // box that a page's style sheet turned near-white is unreadable. Every kind of frame
    // (dialog, message box, popup, main window) names them so.
    void checkTitleBarGlyphs()
    {
        for (QAbstractButton *button : m_top->findChildren<QAbstractButton *>()) {
            if (!button->objectName().startsWith(QLatin1String("btnMenu_")) || button->window() != m_top->window())
                continue;
            if (!button->isVisibleTo(m_top) || !onScreen(button) || !whollyShown(button, button->rect()))
                continue;
            const QRect r(button->mapTo(m_top, QPoint(0, 0)), button->size());
            // The outer 2 pixels are left out so that a border does not pass for the glyph. A
            // button with no glyph to be seen measures 1.0 and is reported.
            const double ratio = renderedContrast(m_picture, r.adjusted(2, 2, -2, -2));
            if (ratio + 0.005 < 3.0)
                add(QStringLiteral("contrast"), button,
                    QStringLiteral("title-bar glyph has contrast %1 (needs 3.0)").arg(ratio, 0, 'f', 2));
        }
    }

    // A button whose style sheet paints its picture has no icon, but pixels other than its face.
    bool drawsArt(const QWidget *w) const
    {
        const QRect r(w->mapTo(m_top, QPoint(0, 0)), w->size());
        // A plain face measures 1.0, while the inset keeps the frame from counting as art. A
        // button that leaves under 2 pixels measures 21 and counts as drawing some.
        return renderedContrast(m_picture, r.adjusted(3, 3, -3, -3)) >= 1.5;
    }

    void clippedButton(const QAbstractButton *button, const QString &drawn, QSize need, QSize has)
    {
        if (elidedOnPurpose(button, button->text()))
            return;
        add(QStringLiteral("clipped"), button,
            QStringLiteral("button %1 needs %2x%3, has %4x%5")
                .arg(shown(drawn))
                .arg(need.width())
                .arg(need.height())
                .arg(has.width())
                .arg(has.height()));
    }

    void checkCombo(QComboBox *combo)
    {
        // The limit keeps the audit quick on very long lists.
        for (int i = 0; i < combo->count() && i < 500; ++i)
            checkText(combo, combo->itemText(i), QStringLiteral("combo item"));
        // An editable combo shows its text in a line edit of its own, which run() visits as a
        // separate widget.
        if (combo->isEditable() || combo->currentText().isEmpty())
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.frame = combo->hasFrame();
        opt.currentText = combo->currentText();
        opt.currentIcon = combo->itemIcon(combo->currentIndex());
        opt.iconSize = combo->iconSize();
        // The style's edit field leaves out the arrow and the frame, so it is the room the text
        // really has.
        const QRect field = combo->style()->subControlRect(
            QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        const int need = combo->fontMetrics().horizontalAdvance(opt.currentText)
            + (opt.currentIcon.isNull() ? 0 : opt.iconSize.width() + 4);
        if (need > field.width() + kSlack && !elidedOnPurpose(combo, opt.currentText))
            add(QStringLiteral("clipped"), combo,
                QStringLiteral("combo text %1 needs %2, has %3")
                    .arg(shown(opt.currentText))
                    .arg(need)
                    .arg(field.width()));
        checkContrast(combo, field, opt.currentText);
    }

    void checkTabs(QTabBar *tabs)
    {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString text = tabs->tabText(i);
            checkText(tabs, text, QStringLiteral("tab"));
            checkText(tabs, tabs->tabToolTip(i), QStringLiteral("tab tool tip"));
            const QRect r = tabs->tabRect(i);
            // Comes after the text checks, so tabs that are hidden or scrolled away are still
            // searched for markers but not measured.
            if (!tabs->isTabVisible(i) || !tabs->rect().intersects(r) || text.isEmpty())
                continue;
            const QString drawn = drawnText(text);
            const int icon = tabs->tabIcon(i).isNull() ? 0 : tabs->iconSize().width() + 4;
            const int need = tabs->fontMetrics().horizontalAdvance(drawn) + icon + 4;
            // A tab has its own tool tip, so that one, not the tab bar's, tells whether the cut is
            // intended.
            if (need > r.width() + kSlack && tabs->tabToolTip(i) != text)
                add(QStringLiteral("clipped"), tabs,
                    QStringLiteral("tab %1 needs %2, has %3")
                        .arg(shown(drawn))
                        .arg(need)
                        .arg(r.width()));
            // Only the current tab is measured for contrast. The inset keeps the tab's border out
            // of the ink.
            if (tabs->isTabEnabled(i) && i == tabs->currentIndex())
                checkContrast(tabs, r.adjusted(4, 3, -4, -3), drawn);
        }
    }

    void checkView(QAbstractItemView *view)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        // Large models are sampled: at most 300 rows and 40 columns straight under the root index.
        // Rows nested deeper are not read.
        const int rows = std::min(model->rowCount(view->rootIndex()), 300);
        const int cols = std::min(model->columnCount(view->rootIndex()), 40);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const QModelIndex index = model->index(r, c, view->rootIndex());
                checkText(view, index.data(Qt::DisplayRole).toString(), QStringLiteral("item"));
                checkText(
                    view, index.data(Qt::ToolTipRole).toString(), QStringLiteral("item tool tip"));
            }
        for (const QHeaderView *header : view->findChildren<QHeaderView *>()) {
            if (header->isHidden())
                continue;
            // Headers follow the same limits, since their section numbers are the model's columns
            // or rows.
            const int n = header->orientation() == Qt::Horizontal ? cols : rows;
            for (int s = 0; s < n; ++s)
                if (!header->isSectionHidden(s))
                    checkText(view, model->headerData(s, header->orientation()).toString(),
                        QStringLiteral("heading"));
        }
    }

    static void managedWidgets(const QLayout *layout, QList<QWidget *> &out)
    {
        // Goes into nested layouts but not into the layouts of child widgets, which get their own
        // checkLayout(). Spacers are neither widget nor layout and drop out.
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (QWidget *w = item->widget())
                out.append(w);
            else if (const QLayout *inner = item->layout())
                managedWidgets(inner, out);
        }
    }

    void checkLayout(QWidget *parent)
    {
        QList<QWidget *> children;
        managedWidgets(parent->layout(), children);
        QList<QWidget *> shownChildren;
        // What remains are children of one parent, so their geometries share its coordinates and
        // can be compared directly.
        for (QWidget *w : qAsConst(children))
            if (!w->isWindow() && w->isVisibleTo(m_top) && !isFloating(w))
                shownChildren.append(w);
        const QRect inside = parent->rect();
        for (int i = 0; i < shownChildren.size(); ++i) {
            const QRect g = shownChildren.at(i)->geometry();
            // The largest overshoot of the four sides, positive when the child sticks out. In a
            // parent 200 wide (right edge 199) a child at x 150 with width 60 ends at 209, so 10
            // pixels outside.
            const int out = std::max({ inside.left() - g.left(), inside.top() - g.top(),
                g.right() - inside.right(), g.bottom() - inside.bottom() });
            if (out > 0 && g.width() > 0 && g.height() > 0)
                add(QStringLiteral("clipped"), shownChildren.at(i),
                    QStringLiteral("placed %1 px outside its parent (%2x%3 at %4,%5 in %6x%7)")
                        .arg(out)
                        .arg(g.width())
                        .arg(g.height())
                        .arg(g.x())
                        .arg(g.y())
                        .arg(inside.width())
                        .arg(inside.height()));
            // Starting after i compares each pair once, and the fault is filed under the widget
            // that comes first in the layout.
            for (int j = i + 1; j < shownChildren.size(); ++j) {
                const QRect both = g.intersected(shownChildren.at(j)->geometry());
                // Both sides must exceed the limit: a shared strip 2 pixels wide passes at any
                // height, a patch of 3 by 3 does not.
                if (both.width() > kOverlap && both.height() > kOverlap)
                    add(QStringLiteral("overlap"), shownChildren.at(i),
                        QStringLiteral("overlaps %1 by %2x%3")
                            .arg(objectPath(shownChildren.at(j), m_top))
                            .arg(both.width())
                            .arg(both.height()));
            }
        }
    }

    // Not owned: the window must outlive the Auditor.
    QWidget *m_top;
    // The window as it looked when run() began, in 32-bit pixels and m_top's coordinates.
    QImage m_picture;
    // In the order found, without repeats, as add() sees to.
    QList<vxtest::ScreenFault> m_faults;
};

struct Exception
{
    QString rule;
    // Any part of an object path, not necessarily a whole one.
    QString path;
};

const QList<Exception> &exceptions()
{
    // Read once, at the first call, and kept for the life of the process. If the file cannot be
    // opened the list is empty and no fault is excepted.
    static const QList<Exception> list = [] {
        QList<Exception> out;
        QFile file(QStringLiteral(VX_SOURCE_DIR "/tests/common/screen_exceptions.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return out;
        QTextStream in(&file);
        while (!in.atEnd()) {
            // "<rule> <part of the object path>"; comment lines (the reasons) start with '#'.
            const QString line = in.readLine().trimmed();
            if (line.startsWith(QLatin1Char('#')))
                continue;
            // Only the first blank splits, so the path part may hold blanks itself. An empty line
            // or a lone word has no such blank and is skipped.
            const int space = line.indexOf(QLatin1Char(' '));
            if (space > 0)
                out.append({ line.left(space), line.mid(space + 1).trimmed() });
        }
        return out;
    }();
    return list;
}

bool excepted(const vxtest::ScreenFault &fault)
{
    // The rule must match exactly, the path only in part, so an exception naming a container also
    // covers the widgets below it. The detail plays no role.
    for (const Exception &e : exceptions())
        if (e.rule == fault.rule && fault.path.contains(e.path))
            return true;
    return false;
}

// Every widget's place under the window, to tell when the layouts have come to rest.
QVector<QRect> geometries(const QWidget *top)
{
    QVector<QRect> out{top->geometry()};
    // A hidden widget keeps its place in the list as a null rectangle, so showing or hiding one
    // counts as a change too.
    for (const QWidget *w : top->findChildren<QWidget *>())
        out.append(w->isVisible() ? w->geometry() : QRect());
    return out;
}

void settle(QWidget *top)
{
    // A resize ripples through nested layouts one posted event at a time, and under a real X
    // server the window's own new size arrives later still: go on until two rounds agree.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    QVector<QRect> before;
    // At most 20 rounds, so a layout that never comes to rest cannot hang the test.
    for (int i = 0; i < 20; ++i) {
        if (top->layout())
            top->layout()->activate();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(x11 ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents, x11 ? 20 : 0);
        const QVector<QRect> now = geometries(top);
        // At least three rounds are run, because early ones may agree merely since the resize has
        // not yet reached the inner layouts.
        if (i >= 2 && now == before)
            return;
        before = now;
    }
}

bool resizableFullWindow(const QWidget *top)
{
    // Only a wide window whose width and height can both change is tried at other sizes. Fixed
    // dialogs, popups and embedded pages are audited as they stand.
    return top->isWindow() && top->minimumWidth() < top->maximumWidth()
        && top->minimumHeight() < top->maximumHeight() && top->width() >= 1000
        && top->windowType() != Qt::Popup;
}

} // namespace

QList<vxtest::ScreenFault> vxtest::screenFaults(QWidget *top)
{
    return Auditor(top).run();
}

bool vxtest::auditScreen(QWidget *top)
{
    QList<QSize> sizes;
    const QSize original = top->size();
    if (resizableFullWindow(top))
        sizes = { QSize(1366, 768), QSize(1600, 1000) };
    else
        sizes = { original };
    // Each fault once, with the sizes it shows at.
    QStringList report;
    // The hash has no fixed order, so report keeps the lines in the order they were first found.
    QHash<QString, QStringList> atSizes;
    for (const QSize &size : qAsConst(sizes)) {
        // A window already at the size is not settled here, so the caller must hand it over with
        // its layouts at rest.
        if (size != top->size()) {
            top->resize(size);
            settle(top);
        }
        for (const ScreenFault &f : screenFaults(top)) {
            if (excepted(f))
                continue;
            // The detail carries the measured numbers, so a caption clipped by different amounts
            // at two sizes gives two lines, not one line with two sizes.
            const QString line = QStringLiteral("%1: %2: %3").arg(f.rule, f.path, f.detail);
            if (!atSizes.contains(line))
                report.append(line);
            atSizes[line].append(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        }
    }
    // The caller gets the window back at the size it came with, which shootScreen() relies on for
    // its picture.
    if (top->size() != original) {
        top->resize(original);
        settle(top);
    }
    for (const QString &line : qAsConst(report)) {
        const QString where = sizes.size() > 1
            ? QStringLiteral(" (at %1)").arg(atSizes.value(line).join(QStringLiteral(", ")))
            : QString();
        qWarning().noquote() << "screen audit:" << line + where;
    }
    // Excepted faults never enter the report, so they do not fail the audit.
    return report.isEmpty();
}

QString vxtest::screenshotDir()
{
    const QString dir = QStringLiteral(VX_BINARY_DIR "/screenshots");
    // Creates missing parent directories too, and does no harm if the directory is already there.
    QDir().mkpath(dir);
    return dir;
}

bool vxtest::shootScreen(QWidget *top, const QString &name)
{
    // The picture is saved even when the audit finds faults, so there is something to look at for
    // a failing screen.
    const bool clean = auditScreen(top);
    const QString png = QStringLiteral(".png");
    // The name may come with or without its ending: "login" and "login.png" give the same file.
    const QString file
        = screenshotDir() + QLatin1Char('/') + (name.endsWith(png) ? name : name + png);
    if (!top->grab().save(file)) {
        qWarning().noquote() << "screen audit: cannot write" << file;
        // An unwritten picture counts as a failure even if the audit found nothing.
        return false;
    }
    return clean;
}
