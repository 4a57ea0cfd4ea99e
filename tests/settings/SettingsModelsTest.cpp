#include "QuickItems.h"
#include "core/DictationLanguages.h"
#include "core/LanguageNames.h"
#include "core/Settings.h"
#include "core/Translations.h"
#include "settings/DictationSettingsModel.h"
#include "settings/GeneralSettingsModel.h"
#include "settings/SettingsWindow.h"
#include "settings/ShortcutRecorderModel.h"
#include "settings/SpokenLanguages.h"
#include "speech/EngineKernels.h"
#include "speech/TranscriptionService.h"
#include "updates/UpdateService.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The settings window's controls against the real settings file.
class SettingsModelsTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<SettingsServices> m_services;
    std::vector<SettingsServices::Microphone> m_devices;
    std::optional<QString> m_defaultName;
    QList<QString> m_prepared;
    bool m_loginItem = false;
    bool m_loginItemWorks = true;

    static QString stored(const QString &key) { return Settings::value(key).toString(); }

    // The settings window shown on its Dictation tab, with what it needs kept alive beside it.
    struct DictationTabOpen
    {
        explicit DictationTabOpen(std::shared_ptr<SettingsServices> services)
            : window(std::move(services), &updates, nullptr, &engine)
        {
            Settings::setValue(SettingsKey::settingsTab, QStringLiteral("dictation"));
            window.show();
        }
        QQuickItem *find(const QString &name) const
        {
            return window.window() ? QuickItems::find(window.window()->contentItem(), name) : nullptr;
        }
        QQmlEngine engine;
        UpdateService updates{UpdateService::Config{}};
        SettingsWindow window;
    };

    // One role of every row, read through its name.
    static QStringList column(const QAbstractItemModel *model, const QByteArray &role)
    {
        const int id = model->roleNames().key(role, -1);
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data(id).toString();
        return out;
    }

    // The rows as a picker or menu reads them, through the role names ("---" for a separator).
    static QStringList labels(const QAbstractItemModel *options)
    {
        const QHash<int, QByteArray> names = options->roleNames();
        const int label = names.key("label", -1);
        const int separator = names.key("separator", -1);
        QStringList out;
        for (int row = 0; row < options->rowCount(); ++row) {
            const QModelIndex at = options->index(row, 0);
            out << (at.data(separator).toBool() ? QStringLiteral("---") : at.data(label).toString());
        }
        return out;
    }

    void writeRawSettings(const QByteArray &ini)
    {
        const QString path = Settings::open()->fileName();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini);
        f.close();
        Settings::instance()->reload(); // signalled now, before the test watches
    }

