#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>

// The interface language. The choice is stored under "interfaceLanguages" and read once at
// start-up to pick the translations, so a change shows after a relaunch.
class AppLanguage
{
    Q_GADGET

public:
    enum Value { system, english, french, spanish, german };
    Q_ENUM(Value)

    constexpr AppLanguage(Value value = system)
        : m_value(value)
    {}
    constexpr operator Value() const { return m_value; }

    static const std::array<AppLanguage, 5> allCases;

    // "" for system, else the language code.
    QString rawValue() const;
    static std::optional<AppLanguage> fromRawValue(const QString &rawValue);

    // The language's own name for itself, capitalised by its own rules ("Français"); none for system.
    std::optional<QString> nativeName() const;

    // The interface language in force at the next launch.
    static AppLanguage current();
    // Stores the choice; true when its language was added to the spoken languages.
    static bool apply(AppLanguage language);

    // The translations to load at start-up: the stored choice, else the system's localisation.
    static QString localizationToLoad();

private:
    Value m_value;
};

// What the settings window binds to: the cases with their labels, and the current choice.
class AppLanguageSetting : public QObject
{
    Q_OBJECT
    // Each entry: {"rawValue": "", "nativeName": ""}; the view labels the system case itself.
    Q_PROPERTY(QVariantList options READ options CONSTANT)
    Q_PROPERTY(QString current READ current NOTIFY currentChanged)

public:
    explicit AppLanguageSetting(QObject *parent = nullptr);

    QVariantList options() const;
    QString current() const;
    // Same result as AppLanguage::apply; an unknown raw value changes nothing and returns false.
    Q_INVOKABLE bool apply(const QString &rawValue);

Q_SIGNALS:
    void currentChanged();
};
