#pragma once
#include "studio_training_global.h"

#include "controlattr.h"

#include <QByteArray>
#include <QList>
#include <QObject>

// Every control description of "controls.json" in the training settings folder, read once
// on first use. A control missing a key its kind needs, or of another kind, is left out.
class STUDIO_TRAINING_TEST_EXPORT ControlsAttrSet : public QObject
{
public:
    static ControlsAttrSet *instance();

    // A set read from one file; the studio's own is instance().
    explicit ControlsAttrSet(const QString &path, QObject *parent = nullptr);

    // A copy of the first description with this id, or the empty record.
    ControlAttr controlAttr(const QString &id) const;
    QList<ControlAttr> all() const { return m_attrs; }

    // The descriptions a file's text holds, in file order.
    static QList<ControlAttr> parse(const QByteArray &text);

private:
    void load(const QString &path);

    QList<ControlAttr> m_attrs;
};
