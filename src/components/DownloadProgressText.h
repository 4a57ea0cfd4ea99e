#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts of a model download in progress, in the interface language's locale: the share done
// ("42%", "42 %" in French), the bytes ("120 MB of 967 MB"), the speed and the time left. The views
// bind the transcription service's figures in and show the texts.
class DownloadProgressText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY changed FINAL)
    // Numbers in QML, exact to 2^53 bytes.
    Q_PROPERTY(double bytesReceived READ bytesReceived WRITE setBytesReceived NOTIFY changed FINAL)
    Q_PROPERTY(double bytesTotal READ bytesTotal WRITE setBytesTotal NOTIFY changed FINAL)
    Q_PROPERTY(double bytesPerSecond READ bytesPerSecond WRITE setBytesPerSecond NOTIFY changed FINAL)
    // -1 while unknown.
    Q_PROPERTY(int secondsLeft READ secondsLeft WRITE setSecondsLeft NOTIFY changed FINAL)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed FINAL)
    // "120 MB of 967 MB · 3.2 MB/s · 4 min left": what is known, nothing when nothing is.
    Q_PROPERTY(QString detailText READ detailText NOTIFY changed FINAL)

public:
    explicit DownloadProgressText(QObject *parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    qint64 bytesReceived() const { return m_received; }
    void setBytesReceived(qint64 bytes);
    qint64 bytesTotal() const { return m_total; }
    void setBytesTotal(qint64 bytes);
    double bytesPerSecond() const { return m_speed; }
    void setBytesPerSecond(double speed);
    int secondsLeft() const { return m_secondsLeft; }
    void setSecondsLeft(int seconds);

    QString percentText() const { return percent(m_fraction); }
    QString detailText() const;

    // A fraction as a whole percentage of the current locale, clamped to 0…100.
    static QString percent(double fraction);
    // A size on disk in decimal units ("967 MB", "1.6 GB", "967 Mo" in French).
    static QString byteCount(qint64 bytes);
    static QString speed(double bytesPerSecond);
    // "45 sec left", "4 min left", "1 hr 5 min left" (the locale's short units).
    static QString timeLeft(int seconds);

Q_SIGNALS:
    void changed();

private:
    template<typename T> void set(T &field, T value);

    double m_fraction = 0;
    qint64 m_received = 0;
    qint64 m_total = 0;
    double m_speed = 0;
    int m_secondsLeft = -1;
};
