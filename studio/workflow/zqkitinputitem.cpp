/*
 * Frees item trees children first, then empties the list so no deleted pointer remains.
 */
#include "zqkitinputitem.h"

void ZqKitInputItem::deleteAll(QList<ZqKitInputItem *> &list)
{
    for (ZqKitInputItem *item : qAsConst(list)) {
        if (!item)
            continue;
        deleteAll(item->children);
        delete item;
    }
    list.clear();
}
