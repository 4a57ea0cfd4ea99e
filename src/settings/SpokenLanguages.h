#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The binding to the "spokenLanguages" setting that the chip grid, the settings window and the
// guide share: reading parses the stored string (falling back to the defaults, never empty);
// writing stores the supported codes joined by ",". Both go through Settings, so every view sees
// a change at once.
class SpokenLanguages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings window")
    Q_PROPERTY(QStringList codes READ codes WRITE setCodes NOTIFY changed FINAL)
    // One entry per supported code, in the offered order: {code, name, selected}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed FINAL)
    // The spoken languages, in order: {code, name}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)
    // Supported codes not yet spoken: {code, name}.
    Q_PROPERTY(QVariantList addable READ addable NOTIFY changed FINAL)

public:
    explicit SpokenLanguages(QObject *parent = nullptr);

    QStringList codes() const;
    void setCodes(const QStringList &codes);
    QVariantList chips() const;
    QVariantList rows() const;
    QVariantList addable() const;

    // A chip: unselected codes are appended; a selected one is removed unless it is the last.
    Q_INVOKABLE void toggle(const QString &code);
    // Appends a supported code that is not spoken yet.
    Q_INVOKABLE void add(const QString &code);
    // Removes every occurrence; the last language is never removed.
    Q_INVOKABLE void remove(const QString &code);
    // Re-reads the setting (another window may have written it).
    Q_INVOKABLE void refresh() { Q_EMIT changed(); }
    // Names come from LanguageNames::name, in the current locale (the interface language).

Q_SIGNALS:
    void changed();
};