private Q_SLOTS:
    void init()
    {
        Settings::open()->clear();
        m_devices.clear();
        m_defaultName.reset();
        m_prepared.clear();
        m_loginItem = false;
        m_loginItemWorks = true;
        m_services = std::make_shared<SettingsServices>();
        m_services->inputDevices = [this] { return m_devices; };
        m_services->systemDefaultInputName = [this] { return m_defaultName; };
        m_services->prepareModel = [this](WhisperModel m) { m_prepared << m.rawValue(); };
        m_services->launchAtLoginEnabled = [this] { return m_loginItem; };
        m_services->setLaunchAtLogin = [this](bool on) {
            if (m_loginItemWorks)
                m_loginItem = on;
        };
    }

    void spokenLanguagesReading_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("expected"); // empty: the defaults
        QTest::newRow("stored order kept") << QVariant(QStringLiteral("fr,en")) << QStringList{"fr", "en"};
        QTest::newRow("unsupported dropped") << QVariant(QStringLiteral("xx,de,klingon")) << QStringList{"de"};
        QTest::newRow("nothing supported: defaults") << QVariant(QStringLiteral("xx,yy")) << QStringList();
        QTest::newRow("empty: defaults") << QVariant(QString()) << QStringList();
        QTest::newRow("a number: defaults") << QVariant(42) << QStringList();
    }
    void spokenLanguagesReading()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        Settings::setValue(SettingsKey::spokenLanguages, stored);
        const QStringList codes = Settings::spokenLanguages();
        QVERIFY(!codes.isEmpty());
        QCOMPARE(codes, expected.isEmpty() ? defaultSpokenLanguages() : expected);
    }

    void addingAppendsInOrder()
    {
        Settings::setValue(SettingsKey::spokenLanguages, QStringLiteral("fr,en"));
        SpokenLanguages spoken;
        QSignalSpy changed(&spoken, &SpokenLanguages::changed);
        spoken.toggle(QStringLiteral("nl"));
        QCOMPARE(stored(SettingsKey::spokenLanguages), QStringLiteral("fr,en,nl"));
        spoken.add(QStringLiteral("nl")); // already there: nothing
        spoken.add(QStringLiteral("xx")); // not supported: nothing
        QCOMPARE(stored(SettingsKey::spokenLanguages), QStringLiteral("fr,en,nl"));
        QCOMPARE(changed.count(), 1);
    }

    void lastLanguageStays()
    {
        Settings::setValue(SettingsKey::spokenLanguages, QStringLiteral("de"));
        SpokenLanguages spoken;
        QSignalSpy changed(&spoken, &SpokenLanguages::changed);
        spoken.toggle(QStringLiteral("de"));
        spoken.remove(QStringLiteral("de"));
        QCOMPARE(Settings::spokenLanguages(), QStringList{"de"});
        QCOMPARE(changed.count(), 0);
    }

    void removingDropsEveryOccurrence()
    {
        writeRawSettings("[General]\nspokenLanguages=\"fr,en,fr\"\n");
        SpokenLanguages spoken;
        spoken.remove(QStringLiteral("fr"));
        QCOMPARE(stored(SettingsKey::spokenLanguages), QStringLiteral("en"));
    }

    void allLanguagesSpokenLeavesNothingToAdd()
    {
        SpokenLanguages spoken;
        spoken.setCodes(supportedDictationLanguages);
        QCOMPARE(spoken.addable()->rowCount(), 0);
        QCOMPARE(column(spoken.rows(), "value"), supportedDictationLanguages);
        spoken.remove(QStringLiteral("vi"));
        QCOMPARE(column(spoken.addable(), "value"), QStringList{"vi"});
    }

    void chipsFollowTheSetting()
    {
        Settings::setValue(SettingsKey::spokenLanguages, QStringLiteral("ja,en"));
        SpokenLanguages spoken;
        OptionListModel *chips = spoken.chips();
        QCOMPARE(column(chips, "value"), supportedDictationLanguages);
        const QStringList checked = column(chips, "selected");
        QStringList selected;
        for (int row = 0; row < chips->rowCount(); ++row)
            if (checked.at(row) == u"true")
                selected << supportedDictationLanguages.at(row);
        QCOMPARE(selected, (QStringList{"en", "ja"})); // offered order, not spoken order
        // A toggle changes the chips in place: a rebuilt chip would lose the keyboard focus.
        QSignalSpy reset(chips, &QAbstractItemModel::modelReset);
        spoken.toggle(QStringLiteral("de"));
        QCOMPARE(reset.count(), 0);
        QCOMPARE(chips->index(int(supportedDictationLanguages.indexOf(QStringLiteral("de"))), 0)
                     .data(chips->roleNames().key("selected"))
                     .toBool(),
                 true);
    }

    // What the rows and chips show: names in the current locale, capitalised for it.
    void languageNames_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << "en_US"
                            << "de"
                            << "German";
        QTest::newRow("fr, capitalised") << "fr_FR"
                                         << "de"
                                         << "Allemand";
        QTest::newRow("de") << "de_DE"
                            << "zh"
                            << "Chinesisch";
        QTest::newRow("unknown code") << "en_US"
                                      << "qq"
                                      << "QQ";
    }
    void languageNames()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QFETCH(QString, name);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        Settings::setValue(SettingsKey::spokenLanguages, QStringLiteral("en,") + code);
        SpokenLanguages spoken;
        const QStringList rows = column(spoken.rows(), "label");
        QLocale::setDefault(before);
        QCOMPARE(rows.size(), code == u"qq" ? 1 : 2);
        if (code != u"qq")
            QCOMPARE(rows.at(1), name);
        QCOMPARE(LanguageNames::name(code, QLocale(locale)), name);
    }

    void microphoneOptions_data()
    {
        QTest::addColumn<QString>("storedUid");
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("system default named")
            << "" << true << QStringList{"System default (Built-in)", "---", "Built-in", "USB mic"};
        QTest::newRow("no default device")
            << "" << false << QStringList{"System default", "---", "Built-in", "USB mic"};
        QTest::newRow("connected choice")
            << "usb" << true << QStringList{"System default (Built-in)", "---", "Built-in", "USB mic"};
        QTest::newRow("unplugged choice")
            << "gone" << true
            << QStringList{"System default (Built-in)", "Selected microphone (not connected)", "---", "Built-in",
                           "USB mic"};
    }
    void microphoneOptions()
    {
        QFETCH(QString, storedUid);
        QFETCH(bool, withDefault);
        QFETCH(QStringList, expected);
        m_devices = {{QStringLiteral("builtin"), QStringLiteral("Built-in")},
                     {QStringLiteral("usb"), QStringLiteral("USB mic")}};
        if (withDefault)
            m_defaultName = QStringLiteral("Built-in");
        Settings::setValue(SettingsKey::microphoneUID, storedUid);
        DictationSettingsModel model(m_services);
        model.refresh();
        QCOMPARE(labels(model.microphoneOptions()), expected);
        QCOMPARE(model.microphoneUID(), storedUid); // the absent microphone stays chosen
    }

    void choosingSystemDefaultStoresEmpty()
    {
        Settings::setValue(SettingsKey::microphoneUID, QStringLiteral("gone"));
        DictationSettingsModel model(m_services);
        model.refresh();
        model.setMicrophoneUID(QString());
        QVERIFY(Settings::contains(SettingsKey::microphoneUID));
        QCOMPARE(stored(SettingsKey::microphoneUID), QString());
        QCOMPARE(labels(model.microphoneOptions()), (QStringList{"System default", "---"}));
    }

    void lockSurvivesRemovingItsLanguage()
    {
        Settings::setValue(SettingsKey::spokenLanguages, QStringLiteral("fr,en"));
        DictationSettingsModel model(m_services);
        QCOMPARE(labels(model.lockOptions()), (QStringList{"Automatic", "French", "English"}));
        model.setLock(QStringLiteral("fr"));
        QCOMPARE(stored(SettingsKey::dictationLanguageLock), QStringLiteral("fr"));
        QSignalSpy changed(&model, &DictationSettingsModel::lockChanged);
        model.spoken()->remove(QStringLiteral("fr"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(labels(model.lockOptions()), (QStringList{"Automatic", "English"}));
        QCOMPARE(stored(SettingsKey::dictationLanguageLock), QStringLiteral("fr"));
        QVERIFY(!dictationLanguageLock());
    }

    void pickingAModelPreparesIt()
    {
        DictationSettingsModel model(m_services);
        QCOMPARE(model.model(), WhisperModel(WhisperModel::Case::largeV3Turbo).rawValue());
        const QString small = WhisperModel(WhisperModel::Case::small).rawValue();
        QSignalSpy changed(&model, &DictationSettingsModel::modelChanged);
        model.setModel(small);
        QCOMPARE(stored(SettingsKey::whisperModel), small);
        QCOMPARE(m_prepared, QList<QString>{small});
        QCOMPARE(changed.count(), 1);
        model.setModel(QStringLiteral("../../etc")); // not a model: nothing stored or started
        QCOMPARE(stored(SettingsKey::whisperModel), small);
        QCOMPARE(m_prepared.size(), 1);
    }

    void speechDeviceReading_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: absent
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent") << QVariant() << "automatic";
        QTest::newRow("automatic") << QVariant(QStringLiteral("automatic")) << "automatic";
        QTest::newRow("cpu") << QVariant(QStringLiteral("cpu")) << "cpu";
        QTest::newRow("unknown device") << QVariant(QStringLiteral("npu")) << "automatic";
        QTest::newRow("a number") << QVariant(3) << "automatic";
    }
    void speechDeviceReading()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        if (stored.isValid())
            Settings::setValue(SettingsKey::speechDevice, stored);
        DictationSettingsModel model(m_services);
        QCOMPARE(model.speechDevice(), shown);
        QCOMPARE(labels(model.speechDeviceOptions()), (QStringList{"Automatic", "CPU only"}));
    }

    // The engine takes its device when it loads: a change loads the installed model again, and
    // never starts a download of one that is not there.
    void choosingTheSpeechDevice_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("model installed") << true;
        QTest::newRow("nothing installed") << false;
    }
    void choosingTheSpeechDevice()
    {
        QFETCH(bool, installed);
        const WhisperModel current = WhisperModel::current();
        QTemporaryDir folder;
        if (installed) {
            QFile file(QDir(folder.path()).filePath(current.fileName()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            current.setInstalledFolder(folder.path());
        }
        DictationSettingsModel model(m_services);
        QCOMPARE(model.modelInstalled(), installed);
        QSignalSpy changed(&model, &DictationSettingsModel::speechDeviceChanged);
        const QList<QString> prepared = installed ? QList<QString>{current.rawValue()} : QList<QString>{};

        model.setSpeechDevice(QStringLiteral("cpu"));
        QCOMPARE(stored(SettingsKey::speechDevice), QStringLiteral("cpu"));
        QCOMPARE(model.speechDevice(), QStringLiteral("cpu"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_prepared, prepared);

        model.setSpeechDevice(QStringLiteral("cpu"));            // unchanged: nothing loads again
        model.setSpeechDevice(QStringLiteral("/dev/dri/card0")); // not a choice: not stored
        QCOMPARE(stored(SettingsKey::speechDevice), QStringLiteral("cpu"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_prepared, prepared);

        model.setSpeechDevice(QStringLiteral("automatic"));
        QCOMPARE(stored(SettingsKey::speechDevice), QStringLiteral("automatic"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(m_prepared.size(), prepared.size() * 2);
    }

    // The row shows where the build can compute on a GPU, and its picker stores the choice.
    void speechDeviceRowInTheWindow()
    {
        Settings::setValue(SettingsKey::settingsTab, QStringLiteral("dictation"));
        QQmlEngine engine;
        UpdateService updates(UpdateService::Config{});
        SettingsWindow window(m_services, &updates, nullptr, &engine);
        window.show();
        QVERIFY(window.window());
        QQuickItem *picker = QuickItems::find(window.window()->contentItem(), QStringLiteral("speechDevice"), false);
        QVERIFY(picker);
        QCOMPARE(picker->isVisible(), engineHasGpuBackend());
        QCOMPARE(picker->property("current").toString(), QStringLiteral("automatic"));
        QVERIFY(QMetaObject::invokeMethod(picker, "picked", Q_ARG(QString, QStringLiteral("cpu"))));
        QCOMPARE(stored(SettingsKey::speechDevice), QStringLiteral("cpu"));
        QCOMPARE(picker->property("current").toString(), QStringLiteral("cpu"));
    }

    void hostileModelFolders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("root") << "root";
        QTest::newRow("symlink loop") << "loop";
        QTest::newRow("a number") << "number";
    }
    void hostileModelFolders()
    {
        QFETCH(QString, kind);
        const QString home = qEnvironmentVariable("ORVANTA_TEST_HOME");
        const QString loop = home + QStringLiteral("/loop");
        QFile::remove(loop);
        QFile::remove(loop + QStringLiteral("2"));
        QFile::link(loop + QStringLiteral("2"), loop);
        QFile::link(loop, loop + QStringLiteral("2"));
        const QString key = SettingsKey::whisperModelFolderPrefix + WhisperModel::current().rawValue();
        if (kind == u"root")
            Settings::setValue(key, QStringLiteral("/"));
        else if (kind == u"loop")
            Settings::setValue(key, loop);
        else
            Settings::setValue(key, 7);

        DictationSettingsModel model(m_services);
        model.refresh();
        QVERIFY(!model.modelInstalled());
        model.setModel(WhisperModel(WhisperModel::Case::small).rawValue());
        model.setModel(WhisperModel(WhisperModel::Case::largeV3Turbo).rawValue());
        QVERIFY(!model.modelInstalled());
        // Nothing was deleted.
        QVERIFY(QFileInfo(loop).isSymLink());
        QVERIFY(QFileInfo::exists(QStringLiteral("/etc")));
    }

    void formattingFields()
    {
        writeRawSettings("[General]\nformattingEnabled=banana\nformattingEndpoint=\n");
        DictationSettingsModel model(m_services);
        QVERIFY(model.formattingEnabled());
        QCOMPARE(model.formattingEndpoint(), Settings::defaultFormattingEndpoint);
        QSignalSpy changed(&model, &DictationSettingsModel::formattingChanged);
        model.setFormattingEnabled(false);
        QVERIFY(!Settings::formattingEnabled());
        model.setFormattingEndpoint(QStringLiteral("  http://127.0.0.1:8080/v1 "));
        QCOMPARE(Settings::formattingEndpoint(), QStringLiteral("http://127.0.0.1:8080/v1"));
        model.setFormattingEndpoint(QString());
        QCOMPARE(Settings::formattingEndpoint(), Settings::defaultFormattingEndpoint);
        model.setFormattingModel(QStringLiteral("qwen2.5:3b"));
        QCOMPARE(Settings::formattingModel(), QStringLiteral("qwen2.5:3b"));
        QCOMPARE(changed.count(), 4);
    }

    void endpointValidation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("IPv4 loopback") << "http://127.0.0.1:8080/v1" << true;
        QTest::newRow("anywhere in 127/8") << "http://127.1.2.3:11434/v1" << true;
        QTest::newRow("https localhost") << "https://LOCALHOST:8443/v1" << true;
        QTest::newRow("IPv6 loopback") << "http://[::1]:11434/v1" << true;
        QTest::newRow("IPv4-mapped loopback") << "http://[::ffff:127.0.0.1]:11434" << true;
        QTest::newRow("spaces around") << "  http://localhost:11434/v1 " << true;
        QTest::newRow("not a URL") << "banana" << false;
        QTest::newRow("no scheme") << "127.0.0.1:11434/v1" << false;
        QTest::newRow("other scheme") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/v1" << false;
        QTest::newRow("remote host") << "http://192.168.1.10:11434/v1" << false;
        QTest::newRow("all interfaces") << "http://0.0.0.0:11434/v1" << false;
        QTest::newRow("name ending like loopback") << "http://127.0.0.1.example.com/v1" << false;
        QTest::newRow("loopback as user info") << "http://127.0.0.1@example.com/v1" << false;
        QTest::newRow("credentials") << "http://user:secret@127.0.0.1:11434/v1" << false;
        QTest::newRow("bad port") << "http://127.0.0.1:99999/v1" << false;
        QTest::newRow("no host") << "http:///v1" << false;
        QTest::newRow("newline inside") << "http://127.0.0.1:11434/v1\nx=1" << false;
    }
    void endpointValidation()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        Settings::setValue(SettingsKey::formattingEndpoint, QStringLiteral("http://127.0.0.1:9000/v1"));
        DictationSettingsModel model(m_services);
        QSignalSpy errorChanged(&model, &DictationSettingsModel::formattingEndpointErrorChanged);
        model.setFormattingEndpoint(typed);
        QCOMPARE(model.formattingEndpointError().isEmpty(), accepted);
        QCOMPARE(Settings::formattingEndpoint(),
                 accepted ? typed.trimmed() : QStringLiteral("http://127.0.0.1:9000/v1"));
        QCOMPARE(errorChanged.count(), accepted ? 0 : 1);
        if (!accepted) {
            // Correcting the text takes it and clears the message.
            model.setFormattingEndpoint(QStringLiteral("http://localhost:11434/v1"));
            QVERIFY(model.formattingEndpointError().isEmpty());
            QCOMPARE(Settings::formattingEndpoint(), QStringLiteral("http://localhost:11434/v1"));
        }
    }

    // An endpoint edited into the file by hand is shown with the message, and left as it is.
    void handEditedEndpointShowsTheError()
    {
        writeRawSettings("[General]\nformattingEndpoint=http://example.com/v1\n");
        DictationSettingsModel model(m_services);
        model.refresh();
        QVERIFY(!model.formattingEndpointError().isEmpty());
        QCOMPARE(stored(SettingsKey::formattingEndpoint), QStringLiteral("http://example.com/v1"));
        model.setFormattingEndpoint(QString());
        QVERIFY(model.formattingEndpointError().isEmpty());
        QCOMPARE(Settings::formattingEndpoint(), Settings::defaultFormattingEndpoint);
    }

    // The field in the Dictation tab: a refused address stays in the field with the message under it.
    void endpointFieldShowsInlineError()
    {
        Settings::setValue(SettingsKey::settingsTab, QStringLiteral("dictation"));
        // The address field belongs to "Another server"; the built-in model has none.
        Settings::setValue(SettingsKey::formattingServer, Settings::otherFormattingServer);
        QQmlEngine engine;
        UpdateService updates(UpdateService::Config{});
        SettingsWindow window(m_services, &updates, nullptr, &engine);
        window.show();
        QVERIFY(window.window());
        QQuickItem *field = QuickItems::find(window.window()->contentItem(), QStringLiteral("formattingEndpoint"));
        QQuickItem *error =
            QuickItems::find(window.window()->contentItem(), QStringLiteral("formattingEndpointError"), false);
        QVERIFY(field && error);
        QVERIFY(!error->isVisible());
        field->setProperty("text", QStringLiteral("http://192.168.1.10/v1"));
        QMetaObject::invokeMethod(field, "editingFinished");
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), window.dictation()->formattingEndpointError());
        QCOMPARE(field->property("text").toString(), QStringLiteral("http://192.168.1.10/v1"));
        QVERIFY(!Settings::contains(SettingsKey::formattingEndpoint));
        field->setProperty("text", QStringLiteral("http://127.0.0.1:8080/v1"));
        QMetaObject::invokeMethod(field, "editingFinished");
        QVERIFY(!error->isVisible());
        QCOMPARE(Settings::formattingEndpoint(), QStringLiteral("http://127.0.0.1:8080/v1"));
    }

    // A microphone plugged in or pulled out while the Dictation tab is open shows in its picker;
    // looking again without a change says nothing.
    void microphoneListFollowsDevicesWhileOpen()
    {
        m_devices = {{QStringLiteral("mic"), QStringLiteral("Built-in")}};
        DictationTabOpen open(m_services);
        SettingsWindow &window = open.window;
        QQuickItem *picker = open.find(QStringLiteral("microphone"));
        QVERIFY(picker);
        auto labels = [picker] {
            return SettingsModelsTest::labels(picker->property("model").value<QAbstractItemModel *>());
        };
        QVERIFY(!labels().contains(QStringLiteral("USB Headset")));

        QVERIFY(QTest::qWaitForWindowExposed(window.window()));
        QSignalSpy changed(window.dictation(), &DictationSettingsModel::devicesChanged);
        window.dictation()->refreshDevices();
        QCOMPARE(changed.count(), 0);

        m_devices.push_back({QStringLiteral("usb"), QStringLiteral("USB Headset")});
        QTRY_VERIFY_WITH_TIMEOUT(labels().contains(QStringLiteral("USB Headset")), 10000);
        m_devices.pop_back();
        QTRY_VERIFY_WITH_TIMEOUT(!labels().contains(QStringLiteral("USB Headset")), 10000);
    }

    // The picker shows the stored microphone whatever rows come and go around it (the separator
    // is not one of its entries), and an entry chosen stores that entry's device.
    void microphonePickerShowsAndStoresTheChoice()
    {
        Settings::setValue(SettingsKey::microphoneUID, QStringLiteral("usb"));
        m_devices = {{QStringLiteral("mic"), QStringLiteral("Built-in")}};
        DictationTabOpen open(m_services);
        SettingsWindow &window = open.window;
        QQuickItem *picker = open.find(QStringLiteral("microphone"));
        QVERIFY(picker);
        auto shown = [picker] { return picker->property("displayText").toString(); };
        QCOMPARE(shown(), QStringLiteral("Selected microphone (not connected)"));

        m_devices.push_back({QStringLiteral("usb"), QStringLiteral("USB Headset")});
        window.dictation()->refreshDevices();
        QCOMPARE(shown(), QStringLiteral("USB Headset"));
        m_devices.pop_back();
        window.dictation()->refreshDevices();
        QCOMPARE(shown(), QStringLiteral("Selected microphone (not connected)"));

        // System default, not connected, then the one device.
        QVERIFY(QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 2)));
        QCOMPARE(stored(SettingsKey::microphoneUID), QStringLiteral("mic"));
        QCOMPARE(shown(), QStringLiteral("Built-in"));
        QVERIFY(QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 0)));
        QCOMPARE(stored(SettingsKey::microphoneUID), QString());
        QCOMPARE(shown(), QStringLiteral("System default"));
        m_defaultName = QStringLiteral("Built-in"); // the same rows, one of them renamed
        window.dictation()->refreshDevices();
        QCOMPARE(shown(), QStringLiteral("System default (Built-in)"));
    }

    void interfaceLanguage()
    {
        Settings::setValue(SettingsKey::spokenLanguages, QStringLiteral("en"));
        GeneralSettingsModel model(m_services);
        QCOMPARE(model.language(), QString());
        QVERIFY(!model.showRestart());

        model.setLanguage(QStringLiteral("fr"));
        QCOMPARE(model.addedToDictationText(), QStringLiteral("Français was added to your dictation languages."));
        QVERIFY(model.showRestart());
        QCOMPARE(stored(SettingsKey::spokenLanguages), QStringLiteral("en,fr"));

        model.setLanguage(QStringLiteral("en")); // already spoken: the line goes
        QVERIFY(model.addedToDictationText().isEmpty());
        QVERIFY(model.showRestart());

        model.setLanguage(QString()); // "Same as system", the language the tab started with
        QVERIFY(model.addedToDictationText().isEmpty());
        QVERIFY(!model.showRestart());

        QSignalSpy changed(&model, &GeneralSettingsModel::languageChanged);
        model.setLanguage(QStringLiteral("klingon"));
        QCOMPARE(changed.count(), 0);
    }

    void launchAtLoginReadsBack()
    {
        GeneralSettingsModel model(m_services);
        QSignalSpy changed(&model, &GeneralSettingsModel::launchAtLoginChanged);
        model.setLaunchAtLogin(true);
        QVERIFY(model.launchAtLogin());
        m_loginItemWorks = false;
        model.setLaunchAtLogin(false); // refused: the switch turns back on
        QVERIFY(model.launchAtLogin());
        QCOMPARE(changed.count(), 2);
        m_loginItem = false; // removed behind our back; seen when the tab is shown
        model.refresh();
        QVERIFY(!model.launchAtLogin());
    }

    // Off until chosen; the switch writes the key the panel reads at each copy, and a value a
    // hand-edited file holds that is no Bool reads as off.
    void pasteAfterCopyingIsOptIn()
    {
        GeneralSettingsModel model(m_services);
        QVERIFY(!model.pasteAfterCopying());
        QVERIFY(!Settings::pasteAfterCopying());
        QSignalSpy changed(&model, &GeneralSettingsModel::pasteAfterCopyingChanged);
        model.setPasteAfterCopying(false);
        QCOMPARE(changed.count(), 0);
        model.setPasteAfterCopying(true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(Settings::pasteAfterCopying());
        model.setPasteAfterCopying(true);
        QCOMPARE(changed.count(), 1);
        Settings::setValue(SettingsKey::pasteAfterCopying, QStringLiteral("maybe"));
        QVERIFY(!model.pasteAfterCopying());
    }

    void lastChecked_data()
    {
        const QDateTime now(QDate(2026, 3, 10), QTime(15, 0));
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::newRow("never") << QDateTime() << now << "";
        QTest::newRow("seconds") << now.addSecs(-20) << now << "Last checked just now";
        QTest::newRow("minutes") << now.addSecs(-5 * 60) << now << "Last checked 5 minutes ago";
        QTest::newRow("one hour") << now.addSecs(-3600) << now << "Last checked 1 hour ago";
        QTest::newRow("yesterday") << now.addDays(-1) << now << "Last checked yesterday";
        QTest::newRow("days") << now.addDays(-3) << now << "Last checked 3 days ago";
    }
    void lastChecked()
    {
        QFETCH(QDateTime, last);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QCOMPARE(GeneralSettingsModel::lastCheckedText(last, now), text);
    }

    void shortcutRecorder()
    {
        ShortcutRecorderModel recorder(m_services, QStringLiteral("dictation"));
        QCOMPARE(recorder.displayText(), QStringLiteral("Ctrl+Alt+S"));
        QVERIFY(!recorder.keyPressed(Qt::Key_D, Qt::ControlModifier)); // not recording
        recorder.startRecording();
        QVERIFY(recorder.keyPressed(Qt::Key_Control, Qt::ControlModifier));
        QVERIFY(recorder.keyPressed(Qt::Key_D, Qt::NoModifier)); // a bare letter is not a shortcut
        QVERIFY(recorder.recording());
        QVERIFY(recorder.keyPressed(Qt::Key_D, int(Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier)));
        QVERIFY(!recorder.recording());
        QCOMPARE(stored(SettingsKey::shortcutDictation), QStringLiteral("Ctrl+Alt+D"));
        QCOMPARE(recorder.displayText(), QStringLiteral("Ctrl+Alt+D"));

        recorder.startRecording();
        recorder.keyPressed(Qt::Key_Escape, 0);
        QCOMPARE(stored(SettingsKey::shortcutDictation), QStringLiteral("Ctrl+Alt+D"));
        recorder.startRecording();
        recorder.keyPressed(Qt::Key_Backspace, 0);
        QCOMPARE(stored(SettingsKey::shortcutDictation), QString());
        QCOMPARE(recorder.displayText(), QString());
    }

    void settingsTab_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent") << QVariant() << "general";
        QTest::newRow("dictation") << QVariant(QStringLiteral("dictation")) << "dictation";
        QTest::newRow("not a tab") << QVariant(QStringLiteral("advanced")) << "general";
        QTest::newRow("a number") << QVariant(3) << "general";
    }
    void settingsTab()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        if (stored.isValid())
            Settings::setValue(SettingsKey::settingsTab, stored);
        QQmlEngine engine;
        UpdateService updates(UpdateService::Config{});
        SettingsWindow window(m_services, &updates, nullptr, &engine);
        window.show();
        QVERIFY(window.window());
        QCOMPARE(window.tab(), shown);
        QCOMPARE(Settings::settingsTab(), shown);
        QCOMPARE(window.window()->width(), 480);

        // Another window writes the tab, then asks for the settings window again.
        Settings::setValue(SettingsKey::settingsTab, QStringLiteral("dictation"));
        QSignalSpy switched(&window, &SettingsWindow::tabChanged);
        window.show();
        QCOMPARE(window.tab(), QStringLiteral("dictation"));
        QCOMPARE(switched.count(), shown == u"dictation" ? 0 : 1);
    }
    static QList<QQuickItem *> allItems(QQuickItem *root, const QString &name)
    {
        QList<QQuickItem *> out;
        if (root->objectName() == name && root->isVisible())
            out << root;
        for (QQuickItem *child : root->childItems())
            out << allItems(child, name);
        return out;
    }

    // One window height for both tabs, within a 768-pixel screen, with every row's field
    // starting at one x; in English and in French, whose labels are longer.
    void layoutFitsASmallScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("French") << "fr";
    }
    void layoutFitsASmallScreen()
    {
        QFETCH(QString, language);
        Translations::install(*qApp, language);
        const auto restore = qScopeGuard([] { Translations::install(*qApp, QStringLiteral("en")); });
        QQmlEngine engine;
        UpdateService updates(UpdateService::Config{});
        SettingsWindow window(m_services, &updates, nullptr, &engine);
        window.show();
        QQuickWindow *w = window.window();
        QVERIFY(w);
        QList<int> heights;
        for (const QString &tab : SettingsWindow::tabValues) {
            window.setTab(tab);
            QCoreApplication::processEvents();
            QTRY_COMPARE(window.tab(), tab);
            heights << w->height();
            QVERIFY2(w->height() <= 768 - 40, qPrintable(QString::number(w->height())));
            QList<qreal> xs;
            for (QQuickItem *field : allItems(w->contentItem(), QStringLiteral("rowField")))
                xs << field->mapToScene(QPointF(0, 0)).x();
            QVERIFY(xs.size() >= 3);
            for (qreal x : xs)
                QVERIFY2(qAbs(x - xs.first()) < 1,
                         qPrintable(tab + u' ' + QString::number(x) + u'/' + QString::number(xs.first())));
        }
        QCOMPARE(heights.first(), heights.last());
    }

    // A long failure keeps the model picker and the message inside the card.
    void modelErrorStaysInItsCard()
    {
        Settings::setValue(SettingsKey::settingsTab, QStringLiteral("dictation"));
        TranscriptionService transcription;
        QQmlEngine engine;
        UpdateService updates(UpdateService::Config{});
        SettingsWindow window(m_services, &updates, &transcription, &engine);
        window.show();
        QQuickWindow *w = window.window();
        QVERIFY(w);
        transcription.importModel(WhisperModel(WhisperModel::Case::small).rawValue(),
                                  QStringLiteral("/nonexistent/") + QString(QStringLiteral("folder/")).repeated(30) +
                                      QStringLiteral("ggml-small.bin"));
        QTRY_COMPARE_WITH_TIMEOUT(transcription.stateKind(), ModelState::Kind::Failed, 10000);
        QQuickItem *failure = nullptr;
        QTRY_VERIFY((failure = QuickItems::find(w->contentItem(), QStringLiteral("failureText"))));
        QQuickItem *picker = QuickItems::find(w->contentItem(), QStringLiteral("model"));
        QVERIFY(picker);
        for (QQuickItem *item : {failure, picker}) {
            const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(r.right() <= w->width() - 20, qPrintable(item->objectName() + u' ' + QString::number(r.right())));
        }
    }

    // Updates that cannot work say why, beside the controls that stay off.
    void updatesOffSayWhy()
    {
        QQmlEngine engine;
        UpdateService updates(UpdateService::Config{}); // no public key
        QVERIFY(!updates.hasUpdater());
        SettingsWindow window(m_services, &updates, nullptr, &engine);
        window.show();
        QVERIFY(window.window());
        QQuickItem *why = QuickItems::find(window.window()->contentItem(), QStringLiteral("updatesOff"));
        QVERIFY(why);
        QCOMPARE(why->property("text").toString(), GeneralSettingsModel::updatesOffText(false));
        QVERIFY(!why->property("text").toString().isEmpty());
        QVERIFY(GeneralSettingsModel::updatesOffText(true).isEmpty());
        QQuickItem *checkNow = QuickItems::find(window.window()->contentItem(), QStringLiteral("checkNow"));
        QVERIFY(checkNow && !checkNow->isEnabled());
    }
};

QTEST_MAIN(SettingsModelsTest)
#include "SettingsModelsTest.moc"
