#include "notes/VoiceNote.h"

#include "notes/NoteContext.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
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
    return NoteStatus::Failed;
}
} // namespace NoteStatusRaw

namespace {
bool usesTurkicCase(const QLocale &locale)
{
    return locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani;
}

// Letters that do not decompose but that a primary-strength collator equates with plain ones
// (a stroke is a diacritic; æ and œ expand). Lower case: the text is case-folded before.
constexpr std::pair<UChar32, const char *> plainLetters[] = {
    {0x00E6, "ae"}, // æ
    {0x0153, "oe"}, // œ
    {0x00F8, "o"},  // ø
    {0x0142, "l"},  // ł
    {0x0111, "d"},  // đ
    {0x00F0, "d"},  // ð
    {0x0127, "h"},  // ħ
    {0x0167, "t"},  // ŧ
};

QString fold(const QString &text, bool turkic)
{
    if (text.isEmpty())
        return {};
    // Plain ASCII only needs lower case (Turkic rules fold I differently, so they take ICU's way).
    if (!turkic) {
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            return text.toLower();
    }
    const uint32_t options = turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    // Case first, so that a Turkish dotted capital I folds to i before its dot is split off.
    icu::UnicodeString s(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    s.foldCase(options);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfkd = icu::Normalizer2::getNFKDInstance(status);
    icu::UnicodeString decomposed;
    if (U_SUCCESS(status))
        decomposed = nfkd->normalize(s, status);
    if (U_FAILURE(status))
        return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
    const UChar *in = decomposed.getBuffer();
    const int32_t length = decomposed.length();
    icu::UnicodeString stripped;
    // Twice the length: a replacement below turns one unit into at most two.
    UChar *out = stripped.getBuffer(length * 2);
    int32_t kept = 0;
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U16_NEXT(in, i, length, c);
        if (u_charType(c) == U_NON_SPACING_MARK)
            continue;
        const char *plain = nullptr;
        for (const auto &[letter, replacement] : plainLetters)
            if (c == letter)
                plain = replacement;
        if (plain) {
            for (; *plain; ++plain)
                out[kept++] = UChar(*plain);
            continue;
        }
        for (int32_t k = start; k < i; ++k)
            out[kept++] = in[k];
    }
    stripped.releaseBuffer(kept);
    // Compatibility decomposition can yield capitals again (ℌ gives H).
    stripped.foldCase(options);
    return QString(reinterpret_cast<const QChar *>(stripped.getBuffer()), stripped.length());
}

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
    if (m_context)
        m_context->noteChanged(this);
    Q_EMIT changed();
}

void VoiceNote::refresh(Fields fields)
{
    fields.id = m_f.id;
    m_f = std::move(fields);
    textChanged();
    Q_EMIT changed();
}

QString VoiceNote::foldForSearch(const QString &text, const QLocale &locale)
{
    return fold(text, usesTurkicCase(locale));
}

QStringList VoiceNote::searchTokens(const QString &query, const QLocale &locale)
{
    const bool turkic = usesTurkicCase(locale);
    QStringList tokens;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= query.size(); ++i) {
        if (i == query.size() || query.at(i).isSpace()) {
            if (start >= 0)
                tokens.append(fold(query.mid(start, i - start), turkic));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return tokens;
}

QString VoiceNote::searchText() const
{
    const int kind = usesTurkicCase(QLocale()) ? 1 : 0;
    if (m_searchKind != kind) {
        m_searchText = fold(m_f.title + QLatin1Char('\n') + displayText(), kind == 1);
        m_searchKind = kind;
    }
    return m_searchText;
}

bool VoiceNote::matchesSearch(const QStringList &foldedTokens) const
{
    if (foldedTokens.isEmpty())
        return true;
    const QString haystack = searchText();
    for (const QString &token : foldedTokens)
        if (!haystack.contains(token))
            return false;
    return true;
}

void VoiceNote::setTitle(const QString &title)
{
    if (m_f.title == title)
        return;
    m_f.title = title;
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
