#pragma once

#include "components/OptionListModel.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The logic of the "Dictate in" menu: the effective choice between the lock setting and the
// spoken languages, the menu's options and title. Reads and writes the settings at each use.
class LanguageLockModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList spoken READ spoken WRITE setSpoken NOTIFY changed FINAL)
    Q_PROPERTY(QString effectiveChoice READ effectiveChoice WRITE setEffectiveChoice NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    // "Automatic" (value "") when two or more languages are spoken, then each one.
    Q_PROPERTY(OptionListModel *options READ options CONSTANT FINAL)

public:
    explicit LanguageLockModel(QObject *parent = nullptr);

    QStringList spoken() const { return m_spoken; }
    void setSpoken(const QStringList &spoken);
    QString effectiveChoice() const;
    void setEffectiveChoice(const QString &code);
    QString title() const;
    OptionListModel *options() { return &m_options; }

    // Every list of lock options, the menu's and the settings window's: "Automatic" (value "")
    // first, then each spoken language by name. The menu offers "Automatic" only when it can
    // mean something (two or more languages); the settings window always, for a stored "".
    enum class Automatic { WhenSeveral, Always };
    static QList<Option> options(const QStringList &spoken, Automatic automatic);
    // The text of the "no lock" option, and the menu's title while it is the choice.
    static QString automaticLabel();

    // "Add a language…": shows the Dictation tab of the settings window.
    Q_INVOKABLE void addLanguage();
    // Re-reads the settings (another window may have changed them).
    Q_INVOKABLE void refresh() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
    void openSettingsRequested();

private:
    QStringList m_spoken;
    OptionListModel m_options;
};
