// The command side of the ROI kit: the area context menu and what its entries do (delete one or
// all areas, the multi-area grid, the order mode, the result-field choice, decode images).
#include "addroisettingdlg.h"
#include "bcoderoikit.h"
#include "bcoderoishapes.h"
#include "imageviewgraphicslogging.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxsplit.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QtMath>

#include <memory>

using VXText::tr_;

namespace {
// Upper and lower case, so GTK dialogs show both spellings.
const char *const kImageFilter = "Image (*.bmp *.BMP)";

// The id is kept as the object name, which OnMenuActionTriggered() reads to tell the entries
// apart. The visible text can change with the language without affecting that.
void addEntry(QMenu *menu, const char *id, const char *textKey)
{
    QAction *action = menu->addAction(tr_(textKey));
    action->setObjectName(QLatin1String(id));
}
} // namespace

QMenu *BCodeROIKit::createContextMenu(const QPointF &pos)
{
    // Has no parent, so the caller owns it.
    auto *menu = new QMenu;
    menu->setObjectName(QStringLiteral("BCodeROIKitMenu"));
    if (m_toolId == QLatin1String("3")) {
        // While the order mode runs, the entry that ends it is the only area command offered.
        if (m_orderMode) {
            addEntry(menu, "ID_SET_ROI_ORDER", "#IDS_OrderSettings_Stop");
        } else {
            // The area is remembered now because the click position is gone by the time an entry
            // is chosen. destroyShape() sets this to null if the area goes first.
            m_removeTarget = topmostAt(pos, true);
            if (m_removeTarget)
                addEntry(menu, "ID_REMOVE_ROI", "#IDS_Delete_SelectAreas");
            addEntry(menu, "ID_CLEAR_ROI", "#IDS_Delete_AllAreas");
            addEntry(menu, "ID_ADD_ROI", "#IDS_Add_MultiArea");
            addEntry(menu, "ID_SET_ROI_ORDER", "#IDS_OrderSettings_Start");
        }
    }
    if (m_decodeMenu) {
        addEntry(menu, "ID_LOAD_DECODE_IMAGE", "#ID_LOAD_DECODE_IMAGE");
        addEntry(menu, "ID_LOAD_DECODE_IMAGE_PATH", "#ID_LOAD_DECODE_IMAGE_PATH");
    }
    addEntry(menu, "ID_SET_BARCODE_INFOFIELD", "#IDS_SetBarcodeInfoField");
    // Both slots share one name, so the overload matching triggered(bool) has to be picked
    // explicitly.
    for (QAction *action : menu->actions())
        connect(action, &QAction::triggered, this, qOverload<bool>(&BCodeROIKit::OnMenuActionTriggered));
    return menu;
}

bool BCodeROIKit::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (!event)
        return true;
    // exec() blocks until the menu closes, and the pointer then deletes it with its actions. The
    // chosen entry has been handled by then, and nothing after exec() uses a member of the kit.
    std::unique_ptr<QMenu> menu(createContextMenu(event->pos()));
    menu->exec(event->screenPos());
    return true;
}

// A plain call keeps sender() pointing at the action, so the other overload can still ask for it.
void BCodeROIKit::OnMenuActionTriggered(bool) { OnMenuActionTriggered(); }

void BCodeROIKit::OnMenuActionTriggered()
{
    auto *action = qobject_cast<QAction *>(sender());
    // Without an action as sender there is no id to go by, as when this is called directly and not
    // through a signal.
    if (!action)
        return;
    const QString id = action->objectName();
    qCDebug(lcImageViewGraphics) << "BCodeROIKit::OnMenuActionTriggered..." << id << action->text();
    if (id == QLatin1String("ID_REMOVE_ROI")) {
        // Null when the menu was opened away from any area or the area has gone since.
        if (!m_removeTarget)
            return;
        if (m_areas.contains(m_removeTarget)) {
            destroyShape(m_removeTarget);
            ensureDefaultArea();
            emit roiChanged(m_toolId, QVariant(QString()));
        }
    } else if (id == QLatin1String("ID_CLEAR_ROI")) {
        // With no areas there is nothing to announce, as in removeAllROIs().
        if (!m_areas.isEmpty()) {
            deleteAreas();
            ensureDefaultArea();
            emit roiChanged(m_toolId, QVariant(QString()));
        }
    } else if (id == QLatin1String("ID_ADD_ROI")) {
        // The dialog runs its own loop: the image, and the kit with it, may go meanwhile.
        const QPointer<BCodeROIKit> self(this);
        runMultiAreaDialog();
        // The repaint at the end would use members of a deleted kit.
        if (!self)
            return;
    } else if (id == QLatin1String("ID_SET_ROI_ORDER")) {
        // One id serves both the start and the stop entry, so it toggles. Each start counts from
        // the first place again, and the hovered area is dropped because hover moves are ignored
        // from here on.
        m_orderMode = !m_orderMode;
        if (m_orderMode) {
            m_nextOrder = 0;
            m_hovered = nullptr;
        }
    } else if (id == QLatin1String("ID_SET_BARCODE_INFOFIELD")) {
        // The kit does not act on this choice itself; it passes the id on to whoever listens.
        emit contextMenuClicked(id);
    } else if (id == QLatin1String("ID_LOAD_DECODE_IMAGE")) {
        chooseDecodeFile();
    } else if (id == QLatin1String("ID_LOAD_DECODE_IMAGE_PATH")) {
        chooseDecodeFolder();
    }
    repaint();
}

