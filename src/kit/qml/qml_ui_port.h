#pragma once

#include "core/ui_port.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The UI port bound to the QML hosts: ToastHost, LoadingOverlay and DialogHost listen to
// its signals, and DialogHost answers through answerDialog(). The application binds it
// with setUiPort(QmlUiPort::instance()) and puts the three hosts in its main window.
class QmlUiPort : public QObject, public UiPort
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool overlayVisible READ overlayVisible NOTIFY overlayChanged)
    Q_PROPERTY(QString overlayText READ overlayText NOTIFY overlayChanged)

public:
    static QmlUiPort *instance();
    static QmlUiPort *create(QQmlEngine *, QJSEngine *);

    void showToast(const Toast &toast) override;
    void openOverlay(const QString &text) override;
    void closeOverlay() override;
    // Emits dialogRequested and waits for answerDialog with the same id. With no host
    // listening, nothing could answer, so the dialog counts as dismissed.
    QCoro::Task<QVariant> openDialog(QString name, QVariantMap args) override;
    // Answers every waiting dialog as dismissed, one per event-loop turn,
    // then asks the host to close what is still on screen.
    void dismissAllDialogs() override;

    bool overlayVisible() const { return m_overlayVisible; }
    QString overlayText() const { return m_overlayText; }

    // The registered dialogs' names, and the URL of one's QML (empty for a
    // name never registered).
    Q_INVOKABLE QStringList dialogNames() const;
    Q_INVOKABLE QUrl dialogUrl(const QString &name) const;

    // An undefined or null answer means the dialog was dismissed.
    Q_INVOKABLE void answerDialog(int requestId, const QVariant &answer);

    // For QML that reports by itself (the copyable link, forms).
    Q_INVOKABLE void toastError(const QString &title, const QString &description = {},
                                const QString &id = {});
    Q_INVOKABLE void toastSuccess(const QString &title, const QString &description = {},
                                  const QString &id = {});

Q_SIGNALS:
    // kind is "error" or "success"; absent texts and id are empty.
    void toastRequested(const QString &kind, const QString &title, const QString &description,
                        const QString &id);
    void overlayChanged();
    void dialogRequested(int requestId, const QString &name, const QVariantMap &args);
    void dialogAnswered(int requestId, const QVariant &answer);
    void dialogsDismissed();

private:
    explicit QmlUiPort(QObject *parent = nullptr);
    void dismissNext(QList<int> waiting);

    bool m_overlayVisible = false;
    QString m_overlayText;
    int m_nextRequestId = 1;
    QSet<int> m_pending;
    QHash<int, QVariant> m_answers;
};
