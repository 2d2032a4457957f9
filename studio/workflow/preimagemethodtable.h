#pragma once
#include "studio_workflow_global.h"

// What a device offers for image pre-processing, read from a setting item's "Limit" text
// ("0ZI1-8ZS1|2|5ZF3|5|7AC0AF..."): the index and slot ranges, the offered methods in the
// device's order and the strengths each accepts; and the display text of a setting string.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

struct STUDIO_WORKFLOW_EXPORT STRU_PREIMAGE_METHOD
{
    QString name;
    int strengthMax = 0;
    int strengthMin = 0;
    QString strengthDescription;
    int method = 0;
    // Every strength the description lists, in its order; empty when it takes none.
    QList<int> strengths;

    // A stored strength is taken only when the description lists it (0 when it lists none).
    bool acceptsStrength(int strength) const
    {
        return strengths.isEmpty() ? strength == 0 : strengths.contains(strength);
    }
    bool hasStrengthChoice() const { return strengths.size() > 1; }
};
Q_DECLARE_METATYPE(STRU_PREIMAGE_METHOD *)

// One element of a chain. Without a method it is an entry the device does not offer, kept
// as it was read so that it is written back unchanged.
struct STUDIO_WORKFLOW_TEST_EXPORT STRU_PRE_METHOD_DATA
{
    int strength = 0;
    const STRU_PREIMAGE_METHOD *method = nullptr;
    QString rawMethod;
    QString rawStrength;
};
Q_DECLARE_METATYPE(STRU_PRE_METHOD_DATA)

class STUDIO_WORKFLOW_EXPORT PreImageMethodTable
{
public:
    PreImageMethodTable();
    ~PreImageMethodTable();
    PreImageMethodTable(const PreImageMethodTable &) = delete;
    PreImageMethodTable &operator=(const PreImageMethodTable &) = delete;

    // Fills the table once; later calls change nothing.
    void load(const QString &limitText);
    bool isLoaded() const { return m_loaded; }
    QString toDisplayText(const QString &setting) const;
    QString strengthText(int strength) const;
    // The name of a method number; generic names are added on demand and kept.
    QString methodName(int method) const;

    const QList<STRU_PREIMAGE_METHOD *> &methods() const { return m_methods; }
    const STRU_PREIMAGE_METHOD *findMethod(int method) const;
    int indexMax() const { return m_indexMax; }
    int indexMin() const { return m_indexMin; }
    int slotMax() const { return m_slotMax; }
    int slotMin() const { return m_slotMin; }
    int slotCount() const { return m_slotMax - m_slotMin + 1; }
    QStringList methodNames() const { return m_methodNames; }

    // More entries than this show as the setting string itself.
    static constexpr int MaxDisplayEntries = 100;
    // The highest method number a two-letter code can name ("ZZ"): offered numbers above it
    // are left out, and generic names are added only up to it, so a device string cannot
    // make the table grow without bound.
    static constexpr int MaxMethodNumber = 675;
    // The most strengths one method offers; a longer list keeps its first ones.
    static constexpr int MaxStrengths = 256;

private:
    void buildStrengthNames();
    void buildMethodNames();
    void loadCapabilities(const QString &limitText);
    void extendMethodNames(int method) const;
    void clearMethods();

    QStringList m_strengthNames;
    mutable QStringList m_methodNames;
    int m_indexMax = 1;
    int m_indexMin = 1;
    int m_slotMax = 1;
    int m_slotMin = 1;
    bool m_loaded = false;
    QList<STRU_PREIMAGE_METHOD *> m_methods;
};
