/*
 * Serves the settings properties through one table that pairs each property's reader with its
 * change signal. Getters call the reader, setters hand write() an action that stores the value,
 * and reload() walks the whole table for changes made elsewhere. The member m_seen runs parallel
 * to the table and is the baseline reload() compares with; getters do not return it, so they
 * reflect the settings even before a reload.
 */
#include "core/SettingsStore.h"

#include "core/DictationLanguages.h"
#include "core/Settings.h"

#include <QCoreApplication>

#include <iterator>

namespace {
// One row of the table. The reader returns a QVariant so that reload() and write() can compare
// values of different types with the same code.
struct Field
{
    QVariant (*read)();
    void (SettingsStore::*changed)();
};

// Every property in one place: how it reads and which signal says it changed.
enum FieldIndex : int {
    OnboardingCompletedField,
    SettingsTabField,
    SpokenLanguagesField,
    DictationLanguageLockField,
    MicrophoneUIDField,
    WhisperModelField,
    FormattingEnabledField,
    FormattingEndpointField,
    FormattingModelField,
};
// Rows must stand in the order of FieldIndex, since getters and setters pick a row by that number.
// A new property needs an enumerator and a row at the same position.
const Field fields[] = {
    {[] { return QVariant(Settings::onboardingCompleted()); }, &SettingsStore::onboardingCompletedChanged},
    {[] { return QVariant(Settings::settingsTab()); }, &SettingsStore::settingsTabChanged},
    {[] { return QVariant(spokenLanguages()); }, &SettingsStore::spokenLanguagesChanged},
    {[] { return QVariant(Settings::stringValue(SettingsKey::dictationLanguageLock)); },
     &SettingsStore::dictationLanguageLockChanged},
    {[] { return QVariant(Settings::microphoneUID()); }, &SettingsStore::microphoneUIDChanged},
    {[] { return QVariant(Settings::stringValue(SettingsKey::whisperModel)); }, &SettingsStore::whisperModelChanged},
    {[] { return QVariant(Settings::formattingEnabled()); }, &SettingsStore::formattingEnabledChanged},
    {[] { return QVariant(Settings::formattingEndpoint()); }, &SettingsStore::formattingEndpointChanged},
    {[] { return QVariant(Settings::formattingModel()); }, &SettingsStore::formattingModelChanged},
};
// Catches a row or enumerator added without its partner; it compares counts, not order. Adding an
// enumerator at the end means naming it here.
static_assert(std::size(fields) == FormattingModelField + 1);

void signalChange(SettingsStore *store, const Field &field)
{
    // Through a copy of the member pointer: called through the array element, GCC's bounds
    // sanitizer reads a wrong index.
    const auto changed = field.changed;
    Q_EMIT(store->*changed)();
}
} // namespace

// The first call should come once the application object exists: the parent is taken then, and a
// null one would leave the store without an owner.
SettingsStore *SettingsStore::instance()
{
    static SettingsStore *shared = new SettingsStore(QCoreApplication::instance());
    return shared;
}

SettingsStore::SettingsStore(QObject *parent)
    : QObject(parent)
{
    // Takes the baseline without signalling, one value per row in table order, so m_seen[i]
    // belongs to fields[i].
    for (const Field &f : fields)
        m_seen.push_back(f.read());
}

void SettingsStore::reload()
{
    for (size_t i = 0; i < std::size(fields); ++i) {
        QVariant now = fields[i].read();
        if (now == m_seen[i])
            continue;
        // The baseline moves before the signal, so a slot that calls reload() again does not get
        // the same change announced twice.
        m_seen[i] = std::move(now);
        signalChange(this, fields[i]);
    }
}

// Compares what the property reads before and after the store action, so a setter need not know
// whether its argument changes anything. A failed store returns early, leaving the baseline as it
// was and signalling nothing.
bool SettingsStore::write(int field, const std::function<bool()> &store)
{
    const QVariant before = fields[field].read();
    if (!store())
        return false;
    // Read back instead of taken from the setter's argument, because readers and writers adjust
    // values: setting the spoken languages to fr, xx, fr reads back as fr alone, and if it was fr
    // before, no signal follows.
    QVariant after = fields[field].read();
    m_seen[field] = after;
    if (after != before)
        signalChange(this, fields[field]);
    return true;
}

bool SettingsStore::onboardingCompleted() const
{
    return fields[OnboardingCompletedField].read().toBool();
}

bool SettingsStore::setOnboardingCompleted(bool completed)
{
    return write(OnboardingCompletedField,
                 [&] { return Settings::setValue(SettingsKey::onboardingCompleted, completed); });
}

QString SettingsStore::settingsTab() const
{
    return fields[SettingsTabField].read().toString();
}

bool SettingsStore::setSettingsTab(const QString &tab)
{
    return write(SettingsTabField, [&] { return Settings::setValue(SettingsKey::settingsTab, tab); });
}

QStringList SettingsStore::spokenLanguages() const
{
    // Inside the class this name hides the free function spokenLanguages(); the table's lambda
    // stands outside the class and so reaches the free one.
    return fields[SpokenLanguagesField].read().toStringList();
}

bool SettingsStore::setSpokenLanguages(const QStringList &codes)
{
    return write(SpokenLanguagesField, [&] { return storeSpokenLanguages(codes); });
}

QString SettingsStore::dictationLanguageLock() const
{
    return fields[DictationLanguageLockField].read().toString();
}

bool SettingsStore::setDictationLanguageLock(const QString &code)
{
    // The code is stored unchecked; an empty one clears the lock, as dictationLanguageLock() in
    // DictationLanguages treats empty as none.
    return write(DictationLanguageLockField,
                 [&] { return Settings::setValue(SettingsKey::dictationLanguageLock, code); });
}

QString SettingsStore::microphoneUID() const
{
    return fields[MicrophoneUIDField].read().toString();
}

bool SettingsStore::setMicrophoneUID(const QString &uid)
{
    return write(MicrophoneUIDField, [&] { return Settings::setValue(SettingsKey::microphoneUID, uid); });
}

QString SettingsStore::whisperModel() const
{
    return fields[WhisperModelField].read().toString();
}

bool SettingsStore::setWhisperModel(const QString &rawValue)
{
    return write(WhisperModelField, [&] { return Settings::setValue(SettingsKey::whisperModel, rawValue); });
}

bool SettingsStore::formattingEnabled() const
{
    return fields[FormattingEnabledField].read().toBool();
}

bool SettingsStore::setFormattingEnabled(bool enabled)
{
    return write(FormattingEnabledField, [&] { return Settings::setValue(SettingsKey::formattingEnabled, enabled); });
}

QString SettingsStore::formattingEndpoint() const
{
    return fields[FormattingEndpointField].read().toString();
}

bool SettingsStore::setFormattingEndpoint(const QString &url)
{
    // With the key removed, the reader supplies the default endpoint, so clearing a custom URL
    // signals a change, while clearing an already default one does not.
    return write(FormattingEndpointField, [&] {
        return url.isEmpty() ? Settings::remove(SettingsKey::formattingEndpoint)
                             : Settings::setValue(SettingsKey::formattingEndpoint, url);
    });
}

QString SettingsStore::formattingModel() const
{
    return fields[FormattingModelField].read().toString();
}

bool SettingsStore::setFormattingModel(const QString &name)
{
    return write(FormattingModelField, [&] { return Settings::setValue(SettingsKey::formattingModel, name); });
}
