// Renders every surface in each of its states to PNG files, in English and French, in the light
// scheme (<output-folder>/<lang>/) and the dark one (<output-folder>/<lang>/dark/), for review:
//   orvanta-screenshots <output-folder> [--only panel,tray,...] [languages]
// --only keeps the pictures whose names start with one of the given prefixes. Run it with
// QT_SCALE_FACTOR=2 (or 1.5) for the high-density pictures. Needs an X server (Xvfb is enough; a window
// manager lets the panels take the keyboard).
#include "ScreenshotGuide.h"
#include "ScreenshotNotes.h"
#include "components/Appearance.h"
#include "components/FloatingPanel.h"
#include "components/OrvantaQml.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "hud/RecordingHUD.h"
#include "retrieval/RetrievalPanelController.h"
#include "tray/TrayController.h"

#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {
bool darkBackdrop = false;
QStringList onlyPrefixes;

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The window over a desktop-like backdrop with a soft shadow, so the translucent surfaces
// read as they would on a screen.
QImage onBackdrop(const QImage &window, int pad, bool shadow, qreal radius)
{
    const qreal dpr = window.devicePixelRatio();
    const QSize logical(int(window.width() / dpr), int(window.height() / dpr));
    // At the window's own density, so that the high-density pictures keep their pixels.
    QImage out(QSize(logical.width() + 2 * pad, logical.height() + 2 * pad) * dpr, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, logical.width() + 2 * pad, logical.height() + 2 * pad);
    g.setColorAt(0, darkBackdrop ? QColor(0x2b, 0x30, 0x3a) : QColor(0xd9, 0xe2, 0xec));
    g.setColorAt(1, darkBackdrop ? QColor(0x16, 0x1a, 0x22) : QColor(0xbf, 0xcb, 0xda));
    p.fillRect(QRect(QPoint(0, 0), out.deviceIndependentSize().toSize()), g);
    if (shadow) {
        for (int i = 10; i >= 1; --i) {
            QPainterPath path;
            path.addRoundedRect(QRectF(pad - i, pad - i + 6, logical.width() + 2 * i, logical.height() + 2 * i),
                                radius + i, radius + i);
            p.fillPath(path, QColor(20, 30, 50, 5));
        }
    }
    p.drawImage(QRect(QPoint(pad, pad), logical), window);
    return out;
}

bool save(const QImage &img, const QString &dir, const QString &name)
{
    if (!onlyPrefixes.isEmpty() &&
        std::none_of(onlyPrefixes.cbegin(), onlyPrefixes.cend(), [&](const QString &p) { return name.startsWith(p); }))
        return true;
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!img.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

QWindow *hudWindow()
{
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->title() == QLatin1String("Orvanta HUD"))
            return w;
    }
    return nullptr;
}

// Crops the HUD panel to the capsule's area so the image is not mostly empty.
QImage grabHud()
{
    auto *w = qobject_cast<QQuickWindow *>(hudWindow());
    return w ? onBackdrop(w->grabWindow(), 24, false, 21) : QImage();
}

std::vector<std::unique_ptr<QTranslator>> installTranslations(const QString &lang)
{
    std::vector<std::unique_ptr<QTranslator>> out;
    if (lang == QLatin1String("en"))
        return out;
    for (const char *name : {"hud", "retrieval", "tray", "components"}) {
        auto t = std::make_unique<QTranslator>();
        if (t->load(QStringLiteral(":/i18n/%1_%2.qm").arg(QLatin1String(name), lang))) {
            QCoreApplication::installTranslator(t.get());
            out.push_back(std::move(t));
        } else {
            std::fprintf(stderr, "no %s translation for %s\n", name, qPrintable(lang));
        }
    }
    return out;
}

