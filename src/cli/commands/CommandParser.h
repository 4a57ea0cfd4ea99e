#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One command's options and arguments on QCommandLineParser, with its --help and its usage
// errors: an unknown option, a missing or an extra argument ends the command with exit code 2
// before it does anything.
class CommandParser
{
    Q_DECLARE_TR_FUNCTIONS(CommandParser)

public:
    // command: the words after "orvanta" ("notes show"); synopsis: what follows them in the
    // usage line ("ID|--latest"); description: what the command does, one paragraph.
    CommandParser(QString command, QString synopsis, QString description);

    void addOption(const QCommandLineOption &option);
    // Words after the options that pick a sub-command ("show", "delete"…): parsing stops at the
    // first argument, which the sub-command's own parser reads with the rest.
    void stopAtFirstArgument();
    // A line of the help's list of sub-commands.
    void addSubcommand(const QString &name, const QString &description);

    // Parses args (without the command's words). A value when the command ends here: 0 after
    // the help, 2 after a usage error. missing: the message when fewer than min arguments come.
    std::optional<int> parse(const QStringList &args, qsizetype min = 0, qsizetype max = 0,
                             const QString &missing = {});

    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    QStringList arguments() const { return m_parser.positionalArguments(); }
    // A usage error of this command, with the hint towards its help.
    int usageError(const QString &message) const;
    QString helpText() const;

private:
    QString m_command;
    QString m_synopsis;
    QString m_description;
    QList<QCommandLineOption> m_options;
    QList<std::pair<QString, QString>> m_subcommands;
    QCommandLineParser m_parser;
};
