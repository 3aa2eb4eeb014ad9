#pragma once

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;

// What the command lines of the window program, the service and its tool have in common: what
// a parse comes to, the text of a usage error and of --version, and the options they take.

enum class CommandLineOutcome {
    Start,      // start the program with the options
    ShowText,   // print text on standard output and exit with 0 (--help, --version)
    UsageError, // print text on standard error and exit with 2; nothing is started
};

// What a usage error puts on standard error: the program, the message and where the options
// are explained.
QString usageText(const QString& program, const QString& message);

// What --version prints for the service and its tools: the program, its version and its
// licence.
QString versionText(const QString& program, const QString& version);

template <class Options> struct CommandLineResult {
    CommandLineOutcome outcome = CommandLineOutcome::Start;
    Options options;
    QString text;
    int exitCode = 0;

    static CommandLineResult usageError(const QString& program, const QString& message)
    {
        CommandLineResult result;
        result.outcome = CommandLineOutcome::UsageError;
        result.exitCode = 2;
        result.text = usageText(program, message);
        return result;
    }
    static CommandLineResult showText(const QString& text)
    {
        CommandLineResult result;
        result.outcome = CommandLineOutcome::ShowText;
        result.text = text;
        return result;
    }
};

// The options of the programs, with their descriptions.
struct CommonOptions {
    CommonOptions();

    // --language: takes its value into language ("de" or "en"; empty when the option is not
    // given) and returns why it cannot be used, or nothing.
    QString takeLanguage(const QCommandLineParser& parser, QString& language) const;

    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption timeControl;
    QCommandLineOption autoControl;
    QCommandLineOption language;
};