int renderLanguage(const QString &lang, const QString &root, bool dark)
{
    darkBackdrop = dark;
    Appearance::instance()->setScheme(dark ? Appearance::Scheme::Dark : Appearance::Scheme::Light);
    QLocale::setDefault(QLocale(lang == QLatin1String("fr") ? QStringLiteral("fr_FR") : QStringLiteral("en_US")));
    auto translators = installTranslations(lang);
    OrvantaQml::engine()->retranslate();
    const QString dir = root + QLatin1Char('/') + lang + (dark ? QStringLiteral("/dark") : QString());
    QDir().mkpath(dir);
    int failures = 0;

    AppState appState;
    ScreenshotNotes notes;
    RecordingHUD hud;

    // HUD
    int frame = 0;
    hud.showRecording(QDateTime::currentDateTime().addSecs(-7), [&frame] {
        ++frame;
        return float(0.12 + 0.55 * std::pow(std::abs(std::sin(frame * 0.23) * std::sin(frame * 0.071 + 1.0)), 0.8));
    });
    wait(1400);
    failures += !save(grabHud(), dir, QStringLiteral("hud-recording"));
    // The last seconds before the limit: the row counts them down.
    hud.showRecording(QDateTime::currentDateTime().addMSecs(-112400), [&frame] {
        ++frame;
        return float(0.1 + 0.5 * std::abs(std::sin(frame * 0.19)));
    });
    wait(1000);
    failures += !save(grabHud(), dir, QStringLiteral("hud-countdown"));
    hud.show(HUDContent::progress(
        QCoreApplication::translate("Screenshots", lang == QLatin1String("fr") ? "Transcription…" : "Transcribing…")));
    wait(700);
    failures += !save(grabHud(), dir, QStringLiteral("hud-progress"));
    hud.show(HUDContent::saved(ScreenshotNotes::samples(lang).at(1).title));
    wait(700);
    failures += !save(grabHud(), dir, QStringLiteral("hud-saved"));
    hud.show(HUDContent::saved(ScreenshotNotes::samples(lang).at(0).title, true));
    wait(700);
    failures += !save(grabHud(), dir, QStringLiteral("hud-saved-cut"));
    hud.show(HUDContent::message(
        QStringLiteral("doc.on.clipboard"),
        QCoreApplication::translate("RetrievalPanelController", "Copied. The fennik stays in your list")));
    wait(700);
    failures += !save(grabHud(), dir, QStringLiteral("hud-message"));
    hud.hide();
    wait(300);

    // Retrieval panel
    RetrievalPanelController panel(&notes, &appState, &hud);
    panel.setCaptureShortcutText(QStringLiteral("Ctrl+Alt+S"));
    panel.show();
    wait(700);
    failures += !save(onBackdrop(panel.panel()->grabWindow(), 40, true, 26), dir, QStringLiteral("panel-empty"));
    panel.hide();
    notes.notes = ScreenshotNotes::samples(lang);
    notes.processing = 1;
    panel.show();
    panel.model()->moveSelection(0);
    wait(700);
    failures += !save(onBackdrop(panel.panel()->grabWindow(), 40, true, 26), dir, QStringLiteral("panel-list"));
    panel.model()->setQuery(QStringLiteral("zebra"));
    wait(500);
    failures += !save(onBackdrop(panel.panel()->grabWindow(), 40, true, 26), dir, QStringLiteral("panel-no-results"));
    panel.hide();

    // Tray window
    TrayController tray(&notes, &appState);
    Settings::setSpokenLanguages({QStringLiteral("en"), QStringLiteral("fr")});
    tray.setModelState(ModelState::Kind::Ready);
    notes.changed();
    // The pointer in a corner, so that no row or button is drawn hovered; the window drops
    // down from an icon at the top left.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen, screen->geometry().bottomRight());
    tray.show(QRect(20, 0, 24, 24));
    wait(700);
    failures += !save(onBackdrop(tray.window()->grabWindow(), 40, true, 14), dir, QStringLiteral("tray-notes"));
    tray.setModelState(ModelState::Kind::Failed);
    wait(400);
    failures += !save(onBackdrop(tray.window()->grabWindow(), 40, true, 14), dir, QStringLiteral("tray-failed-model"));
    tray.setModelState(ModelState::Kind::Downloading);
    tray.setModelProgress(0.42);
    tray.setPendingVersion(QStringLiteral("0.2.0"));
    wait(500);
    failures += !save(onBackdrop(tray.window()->grabWindow(), 40, true, 14), dir, QStringLiteral("tray-update-banner"));
    notes.notes.clear();
    notes.changed();
    tray.setPendingVersion(QString());
    tray.setModelState(ModelState::Kind::Ready);
    wait(400);
    failures += !save(onBackdrop(tray.window()->grabWindow(), 40, true, 14), dir, QStringLiteral("tray-empty"));
    tray.hide();
    // A desktop without tray icons: the same window, ordinary and staying open, says so.
    notes.notes = ScreenshotNotes::samples(lang);
    notes.changed();
    tray.setTrayMissing(true);
    tray.show();
    wait(700);
    failures += !save(onBackdrop(tray.window()->grabWindow(), 40, true, 14), dir, QStringLiteral("tray-no-tray"));
    tray.hide();

    // The first-run guide and the settings window
    failures += renderGuideAndSettings(lang, dir, onlyPrefixes);

    for (auto &t : translators)
        QCoreApplication::removeTranslator(t.get());
    return failures;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Orvanta"));
    QGuiApplication::setOrganizationName(QStringLiteral("Orvanta"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output-folder> [languages, default: en fr]\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    QStringList langs;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--only") && i + 1 < argc)
            onlyPrefixes = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts);
        else
            langs << arg;
    }
    if (langs.isEmpty())
        langs = {QStringLiteral("en"), QStringLiteral("fr")};
    // A settings file of our own: the pictures must not depend on, nor change, the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    int failures = 0;
    for (const QString &lang : langs)
        for (bool dark : {false, true})
            failures += renderLanguage(lang, root, dark);
    return failures == 0 ? 0 : 1;
}
