/*
 * Keeps the marks drawn over a picture and the choice of result fields they show. Marks are built
 * from descriptions by one helper, held in a list this class owns and painted in list order. The
 * field choice is read from the settings at construction, handed to result marks as setMarks
 * builds them, and stored again when the user accepts the dialog.
 */
#include "bcodemarkkit.h"

#include "bcodeimagewidget.h"
#include "imageviewgraphicslogging.h"
#include "setbarcodeinfofielddlg.h"
#include "vxdevicecontext.h"
#include "vxmarkcreator.h"
#include "vxmarkdatastream.h"
#include "vxsettings.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace {
// Group and key locate the saved choice; with other names a choice already stored would no longer
// be found.
const char kGroup[] = "MARKKIT";
const char kKey[] = "nodraw";
} // namespace

BCodeMarkKit::BCodeMarkKit(QGraphicsItem *item, QObject *parent) : QObject(parent), m_item(item)
{
    const QVariant stored = VXSettings::instance()->value(QLatin1String(kKey), QLatin1String(kGroup), QVariant());
    // With nothing stored the defaults of BarcodeInfoFields stay. A stored empty text is
    // different: it means that no lettered field is off.
    if (stored.isValid())
        m_fields.fromHiddenString(stored.toString());
}

BCodeMarkKit::~BCodeMarkKit()
{
    qCDebug(lcImageViewGraphics) << "BCodeMarkKit::~BCodeMarkKit()...";
    qDeleteAll(m_marks);
}

void BCodeMarkKit::repaint()
{
    // contentChanged also raises the item's generation, so the next frame is drawn anew; a bare
    // update() would leave that number unchanged.
    if (auto *image = dynamic_cast<BCodeGraphicsItem *>(m_item))
        image->contentChanged();
    else if (m_item)
        m_item->update();
}

void BCodeMarkKit::clearMarks()
{
    qDeleteAll(m_marks);
    // qDeleteAll frees the marks but leaves their pointers in the list, so it is emptied before
    // anything can paint or search it.
    m_marks.clear();
    repaint();
}

void BCodeMarkKit::paint(QPainter *painter)
{
    for (VXMarkBase *mark : qAsConst(m_marks))
        mark->paint(painter);
}

bool BCodeMarkKit::makeMark(const QRectF &rect, const VXMarkInfo &info, bool passFields)
{
    VXMarksMnt::instance();
    VXMarkBase *mark = VXMarkCreator::createMark(info.type, info.id, -1, nullptr);
    if (!mark)
        return false;
    mark->parse(rect, QVariant(info.data));
    if (auto *text = qobject_cast<VXMarkString *>(mark))
        text->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    else if (auto *result = qobject_cast<VXMarkDataStream *>(mark); result && passFields)
        result->setInfoFields(m_fields);
    // From here the kit owns the mark. It joins the list only after it has been parsed and set up;
    // a type for which no mark is created adds nothing.
    m_marks.append(mark);
    return true;
}

void BCodeMarkKit::addMark(const QRectF &rect, const VXMarkInfo &info)
{
    if (!info.valid)
        return;
    // The field choice is not passed on here; a result mark added this way receives it with the
    // next setInfoFields.
    makeMark(rect, info, false);
    repaint();
}

bool BCodeMarkKit::setMarks(const QRectF &rect, const VXMarkInfoMap &infos)
{
    clearMarks();
    for (auto it = infos.cbegin(); it != infos.cend(); ++it)
        for (const VXMarkInfo &info : it.value())
            if (info.valid)
                makeMark(rect, info, true);
    repaint();
    return true;
}

void BCodeMarkKit::onLeftRelease(const QPointF &pos)
{
    // Only the first result mark gets the point, the same one whose overlay the item reports.
    // Nothing is repainted here; the item's release handler does that.
    for (VXMarkBase *mark : qAsConst(m_marks)) {
        if (auto *result = qobject_cast<VXMarkDataStream *>(mark)) {
            result->setSelectionPoint(pos);
            return;
        }
    }
}

void BCodeMarkKit::setInfoFields(const BarcodeInfoFields &fields)
{
    m_fields = fields;
    // Saved at once, before the marks are told, and kept in m_fields for the marks that later
    // pictures bring.
    VXSettings::instance()->setValue(QLatin1String(kKey), m_fields.toHiddenString(), QLatin1String(kGroup));
    for (VXMarkBase *mark : qAsConst(m_marks))
        if (auto *result = qobject_cast<VXMarkDataStream *>(mark))
            result->setInfoFields(m_fields);
}

namespace {
// The device of the frame that shows the image: handed to the kit's owners, else to the scene
// or to a view of it.
const VXDeviceContext *deviceContextOf(const QObject *kit, const QGraphicsItem *item)
{
    if (const VXDeviceContext *context = VXDeviceContext::of(kit))
        return context;
    const QGraphicsScene *scene = item ? item->scene() : nullptr;
    if (!scene)
        return nullptr;
    if (const VXDeviceContext *context = VXDeviceContext::of(scene))
        return context;
    for (const QGraphicsView *view : scene->views())
        if (const VXDeviceContext *context = VXDeviceContext::of(view))
            return context;
    return nullptr;
}
} // namespace

void BCodeMarkKit::OnContextMenuClicked(QString actioinId)
{
    Q_UNUSED(actioinId)
    SetBarcodeInfoFieldDlg dlg;
    dlg.loadCurrentDeviceFields(m_fields, deviceContextOf(this, m_item));
    // exec runs its own event loop, so the marks may be replaced while the dialog is open;
    // setInfoFields walks the list as it is afterwards. Cancelling changes neither the marks nor
    // the settings.
    if (dlg.exec() != QDialog::Accepted)
        return;
    setInfoFields(dlg.selectedFields());
}
