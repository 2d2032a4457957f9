#pragma once

// Answers the modal dialogs a call opens, one answer per dialog in order, and records the
// class of each dialog met; a dialog beyond the answers is closed and recorded too.

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalAnswers
{
public:
    using Answer = std::function<void(QWidget *dialog)>;

    explicit ModalAnswers(QList<Answer> answers)
        : m_answers(std::move(answers))
    {
        m_poll.setInterval(15);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
    }

    QStringList seen;

    // An answer that clicks the dialog's child button of that object name.
    static Answer click(const QString &objectName)
    {
        return [objectName](QWidget *d) {
            if (auto *b = d->findChild<QAbstractButton *>(objectName))
                b->click();
            else
                d->close();
        };
    }
    // The message box's first footer button ("OK", "Retry") or its second ("Cancel", "Back").
    static Answer first() { return click(QStringLiteral("IDD_OK")); }
    static Answer second() { return click(QStringLiteral("IDD_CANCEL")); }

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == m_last)
            return;
        m_last = w;
        seen.append(QString::fromLatin1(w->metaObject()->className()));
        if (m_answers.isEmpty()) {
            w->close();
            return;
        }
        Answer a = m_answers.takeFirst();
        a(w);
    }

    QList<Answer> m_answers;
    QPointer<QWidget> m_last;
    QTimer m_poll;
};