// The reader's own image size from "IMGGWH"; the shown image's size when there is no reader
// or its answer lacks a width or a height.
QSize BCodeROIKit::readerImageSize(const QSize &fallback) const
{
    if (!m_deviceCommand)
        return fallback;
    const VXSplit size(
        m_deviceCommand->values().getOriginalValueString(QStringLiteral("IMGGWH")), false);
    int w = 0, h = 0;
    // A width or height of zero or less is treated like a missing one, so the result has usable
    // sides unless the fallback lacks them.
    if (!size.toInt(QStringLiteral("W"), w) || !size.toInt(QStringLiteral("H"), h) || w <= 0 || h <= 0)
        return fallback;
    return QSize(w, h);
}

void BCodeROIKit::runMultiAreaDialog()
{
    const QSize image = imageSize();
    // Without a parent the dialog sits on the main window, which may delete it first.
    const QPointer<AddROISettingDlg> dlg = new AddROISettingDlg;
    dlg->setSettings({{QStringLiteral("devResolution"), readerImageSize(image)},
                      {QStringLiteral("resolution"), image},
                      {QStringLiteral("maxcount"), m_maxCount}});
    // The grid is laid each time the dialog reports settings, with the image size taken when it
    // opened. Having the kit as context ends the connection if the kit goes first.
    connect(dlg.data(), &AddROISettingDlg::settingChanged, this,
            [this, image](const QVariantMap &settings) { addGridAreas(settings, image); });
    dlg->exec();
    // The pointer is null if the main window has already deleted the dialog, and deleting null
    // does nothing.
    delete dlg.data();
}

void BCodeROIKit::addGridAreas(const QVariantMap &settings, const QSize &imageSize)
{
    auto v = [&settings](const char *key) { return settings.value(QLatin1String(key)).toInt(); };
    const int col = v("col"), row = v("row");
    if (col < 1 || row < 1)
        return; // no grid to lay; the areas stay
    // The grid replaces the present areas; it is not added to them.
    deleteAreas();
    // What is left after margins and gaps is shared evenly. With a width of 640, 3 columns, gaps
    // of 10 and side margins of 10, a cell is (640 - 20 - 10 - 10) / 3 = 200 wide and the columns
    // cover 10 to 209, 220 to 419 and 430 to 629. The product is taken in doubles so that large
    // values cannot overflow an int.
    const double cellW = (imageSize.width() - double(col - 1) * v("col_spacing") - v("right_spacing") - v("left_spacing")) / col;
    const double cellH = (imageSize.height() - double(row - 1) * v("row_spacing") - v("bottom_spacing") - v("top_spacing")) / row;
    for (int r = 0; r < row; ++r) {
        const int y0 = qFloor(r * (v("row_spacing") + cellH) + v("top_spacing"));
        // Right and bottom are the last pixel inside the area, as code-area records read them.
        const int y1 = qFloor(y0 + cellH) - 1;
        for (int c = 0; c < col; ++c) {
            // Counted from the column number and not from the previous cell, so rounding does not
            // add up. A width of 100 in 3 columns without gaps or margins gives 0 to 32, 33 to 65
            // and 66 to 98.
            const int x0 = qFloor(c * (v("col_spacing") + cellW) + v("left_spacing"));
            const int x1 = qFloor(x0 + cellW) - 1;
            // arg() fills the lowest marker first, so the numbers go in before the random id,
            // although the id stands first in the text.
            const QString entry = QStringLiteral("%5#rect#%1,%2|%3,%4")
                                      .arg(x0).arg(y0).arg(x1).arg(y1)
                                      .arg(VXUIHelper::getRandString(6));
            // Appended directly and not through addShape(), so the whole grid sends one
            // roiChanged.
            if (BCodeROIBase *shape = createShapeFromEntry(entry))
                m_areas.append(shape);
        }
    }
    emit roiChanged(m_toolId, QVariant(QString()));
    repaint();
}

void BCodeROIKit::chooseDecodeFile()
{
    const QStringList files = VXUIHelper::showFileDialog(
        QStringLiteral("openfile"), tr_("#ID_LOAD_DECODE_IMAGE"),
        QLatin1String(kImageFilter));
    // Cancelling sends nothing here, unlike the folder choice below.
    if (files.size() == 1)
        emit decodeImage(files);
}

void BCodeROIKit::chooseDecodeFolder()
{
    // Opens at the folder chosen last, or at the download folder if none is stored.
    const QString start = VXSettings::instance()
                              ->value(QStringLiteral("decodePath"), QStringLiteral("default"),
                                      QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                              .toString();
    const QStringList folders = VXUIHelper::showFileDialog(
        QStringLiteral("opendir"), tr_("#ID_LOAD_DECODE_IMAGE_PATH"),
        QString(), nullptr, start);
    QStringList files;
    if (folders.size() == 1) {
        VXSettings::instance()->setValue(QStringLiteral("decodePath"), folders.first(), QStringLiteral("default"));
        // Looks in this folder alone, not below it. Matching is case-sensitive, so both spellings
        // are listed and a name ending in ".Bmp" is left out. The files keep the order in which
        // the file system gives them.
        const QFileInfoList found = QDir(folders.first())
                                        .entryInfoList({QStringLiteral("*.BMP"), QStringLiteral("*.bmp")},
                                                       QDir::Files | QDir::CaseSensitive, QDir::Unsorted);
        for (const QFileInfo &info : found)
            files.append(info.absoluteFilePath());
    }
    // Sent also when cancelled, with no files.
    emit decodeImage(files);
}
