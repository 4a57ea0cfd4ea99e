#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QQmlEngine;
class QQuickWindow;

// What the application shows, instead of starting, when its note store cannot be opened: why,
// where the file is, and the commands that check and repair it. The file is left as it is.
// Closing the window is the end of the application.
class StoreFailureWindow : public QObject
{
    Q_OBJECT

public:
    StoreFailureWindow(QString storePath, QString reason, bool damaged, QQmlEngine *engine, QObject *parent = nullptr);
    ~StoreFailureWindow() override;

    // False when the window cannot be built (the reason is logged).
    bool show();
    QQuickWindow *window() const { return m_window; }

Q_SIGNALS:
    void closed();

private:
    QString m_storePath;
    QString m_reason;
    bool m_damaged;
    QQmlEngine *m_engine;
    QPointer<QQuickWindow> m_window;
};
