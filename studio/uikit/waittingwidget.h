#pragma once
#include "studio_uikit_global.h"

#include <QMetaType>
#include <QPointer>
#include <QPixmap>
#include <QWidget>

class QTimer;

#include <functional>

class QLabel;
class QMovie;
class QPushButton;

// Called when the user cancels a wait: the overlay's id and the context given with the
// show request. May be empty.
using FunCancelClicked = std::function<void(const QString &id, QObject *context)>;
Q_DECLARE_METATYPE(FunCancelClicked)

// The busy overlay: a frameless window over a host with a white box holding an animation, a
// message and an optional cancel button. Follows the host. It shows what it covers as a
// picture taken again every refreshMs, not through a see-through window: a desktop without
// a compositor draws a see-through window black.
class STUDIO_UIKIT_EXPORT WaittingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WaittingWidget(const QString &id, QWidget *parent = nullptr);
    ~WaittingWidget() override;

    void setHostWidget(QWidget *host, QWidget *cover);
    // Fills the box and shows the overlay; the only way it gets shown.
    void setTexts(const QString &message, const QString &cancelText);
    void updatePosition();

    QString id() const { return m_id; }
    QWidget *host() const { return m_host; }
    QWidget *box() const { return m_box; }
    QLabel *textLabel() const { return m_textLabel; }
    QWidget *buttonRow() const { return m_buttonRow; }
    QPushButton *cancelButton() const { return m_cancel; }
    QMovie *movie() const { return m_movie; }
    // The picture of what the overlay covers, as last taken.
    QPixmap backdrop() const { return m_backdrop; }
    static constexpr int RefreshMs = 500;

signals:
    void canceled(QString id);
    void closed(QString id);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void onBtnCancelClicked();

private:
    void takeBackdrop();

    QString m_id;
    QPixmap m_backdrop;
    QTimer *m_refresh = nullptr;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_cover;
    QWidget *m_box = nullptr;
    QMovie *m_movie = nullptr;
    QLabel *m_textLabel = nullptr;
    QWidget *m_buttonRow = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The owner's side of one overlay: at most one per owner, created on the first show
// request. Every request replaces the cancel callback and its context; a context that
// is gone by the time the user cancels means the callback is not called.
class STUDIO_UIKIT_EXPORT WaitingOverlay : public QObject
{
    Q_OBJECT
public:
    WaitingOverlay(const QString &id, QObject *parent = nullptr);
    ~WaitingOverlay() override;

    // overlayParent is the overlay's widget parent (none for the main window, the dialog
    // itself for dialogs that own one).
    void show(QWidget *host, QWidget *cover, QWidget *overlayParent, const QString &message,
              const QString &cancelText, const FunCancelClicked &onCancel, QObject *context);
    void close();
    WaittingWidget *widget() const { return m_widget; }
    bool isShown() const { return m_widget; }

signals:
    void overlayClosed();

private:
    QString m_id;
    QPointer<WaittingWidget> m_widget;
    FunCancelClicked m_onCancel;
    QPointer<QObject> m_context;
    bool m_hadContext = false;
};
