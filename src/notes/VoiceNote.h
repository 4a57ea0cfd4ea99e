#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class NoteStore;

// The four stored status strings; anything else reads as Failed.
enum class NoteStatus { Processing, Pending, Used, Failed };

namespace NoteStatusRaw {
inline const QString processing = QStringLiteral("processing");
inline const QString pending = QStringLiteral("pending");
inline const QString used = QStringLiteral("used");
inline const QString failed = QStringLiteral("failed");
QString from(NoteStatus status);
NoteStatus parse(const QString &raw);
} // namespace NoteStatusRaw

// One fennik. Lives in a NoteStore, which tracks every write until the next save.
// Two pointers to the same stored note are the same object (the store keeps one per id).
class VoiceNote : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(QDateTime createdAt READ createdAt NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString rawText READ rawText WRITE setRawText NOTIFY changed)
    Q_PROPERTY(QString statusRaw READ statusRaw WRITE setStatusRaw NOTIFY changed)
    Q_PROPERTY(double audioDuration READ audioDuration NOTIFY changed)
    Q_PROPERTY(QString displayText READ displayText NOTIFY changed)

public:
    // A new note: a fresh id, createdAt now, the optional fields absent.
    VoiceNote(QString title, QString rawText, NoteStatus status, double audioDuration, QObject *parent = nullptr);

    struct Fields
    {
        QUuid id;
        QDateTime createdAt;
        QString title;
        QString rawText;
        std::optional<QString> formattedText;
        QString statusRaw;
        std::optional<QDateTime> usedAt;
        double audioDuration = 0;
        std::optional<QString> languageCode;
    };
    // A note read back from the store.
    explicit VoiceNote(Fields fields, QObject *parent = nullptr);

    QUuid id() const { return m_f.id; }
    QDateTime createdAt() const { return m_f.createdAt; }
    QString title() const { return m_f.title; }
    QString rawText() const { return m_f.rawText; }
    std::optional<QString> formattedText() const { return m_f.formattedText; }
    QString statusRaw() const { return m_f.statusRaw; }
    std::optional<QDateTime> usedAt() const { return m_f.usedAt; }
    double audioDuration() const { return m_f.audioDuration; }
    std::optional<QString> languageCode() const { return m_f.languageCode; }
    const Fields &fields() const { return m_f; }

    // Removed from its store (saved or not): it must not be written again.
    bool isDeleted() const { return m_deleted; }

    NoteStatus status() const { return NoteStatusRaw::parse(m_f.statusRaw); }
    QString displayText() const { return m_f.formattedText ? *m_f.formattedText : m_f.rawText; }

    // The folded search text of SearchText's rule (title and display text), kept with the note
    // and computed again only after the title or the display text changed, or the default
    // locale switched between Turkic and other case rules.
    QString searchText() const;

    void setTitle(const QString &title);
    void setRawText(const QString &text);
    void setFormattedText(const std::optional<QString> &text);
    void setStatusRaw(const QString &raw);
    void setStatus(NoteStatus status) { setStatusRaw(NoteStatusRaw::from(status)); }
    void setUsedAt(const std::optional<QDateTime> &when);
    void setLanguageCode(const std::optional<QString> &code);

Q_SIGNALS:
    void changed();

private:
    friend class NoteStore;
    void touch();
    void textChanged() { m_searchKind = -1; }
    // Values read from the store after a save by someone else; no change is recorded.
    void refresh(Fields fields);

    Fields m_f;
    NoteStore *m_store = nullptr;
    bool m_deleted = false;
    // The row behind the note (0: not written yet) and the revision last read or written.
    qint64 m_rowid = 0;
    qint64 m_revision = 0;
    // -1: not folded yet; otherwise the case rules it was folded with (0 default, 1 Turkic).
    mutable int m_searchKind = -1;
    mutable QString m_searchText;
};
