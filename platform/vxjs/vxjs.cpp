/*
 * Checks script syntax by handing the text to the engine's Function constructor, and keeps a
 * separate set of registered names that the check never consults. Both live in one object, built
 * on first use.
 */
#include "vxjs.h"

#include <QJSEngine>
#include <QSet>
#include <QString>

namespace {

struct Checker
{
    // Declared before functionCtor so that it is destroyed after it: the value belongs to this
    // engine.
    QJSEngine engine;
    QJSValue functionCtor;
    QSet<QString> names;

    Checker() { functionCtor = engine.globalObject().property(QStringLiteral("Function")); }
};

Checker &checker()
{
    static Checker c;
    return c;
}

} // namespace

int Vx_JSUnRegistrationAll()
{
    checker().names.clear();
    return 1;
}

int Vx_JSRegistrationFunction(const char *name)
{
    checker().names.insert(QString::fromUtf8(name ? name : ""));
    return 1;
}

int Vx_JSOK(const char *script, int length, int /*reserved*/)
{
    // A length of 0 passes on as an empty body.
    if (!script || length < 0)
        return 0;
    Checker &c = checker();
    const QString text = QString::fromUtf8(script, length);
    // Building the function parses the body; the result is dropped uncalled.
    const QJSValue made = c.functionCtor.callAsConstructor(QJSValueList{QJSValue(text)});
    return made.isError() ? 0 : 1;
}

int vxjs::registeredCount() { return checker().names.size(); }

bool vxjs::isRegistered(const char *name) { return checker().names.contains(QString::fromUtf8(name)); }
