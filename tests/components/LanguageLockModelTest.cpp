#include "components/LanguageLockModel.h"

#include "components/SymbolIcons.h"
#include "core/Settings.h"

#include <QSignalSpy>
#include <QTest>

class LanguageLockModelTest : public QObject
{
    Q_OBJECT

    // The menu's entries, read through the role it names.
    QStringList labels(LanguageLockModel &m) const
    {
        OptionListModel *options = m.options();
        const int label = options->roleNames().key("label", -1);
        QStringList out;
        for (int row = 0; row < options->rowCount(); ++row)
            out << options->index(row, 0).data(label).toString();
        return out;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The lock outlives a model, so it is cleared before each test: a leftover fr would turn an
    // expected "Automatic" title into "French".
    void init() { Settings::remove(SettingsKey::dictationLanguageLock); }

    void menuOffersAutomaticOnlyWithTwoLanguages()
    {
        LanguageLockModel m;
        m.setSpoken({QStringLiteral("fr"), QStringLiteral("en")});
        QCOMPARE(labels(m), (QStringList{"Automatic", "French", "English"}));
        QCOMPARE(m.title(), QStringLiteral("Automatic"));
        m.setSpoken({QStringLiteral("ja")});
        QCOMPARE(labels(m), QStringList{"Japanese"});
        QCOMPARE(m.title(), QStringLiteral("Japanese"));
    }

    void choosingStoresTheLockAndRemovalFallsBack()
    {
        LanguageLockModel m;
        m.setSpoken({QStringLiteral("fr"), QStringLiteral("en")});
        // Written behind the model's back and before the spy exists, so the single change counted
        // below comes from setEffectiveChoice alone.
        Settings::setValue(SettingsKey::dictationLanguageLock, QStringLiteral("de"));
        QCOMPARE(m.title(), QStringLiteral("Automatic"));
        QSignalSpy changed(&m, &LanguageLockModel::changed);
        m.setEffectiveChoice(QStringLiteral("fr"));
        QCOMPARE(Settings::value(SettingsKey::dictationLanguageLock).toString(), QStringLiteral("fr"));
        QCOMPARE(m.title(), QStringLiteral("French"));
        QCOMPARE(changed.count(), 1);
        m.setSpoken({QStringLiteral("en"), QStringLiteral("de")});
        QCOMPARE(m.title(), QStringLiteral("Automatic"));
        QCOMPARE(Settings::value(SettingsKey::dictationLanguageLock).toString(), QStringLiteral("fr")); // not rewritten
        // The empty string stands for "Automatic". The check accepts an empty value or a missing
        // key, as both read back as an empty string.
        m.setEffectiveChoice(QString());
        QCOMPARE(Settings::value(SettingsKey::dictationLanguageLock).toString(), QString());
    }

    void addLanguageOpensTheDictationTab()
    {
        LanguageLockModel m;
        QSignalSpy open(&m, &LanguageLockModel::openSettingsRequested);
        m.addLanguage();
        QCOMPARE(open.count(), 1);
        QCOMPARE(Settings::value(SettingsKey::settingsTab).toString(), QStringLiteral("dictation"));
    }

    void everySymbolHasArtwork()
    {
        // One pixel with some opacity is enough, and both loops stop there. An image without
        // pixels leaves painted false, so the test fails with the symbol's name.
        for (const auto &e : SymbolIcons::table()) {
            const QImage img = SymbolIcons::render(QString::fromLatin1(e.symbol), QSize(24, 24), Qt::red, false);
            bool painted = false;
            for (int y = 0; y < img.height() && !painted; ++y)
                for (int x = 0; x < img.width() && !painted; ++x)
                    painted = qAlpha(img.pixel(x, y)) > 0;
            QVERIFY2(painted, e.symbol);
        }
        // An unknown symbol still draws something rather than nothing.
        QVERIFY(!SymbolIcons::icon(QStringLiteral("no.such.symbol")).isNull());
    }
};

QTEST_MAIN(LanguageLockModelTest)
#include "LanguageLockModelTest.moc"
