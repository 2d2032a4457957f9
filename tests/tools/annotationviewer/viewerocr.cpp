/*
 * Cuts grey and black-and-white pixel blocks out of pictures, keeps templates and asks the user
 * for a text. Each picture is read from disk once and then served from a cache keyed by its path.
 */
#include "viewerocr.h"

#include "vxi18nutil.h"

#include <QInputDialog>

bool ViewerOcr::cropPicture(const QString &imagePath, const QRect &r, QByteArray *image, QByteArray *bin)
{
    auto it = m_pictures.find(imagePath);
    if (it == m_pictures.end()) {
        const QImage read(imagePath);
        if (read.isNull())
            return false;
        // Only a successful read is cached, so a picture that failed is tried again on the next
        // call.
        it = m_pictures.insert(imagePath, read.convertToFormat(QImage::Format_Grayscale8));
    }
    const QImage &grey = *it;
    // Checked before the buffers are cleared, so a rejected rectangle leaves the caller's data as
    // it was.
    if (r.isEmpty() || !grey.rect().contains(r))
        return false;
    image->clear();
    bin->clear();
    // Copied row by row because QImage pads its lines to four bytes: a grey picture 5 wide uses 8
    // bytes a line. Both results are packed, width times height bytes. The unsigned cast matters
    // where char is signed, as 200 would otherwise read as -56 and turn black.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *row = reinterpret_cast<const char *>(grey.constScanLine(y)) + r.left();
        image->append(row, r.width());
        for (int x = 0; x < r.width(); ++x)
            bin->append(static_cast<unsigned char>(row[x]) >= 128 ? char(255) : char(0));
    }
    return true;
}

void ViewerOcr::addTemplate(const VXOcrTemplate &item) { m_templates.append(item); }

// Blocks until the dialog closes. On cancel the text is left untouched; an accepted empty text
// still returns true.
bool ViewerOcr::askText(const QImage &, QWidget *parent, QString *text)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("annotation_cut_text"));
    dialog.setWindowTitle(VXI18nUtil::translate(QStringLiteral("#IDS_Annotation_CutText")));
    dialog.setLabelText(VXI18nUtil::translate(QStringLiteral("#IDS_Annotation_CutText")));
    dialog.setInputMode(QInputDialog::TextInput);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *text = dialog.textValue();
    return true;
}
