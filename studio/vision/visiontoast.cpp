#include "visiontoast.h"

#include "toastlabel.h"
#include "vxi18nutil.h"

void showToast(QWidget *widget, const QString &text) { ToastLabel::toast(widget, text, 3000, 12); }

QString visionText(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }
