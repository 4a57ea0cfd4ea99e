#pragma once

#include "components/OptionListModel.h"

#include <QObject>
#include <QStringList>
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
    // Each list's value is a code and its label the language's name. One chip per supported
    // code, in the offered order, selected when spoken.
    Q_PROPERTY(OptionListModel *chips READ chips CONSTANT FINAL)
    // The spoken languages, in order.
    Q_PROPERTY(OptionListModel *rows READ rows CONSTANT FINAL)
    // Supported codes not yet spoken.
    Q_PROPERTY(OptionListModel *addable READ addable CONSTANT FINAL)

public:
    explicit SpokenLanguages(QObject *parent = nullptr);

    QStringList codes() const;
    void setCodes(const QStringList &codes);
    OptionListModel *chips() { return &m_chips; }
    OptionListModel *rows() { return &m_rows; }
    OptionListModel *addable() { return &m_addable; }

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

private:
    OptionListModel m_chips;
    OptionListModel m_rows;
    OptionListModel m_addable;

    void readLists();
};
