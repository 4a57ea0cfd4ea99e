#include "cli/RequestLanguage.h"

#include "core/AppLanguage.h"
#include "core/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <map>
#include <memory>
#include <vector>

namespace {
thread_local QString t_language;

// Answers for the thread's request language, from catalogues loaded once and never changed, so
// that any thread may read them without a lock.
class RequestTranslator : public QTranslator
{
public:
    RequestTranslator()
    {
        const QDir dir(QStringLiteral(":/i18n"));
        for (const AppLanguage language : AppLanguage::allCases) {
            const QString code = language.rawValue();
            if (code.isEmpty() || code == QLatin1String("en"))
                continue;
            auto &list = m_catalogues[code];
            for (const QString &file : dir.entryList({QStringLiteral("*_%1.qm").arg(code)}, QDir::Files, QDir::Name)) {
                auto translator = std::make_unique<QTranslator>();
                if (translator->load(dir.filePath(file)))
                    list.push_back(std::move(translator));
            }
        }
    }

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        const QString &language = t_language;
        if (language.isEmpty())
            return {};
        // English is the source: the application's catalogues must not answer instead.
        if (language == QLatin1String("en"))
            return QString::fromUtf8(sourceText);
        const auto it = m_catalogues.find(language);
        if (it == m_catalogues.end())
            return {};
        for (const auto &catalogue : it->second) {
            const QString text = catalogue->translate(context, sourceText, disambiguation, n);
            if (!text.isNull())
                return text;
        }
        return QString::fromUtf8(sourceText);
    }

private:
    std::map<QString, std::vector<std::unique_ptr<QTranslator>>> m_catalogues;
};

bool isKnown(const QString &language)
{
    if (language == QLatin1String("en"))
        return true;
    for (const AppLanguage known : AppLanguage::allCases)
        if (!known.rawValue().isEmpty() && known.rawValue() == language)
            return true;
    return false;
}
} // namespace

namespace RequestLanguage {

void install()
{
    static RequestTranslator *translator = nullptr;
    if (translator || !QCoreApplication::instance())
        return;
    translator = new RequestTranslator;
    translator->setParent(QCoreApplication::instance());
    Translations::keepAhead(translator);
}

Scope::Scope(const QString &language)
    : m_previous(t_language)
{
    // A language with no catalogue reads English on the terminal: so does its answer.
    t_language = language.isEmpty() ? QString() : isKnown(language) ? language : QStringLiteral("en");
}

Scope::~Scope()
{
    t_language = m_previous;
}

} // namespace RequestLanguage
