#pragma once
#include "studio_workflow_global.h"

// The OCR annotation step of the model picker's template cycle, filled by whoever builds the
// annotation workbench (the studio's start, a test): it takes the camera's "unprocesseds" and
// "templates" texts, lets the user annotate them and returns whether the result was saved,
// with the result bytes. Without a hook the picker offers no Modify button.

#include <QByteArray>

#include <functional>

class STUDIO_WORKFLOW_EXPORT OcrAnnotationHook
{
public:
    struct Result
    {
        bool saved = false;
        QByteArray data;
    };
    using Function = std::function<Result(const QByteArray &unprocesseds, const QByteArray &templates)>;

    // An empty function clears the hook.
    static void set(const Function &function);
    static bool isSet();
    static Result run(const QByteArray &unprocesseds, const QByteArray &templates);
};
