#include "notes/VoiceNote.h"

#include "notes/NoteStore.h"
#include "notes/SearchText.h"

#include <utility>

namespace NoteStatusRaw {
QString from(NoteStatus status)
{
    switch (status) {
    case NoteStatus::Processing:
        return processing;
    case NoteStatus::Pending:
        return pending;
    case NoteStatus::Used:
        return used;
    case NoteStatus::Failed:
        return failed;
    }
    // Reached only by a value outside the four enumerators.
    return failed;
}

NoteStatus parse(const QString &raw)
{
    if (raw == processing)
        return NoteStatus::Processing;
    if (raw == pending)
        return NoteStatus::Pending;
    if (raw == used)
        return NoteStatus::Used;
    // The comparison is case-sensitive, so "Pending" ends here too. The note keeps its raw string;
    // only status() reports Failed.
    return NoteStatus::Failed;
}
} // namespace NoteStatusRaw

namespace {
// The store keeps milliseconds; a note must compare equal to itself once read back.
QDateTime nowToTheMillisecond()
{
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);
}
} // namespace

VoiceNote::VoiceNote(QString title, QString rawText, NoteStatus status, double audioDuration, QObject *parent)
    : QObject(parent)
{
    m_f.id = QUuid::createUuid();
    m_f.createdAt = nowToTheMillisecond();
    m_f.title = std::move(title);
    m_f.rawText = std::move(rawText);
    m_f.statusRaw = NoteStatusRaw::from(status);
    m_f.audioDuration = audioDuration;
}

VoiceNote::VoiceNote(Fields fields, QObject *parent)
    : QObject(parent)
    , m_f(std::move(fields))
{}

void VoiceNote::touch()
{
    if (m_store)
        m_store->noteChanged(this);
    Q_EMIT changed();
}

void VoiceNote::refresh(Fields fields)
{
    // The id survives whatever the caller passes, because the context keeps one object per id.
    fields.id = m_f.id;
    m_f = std::move(fields);
    textChanged();
    Q_EMIT changed();
}

QString VoiceNote::searchText() const
{
    const QLocale locale;
    const int kind = SearchText::usesTurkicCase(locale) ? 1 : 0;
    // A dropped cache holds -1, which equals neither 0 nor 1, so the next call folds again.
    if (m_searchKind != kind) {
        m_searchText = SearchText::fold(SearchText::noteText(m_f.title, displayText()), locale);
        m_searchKind = kind;
    }
    return m_searchText;
}

void VoiceNote::setTitle(const QString &title)
{
    if (m_f.title == title)
        return;
    m_f.title = title;
    // Before touch(), so that a slot of changed() that reads searchText() gets the new text.
    textChanged();
    touch();
}

void VoiceNote::setRawText(const QString &text)
{
    if (m_f.rawText == text)
        return;
    m_f.rawText = text;
    textChanged();
    touch();
}

void VoiceNote::setFormattedText(const std::optional<QString> &text)
{
    // Absent and empty differ here: going from no value to "" is a change, and displayText() then
    // turns from the raw text to an empty one.
    if (m_f.formattedText == text)
        return;
    m_f.formattedText = text;
    textChanged();
    touch();
}

void VoiceNote::setStatusRaw(const QString &raw)
{
    if (m_f.statusRaw == raw)
        return;
    m_f.statusRaw = raw;
    touch();
}

void VoiceNote::setUsedAt(const std::optional<QDateTime> &when)
{
    if (m_f.usedAt == when)
        return;
    m_f.usedAt = when;
    touch();
}

void VoiceNote::setLanguageCode(const std::optional<QString> &code)
{
    if (m_f.languageCode == code)
        return;
    m_f.languageCode = code;
    touch();
}
