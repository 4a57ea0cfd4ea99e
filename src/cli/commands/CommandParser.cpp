#include "cli/commands/CommandParser.h"

#include "cli/commands/CommandOutput.h"

namespace {
QString optionNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    return names.join(QStringLiteral(", "));
}

// Two columns, the second starting where the longest first one ends.
void appendColumns(QString &text, const QList<std::pair<QString, QString>> &rows)
{
    qsizetype width = 0;
    for (const auto &[left, right] : rows)
        width = std::max(width, left.size());
    for (const auto &[left, right] : rows)
        text += QStringLiteral("  ") + left.leftJustified(width + 2) + right + QLatin1Char('\n');
}
} // namespace

CommandParser::CommandParser(QString command, QString synopsis, QString description)
    : m_command(std::move(command))
    , m_synopsis(std::move(synopsis))
    , m_description(std::move(description))
{
    // "-verbose" is one unknown option, not seven short ones.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, tr("show this help")));
}

void CommandParser::addOption(const QCommandLineOption &option)
{
    m_options.append(option);
    m_parser.addOption(option);
}

void CommandParser::stopAtFirstArgument()
{
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
}

void CommandParser::addSubcommand(const QString &name, const QString &description)
{
    m_subcommands.append({name, description});
}

QString CommandParser::helpText() const
{
    QString text = tr("Usage: orvanta %1 %2").arg(m_command, m_synopsis).trimmed() + QLatin1Char('\n');
    if (!m_description.isEmpty())
        text += QLatin1Char('\n') + m_description + QLatin1Char('\n');
    if (!m_subcommands.isEmpty()) {
        text += QLatin1Char('\n') + tr("Commands:") + QLatin1Char('\n');
        appendColumns(text, m_subcommands);
    }
    QList<std::pair<QString, QString>> rows;
    for (const QCommandLineOption &option : m_options)
        rows.append({optionNames(option), option.description()});
    text += QLatin1Char('\n') + tr("Options:") + QLatin1Char('\n');
    appendColumns(text, rows);
    return text;
}

int CommandParser::usageError(const QString &message) const
{
    return CommandOutput::usageError(message, m_command);
}

std::optional<int> CommandParser::parse(const QStringList &args, qsizetype min, qsizetype max, const QString &missing)
{
    // The parser takes the program's name first.
    if (!m_parser.parse(QStringList{QStringLiteral("orvanta")} + args)) {
        const QStringList unknown = m_parser.unknownOptionNames();
        if (unknown.isEmpty())
            return usageError(m_parser.errorText());
        const QString &name = unknown.first();
        return usageError(
            tr("Unknown option: %1").arg((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name));
    }
    if (m_parser.isSet(QStringLiteral("help"))) {
        CommandOutput::out() << helpText();
        CommandOutput::out().flush();
        return CommandOutput::Ok;
    }
    const qsizetype count = m_parser.positionalArguments().size();
    if (count < min)
        return usageError(missing.isEmpty() ? tr("Missing argument.") : missing);
    if (count > max)
        return usageError(tr("Unexpected argument: %1").arg(m_parser.positionalArguments().at(max)));
    return std::nullopt;
}
