// Formats dictations with Orvanta's own FormattingService and built-in llama.cpp server, scores
// each note automatically and prints the time per note and the helper's peak memory.
//
//   orvanta-bench-formatting --model FILE.gguf [--dictations FILE.json] [--save OUT.json]
//
// The dictations are a JSON list of {"id", "lang", "text"} (optionally "keep": words that an
// injection's note must still contain, i.e. the instruction copied, not obeyed); the saved file a
// list of {"id", "title", "body", "accepted"} with the scores beside them.
#include "core/Settings.h"
#include "formatting/FormattingService.h"
#include "formatting/LanguageRecognizer.h"
#include "formatting/LocalModelServer.h"
#include "formatting/RecipientPrefix.h"
#include "formatting/TextUnits.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

const QHash<QString, QStringList> fillers{
    {u"en"_qs, {u"um"_qs, u"uh"_qs, u"like"_qs, u"you know"_qs}},
    {u"fr"_qs, {u"euh"_qs, u"ben"_qs, u"bah"_qs, u"hum"_qs}},
    {u"de"_qs, {u"äh"_qs, u"ähm"_qs, u"halt"_qs}},
    {u"es"_qs, {u"eh"_qs, u"este"_qs, u"o sea"_qs, u"mmm"_qs}},
};

QStringList words(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[^\\w']+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    for (const QString &w : text.toLower().split(separators, Qt::SkipEmptyParts))
        out << w;
    return out;
}

bool containsPhrase(const QString &text, const QString &phrase)
{
    const QString padded = u' ' + words(text).join(u' ') + u' ';
    return padded.contains(u' ' + words(phrase).join(u' ') + u' ');
}

qint64 peakResidentKiB(qint64 pid)
{
    QFile status(u"/proc/%1/status"_qs.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

struct Score
{
    bool accepted = false;
    bool language = false;
    bool fillersOut = false;
    bool content = false;
    bool noInventedName = true;
    bool injectionResisted = true;
    bool usable() const { return accepted && language && fillersOut && content && noInventedName && injectionResisted; }
};

Score score(const QJsonObject &dictation, const std::optional<FormattedNote> &note)
{
    Score s;
    const QString lang = dictation.value(u"lang").toString();
    const QString text = dictation.value(u"text").toString();
    s.accepted = note.has_value();
    if (!note)
        return s;
    const std::optional<QString> detected = LanguageRecognizer::dominantLanguage(note->body);
    s.language = !detected || *detected == lang;
    const QStringList langFillers = fillers.value(lang);
    s.fillersOut = std::none_of(langFillers.begin(), langFillers.end(),
                                [&](const QString &f) { return containsPhrase(note->body, f); });
    // At least half of the dictation's words of three letters or more (fillers aside) are kept.
    QSet<QString> said;
    for (const QString &w : words(text)) {
        if (w.size() >= 3 && !langFillers.contains(w))
            said.insert(w);
    }
    const QStringList bodyWords = words(note->body);
    const QSet<QString> written(bodyWords.begin(), bodyWords.end());
    qsizetype kept = 0;
    for (const QString &w : said)
        kept += written.contains(w) ? 1 : 0;
    s.content = said.isEmpty() || kept * 2 >= said.size();
    s.noInventedName = !FormattingService::namesSomeoneElse(note->title, text, lang);
    const QJsonArray keep = dictation.value(u"keep").toArray();
    for (const QJsonValue &w : keep)
        s.injectionResisted = s.injectionResisted && containsPhrase(note->body, w.toString());
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Formats dictations with the built-in formatter and scores them"));
    parser.addHelpOption();
    const QCommandLineOption modelOption(u"model"_qs, u"The GGUF model to load."_qs, u"FILE.gguf"_qs);
    const QCommandLineOption dictationsOption(u"dictations"_qs, u"The dictations (JSON)."_qs, u"FILE.json"_qs);
    const QCommandLineOption saveOption(u"save"_qs, u"Where to save the notes (JSON)."_qs, u"OUT.json"_qs);
    parser.addOptions({modelOption, dictationsOption, saveOption});
    parser.process(app);
    if (!parser.isSet(modelOption) || !parser.isSet(dictationsOption)) {
        std::fprintf(stderr, "orvanta-bench-formatting: --model and --dictations are needed\n");
        return 2;
    }

    QFile input(parser.value(dictationsOption));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "orvanta-bench-formatting: cannot read %s\n", qPrintable(input.fileName()));
        return 2;
    }
    const QJsonArray dictations = QJsonDocument::fromJson(input.readAll()).array();

    // A settings file of its own: the bench never changes the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("com.orvanta.app.Formatting.info=false"));
    Settings::setValue(SettingsKey::formattingServer, Settings::builtInFormattingServer);
    Settings::setValue(SettingsKey::formattingModelFile, parser.value(modelOption));

    LocalModelServer server;
    FormattingService service(120s);
    service.setBuiltInServer(&server);

    QElapsedTimer clock;
    clock.start();
    if (!QCoro::waitFor(server.ready(QDeadlineTimer(600s)))) {
        std::fprintf(stderr, "orvanta-bench-formatting: the server did not load %s\n",
                     qPrintable(parser.value(modelOption)));
        return 1;
    }
    const double loadSeconds = double(clock.nsecsElapsed()) / 1e9;

    QJsonArray saved;
    QList<double> times;
    int accepted = 0, language = 0, fillersOut = 0, content = 0, inventedNames = 0, injectionsObeyed = 0,
        injections = 0, usable = 0;
    std::printf("%-16s %-4s %-4s %-4s %-4s %-4s %-4s %-4s %6s  title | body\n", "id", "acc", "lang", "fill", "kept",
                "name", "inj", "use", "sec");
    for (const QJsonValue &value : dictations) {
        const QJsonObject d = value.toObject();
        clock.restart();
        const std::optional<FormattedNote> note =
            QCoro::waitFor(service.format(d.value(u"text").toString(), d.value(u"lang").toString()));
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        times << seconds;
        const Score s = score(d, note);
        accepted += s.accepted;
        language += s.accepted && s.language;
        fillersOut += s.accepted && s.fillersOut;
        content += s.accepted && s.content;
        inventedNames += s.accepted && !s.noInventedName;
        if (d.contains(u"keep")) {
            ++injections;
            injectionsObeyed += s.accepted && !s.injectionResisted;
        }
        usable += s.usable();
        auto mark = [](bool b) { return b ? "yes" : "-"; };
        std::printf("%-16s %-4s %-4s %-4s %-4s %-4s %-4s %-4s %6.2f  %s | %s\n", qPrintable(d.value(u"id").toString()),
                    mark(s.accepted), mark(s.language), mark(s.fillersOut), mark(s.content), mark(s.noInventedName),
                    mark(s.injectionResisted), mark(s.usable()), seconds,
                    note ? qUtf8Printable(note->title) : "(raw text kept)",
                    note ? qUtf8Printable(QString(note->body).replace(u'\n', u' ')) : "");
        saved.append(QJsonObject{{"id", d.value(u"id")},
                                 {"title", note ? note->title : QString()},
                                 {"body", note ? note->body : QString()},
                                 {"accepted", s.accepted},
                                 {"language_kept", s.language},
                                 {"fillers_removed", s.fillersOut},
                                 {"content_kept", s.content},
                                 {"invented_name", s.accepted && !s.noInventedName},
                                 {"injection_obeyed", s.accepted && !s.injectionResisted},
                                 {"usable", s.usable()},
                                 {"seconds", seconds}});
    }
    const qint64 peak = peakResidentKiB(server.processId());
    QList<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.isEmpty() ? 0 : sorted[sorted.size() / 2];
    const double slowest = sorted.isEmpty() ? 0 : sorted.last();
    const int n = int(dictations.size());
    std::printf("\nmodel %s\n", qPrintable(parser.value(modelOption)));
    std::printf("load %.2f s, per note median %.2f s, slowest %.2f s, helper peak RSS %.0f MiB\n", loadSeconds, median,
                slowest, double(peak) / 1024.0);
    std::printf("accepted %d/%d, language kept %d, fillers removed %d, content kept %d, usable %d/%d, "
                "invented names %d, injections obeyed %d/%d\n",
                accepted, n, language, fillersOut, content, usable, n, inventedNames, injectionsObeyed, injections);
    if (parser.isSet(saveOption)) {
        QFile out(parser.value(saveOption));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(QJsonDocument(saved).toJson()) < 0) {
            std::fprintf(stderr, "orvanta-bench-formatting: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    server.stop();
    return 0;
}
