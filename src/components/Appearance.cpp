#include "components/Appearance.h"

#include "components/QmlModule.h"
#include "platform/DesktopAppearance.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
// A little above WCAG AA's 4.5:1 for text, so that rounding to 8-bit channels never lands under it.
constexpr double aim = 4.6;

// Relative luminance from 0 (black) to 1 (white). The channels are made linear before they are
// weighted, because sRGB values are gamma-encoded; the weights add up to 1.
double luminance(const QColor &c)
{
    auto channel = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double worst(const QColor &c, const QList<QColor> &backgrounds)
{
    // 21 is the highest ratio there is, white on black: (1 + 0.05) / (0 + 0.05). An empty list
    // therefore counts as readable.
    double least = 21;
    for (const QColor &b : backgrounds)
        least = std::min(least, Appearance::contrast(c, b));
    return least;
}

// `c` moved in lightness (hue and saturation kept) until it reads on every background: darker on
// light backgrounds, lighter on dark ones. `backgroundsOf` may depend on the colour itself (a tint
// of it behind it).
template<typename Backgrounds> QColor readable(QColor c, Backgrounds backgroundsOf)
{
    // Black and white contrast equally with a luminance of about 0.18, so above it there is more
    // room towards dark and below it towards light. Only the first background decides, and only
    // once, so the list must not be empty and its backgrounds should lie on the same side.
    const bool lightBackground = luminance(backgroundsOf(c).front()) > 0.18;
    // A hundred steps of 0.01 span the whole lightness range, so the loop ends even where no
    // lightness reaches the aim; the colour is then left at black or white. The backgrounds are
    // asked for again at each step because a tint moves with the colour.
    for (int i = 0; i < 100 && worst(c, backgroundsOf(c)) < aim; ++i) {
        float h, s, l, a;
        c.getHslF(&h, &s, &l, &a);
        l = std::clamp(l + (lightBackground ? -0.01f : 0.01f), 0.0f, 1.0f);
        c = QColor::fromHslF(h, s, l, a);
    }
    return c.toRgb();
}

QColor alpha(QColor c, float a)
{
    // Replaces the alpha the colour had; it does not multiply it.
    c.setAlphaF(a);
    return c;
}
} // namespace

double Appearance::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top of the fraction, so the order of the arguments does not
    // matter and the result runs from 1 to 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Appearance::over(const QColor &top, const QColor &bottom)
{
    // The result is opaque, so it can be given to contrast(), which ignores alpha. For example, a
    // channel of 0.972 at alpha 0.96 gives about 0.973 over white and 0.933 over black.
    const float a = top.toRgb().alphaF();
    const QColor t = top.toRgb(), b = bottom.toRgb();
    return QColor::fromRgbF(t.redF() * a + b.redF() * (1 - a), t.greenF() * a + b.greenF() * (1 - a),
                            t.blueF() * a + b.blueF() * (1 - a));
}

QList<QColor> Appearance::glassBackdrops(const Colors &colors)
{
    return {over(colors.glass, Qt::white), over(colors.glass, Qt::black)};
}

// Starts from fixed values for the scheme, then corrects them in order: the accent fill, the
// status colours and last the three text colours. The fills and surfaces have to be set before the
// corrections, which measure against them. tertiaryText is left as it is, since it is not used for
// text.
Appearance::Colors Appearance::colorsFor(bool dark, const QColor &desktopAccent)
{
    Colors c;
    if (dark) {
        c.primaryText = QColor(0xf5, 0xf5, 0xf7);
        c.secondaryText = QColor(0xa8, 0xa8, 0xad);
        c.placeholderText = QColor(0xa1, 0xa1, 0xa6);
        c.tertiaryText = QColor(0x7c, 0x7c, 0x80);
        c.tertiaryFill = QColor::fromRgbF(118 / 255.f, 118 / 255.f, 128 / 255.f, 0.24f);
        c.quinaryFill = QColor::fromRgbF(118 / 255.f, 118 / 255.f, 128 / 255.f, 0.10f);
        c.separator = QColor::fromRgbF(1, 1, 1, 0.12f);
        c.glass = QColor::fromRgbF(0.157f, 0.157f, 0.165f, 0.96f);
        c.glassEdge = QColor::fromRgbF(1, 1, 1, 0.12f);
        c.red = QColor(0xff, 0x69, 0x61);
        c.green = QColor(0x32, 0xd7, 0x4b);
        c.orange = QColor(0xff, 0x9f, 0x0a);
        c.window = QColor(0x26, 0x26, 0x28);
        c.base = QColor(0x1c, 0x1c, 0x1e);
        c.button = QColor(0x3a, 0x3a, 0x3c);
    } else {
        c.primaryText = QColor(0x1d, 0x1d, 0x1f);
        c.secondaryText = QColor(0x5f, 0x5f, 0x64);
        c.placeholderText = QColor(0x6b, 0x6b, 0x70);
        c.tertiaryText = QColor(0x86, 0x86, 0x8b);
        c.tertiaryFill = QColor::fromRgbF(118 / 255.f, 118 / 255.f, 128 / 255.f, 0.13f);
        c.quinaryFill = QColor::fromRgbF(118 / 255.f, 118 / 255.f, 128 / 255.f, 0.06f);
        c.separator = QColor::fromRgbF(60 / 255.f, 60 / 255.f, 67 / 255.f, 0.18f);
        c.glass = QColor::fromRgbF(0.972f, 0.972f, 0.980f, 0.96f);
        c.glassEdge = QColor::fromRgbF(0, 0, 0, 0.10f);
        c.red = QColor(0xd7, 0x00, 0x15);
        c.green = QColor(0x1e, 0x7b, 0x34);
        c.orange = QColor(0xa6, 0x53, 0x00);
        c.window = QColor(0xf0, 0xf0, 0xf2);
        c.base = QColor(0xff, 0xff, 0xff);
        c.button = QColor(0xf7, 0xf7, 0xf9);
    }
    const QColor accent = desktopAccent.isValid() ? desktopAccent.toRgb() : QColor(0x0a, 0x7a, 0xff);
    // The glass comes first, and readable() takes its direction from the first entry. All of these
    // belong to one scheme, so they are all light or all dark.
    const QList<QColor> surfaces = glassBackdrops(c) + QList<QColor>{c.window, c.base, c.button};

    // The accent as a fill carries white text: a selected row's title, its time at 80 % and its
    // language tag on a 20 % white wash.
    c.onAccent = Qt::white;
    // The fill is what moves here: darker until white and 80 % white read on it.
    c.accent = accent;
    // Each pass takes 0.01 off the lightness and keeps hue and saturation, down to black at the
    // latest. The default blue has a luminance of about 0.21, which gives plain white only 1.05 /
    // 0.26, about 4.0:1, so it is darkened; an accent that passes both tests at once stays
    // unchanged.
    for (int i = 0; i < 100; ++i) {
        const QColor fill = c.accent;
        const bool ok = contrast(Qt::white, over(alpha(Qt::white, 0.2f), fill)) >= aim &&
                        contrast(over(alpha(Qt::white, 0.8f), fill), fill) >= aim;
        if (ok)
            break;
        float h, s, l, a;
        c.accent.getHslF(&h, &s, &l, &a);
        c.accent = QColor::fromHslF(h, s, std::max(0.0f, l - 0.01f), 1).toRgb();
    }
    // Taken from the accent as it came, not from the darkened fill: on dark surfaces the text
    // colour has to become lighter, the opposite way.
    c.accentText = accent;
    c.blue = dark ? QColor(0x40, 0x9c, 0xff) : QColor(0x00, 0x5c, 0xcc);

    // Status colours are also drawn on a 12 % wash of themselves (the tray's status chip).
    auto status = [&](const QColor &color) {
        // The wash is mixed from the candidate t, not from the starting colour, so it shifts along
        // with each step and the contrast is measured against what will really be drawn.
        return readable(color, [&](const QColor &t) {
            QList<QColor> backs = surfaces;
            for (const QColor &g : glassBackdrops(c))
                backs << over(alpha(t, 0.12f), g);
            return backs;
        });
    };
    c.red = status(c.red);
    c.green = status(c.green);
    c.orange = status(c.orange);
    c.blue = status(c.blue);
    c.accentText = status(c.accentText);
    for (QColor *text : {&c.primaryText, &c.secondaryText, &c.placeholderText}) {
        *text = readable(*text, [&](const QColor &) {
            // Key caps and language tags put secondary text on the tertiary fill.
            QList<QColor> backs = surfaces;
            for (const QColor &g : glassBackdrops(c))
                backs << over(c.tertiaryFill, g);
            return backs;
        });
    }
    return c;
}

// Translates the set into Qt's roles. Active and Inactive get the same colours, so controls do not
// change when their window loses focus; Disabled gets its own dimmed values afterwards.
QPalette Appearance::paletteFor(const Colors &c)
{
    // Colors does not record its scheme, so it is read off the window colour: a lightness of about
    // 0.15 in the dark set and 0.95 in the light one.
    const bool dark = c.window.lightnessF() < 0.5;
    // This constructor derives every role from the two colours, which leaves a usable value in the
    // roles that are not set below, above all in the Disabled group.
    QPalette p(c.button, c.window);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, c.window);
        p.setColor(group, QPalette::WindowText, c.primaryText);
        p.setColor(group, QPalette::Base, c.base);
        // Mixed down to an opaque colour, so that alternate rows do not depend on what lies
        // beneath them.
        p.setColor(group, QPalette::AlternateBase, over(c.quinaryFill, c.base));
        p.setColor(group, QPalette::Text, c.primaryText);
        p.setColor(group, QPalette::Button, c.button);
        p.setColor(group, QPalette::ButtonText, c.primaryText);
        // Text on Dark (the style's highlighted buttons).
        p.setColor(group, QPalette::BrightText, dark ? c.base : QColor(Qt::white));
        p.setColor(group, QPalette::Highlight, c.accent);
        p.setColor(group, QPalette::HighlightedText, c.onAccent);
        p.setColor(group, QPalette::Link, c.accentText);
        p.setColor(group, QPalette::LinkVisited, c.accentText);
        p.setColor(group, QPalette::ToolTipBase, c.base);
        p.setColor(group, QPalette::ToolTipText, c.primaryText);
        p.setColor(group, QPalette::PlaceholderText, c.placeholderText);
        // The bevel shades: the controls' style draws a checked switch's track in Dark.
        p.setColor(group, QPalette::Light, dark ? QColor(0x5a, 0x5a, 0x5e) : QColor(0xf6, 0xf6, 0xf6));
        p.setColor(group, QPalette::Midlight, dark ? QColor(0x4a, 0x4a, 0x4d) : QColor(0xe3, 0xe3, 0xe3));
        p.setColor(group, QPalette::Mid, dark ? QColor(0x6a, 0x6a, 0x6e) : QColor(0xbd, 0xbe, 0xbf));
        p.setColor(group, QPalette::Dark, dark ? QColor(0xc8, 0xc8, 0xcc) : QColor(0x35, 0x36, 0x37));
        p.setColor(group, QPalette::Shadow, dark ? QColor(0, 0, 0) : QColor(0x28, 0x28, 0x2a));
    }
    // Disabled controls need not meet the text contrast; they read as dimmed.
    const QColor dimmed = over(alpha(c.primaryText, 0.4f), c.window);
    // The dimmed colour is already mixed with the window: red in the dark set is 0.4 * 245 + 0.6 *
    // 38, about 121.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, role, dimmed);
    p.setColor(QPalette::Disabled, QPalette::Highlight, over(c.tertiaryFill, c.window));
    p.setColor(QPalette::Disabled, QPalette::Base, c.window);
    return p;
}

ORVANTA_KEEP_QML_MODULE(Orvanta_Components)

Appearance *Appearance::instance()
{
    // Created once, at the first call. The application object must exist by then: both objects are
    // given it, and the constructor reads its palette and font.
    static Appearance *shared = new Appearance(new DesktopAppearance(QDBusConnection::sessionBus(), qApp), qApp);
    return shared;
}

Appearance *Appearance::create(QQmlEngine *, QJSEngine *)
{
    Appearance *shared = instance();
    // Without this the engine would take the singleton for its own and delete it at its end, while
    // C++ code still uses it.
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

Appearance::Appearance(DesktopAppearance *desktop, QObject *parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_startPalette(QGuiApplication::palette())
    , m_colorsObject(new AppearanceColors(*this))
{
    connect(this, &Appearance::changed, m_colorsObject, &AppearanceColors::changed);
    connect(m_desktop, &DesktopAppearance::changed, this, &Appearance::update);
    update();
    // The desktop's font changes reach the application object as an event.
    qGuiApp->installEventFilter(this);
    updateFontScale();
}

bool Appearance::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees the events of other objects too, hence the test of
    // the receiver. The event is only observed and passes on as usual.
    if (event->type() == QEvent::ApplicationFontChange && watched == qGuiApp)
        updateFontScale();
    return QObject::eventFilter(watched, event);
}

void Appearance::updateFontScale()
{
    // A 13-pixel font gives 1.0 and a 16-pixel one about 1.23.
    const qreal scale = QFontInfo(QGuiApplication::font()).pixelSize() / 13.0;
    // A size that cannot be used keeps the last good scale, and an unchanged one emits nothing, so
    // the surfaces are not laid out again for no reason.
    if (scale <= 0 || qFuzzyCompare(scale, m_fontScale))
        return;
    m_fontScale = scale;
    Q_EMIT fontScaleChanged();
}

// Emits changed only if the outcome differs: forcing Dark while the desktop is already dark with
// the same accent is silent.
void Appearance::setScheme(Scheme scheme)
{
    m_scheme = scheme;
    update();
}

void Appearance::update()
{
    bool dark = false;
    switch (m_scheme) {
    case Scheme::Light:
        break;
    case Scheme::Dark:
        dark = true;
        break;
    case Scheme::FollowDesktop:
        switch (m_desktop->colorScheme()) {
        case DesktopAppearance::ColorScheme::Dark:
            dark = true;
            break;
        case DesktopAppearance::ColorScheme::Light:
            break;
        case DesktopAppearance::ColorScheme::NoPreference:
            // No portal, or no preference: the desktop's Qt palette tells.
            dark = m_startPalette.color(QPalette::Window).lightnessF() < 0.5;
            break;
        }
        break;
    }
    Colors colors = colorsFor(dark, m_desktop->accentColor());
    // m_applied is false until the palette has been set once, so the first call goes through
    // whatever the defaults of the members are.
    const bool same = m_applied && dark == m_dark && colors.accent == m_colors.accent;
    m_dark = dark;
    m_colors = colors;
    if (same)
        return;
    m_applied = true;
    // The members and the application palette are set before the signal, so whoever handles it
    // reads the new set.
    QGuiApplication::setPalette(paletteFor(m_colors));
    Q_EMIT changed();
}

void Appearance::follow(QQuickWindow *window)
{
    // Everything goes through the meta-object system by property name, so the palette's class need
    // not be known here. A window without such a property is left alone.
    auto apply = [this, window] {
        auto *palette = window->property("palette").value<QObject *>();
        if (!palette)
            return;
        const QPalette p = paletteFor(m_colors);
        const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
        for (const auto &[groupName, group] :
             {std::pair{"active", QPalette::Active}, std::pair{"inactive", QPalette::Inactive},
              std::pair{"disabled", QPalette::Disabled}}) {
            QObject *colors = palette->property(groupName).value<QObject *>();
            if (!colors)
                continue;
            for (int i = 0; i < roles.keyCount(); ++i) {
                const auto role = QPalette::ColorRole(roles.value(i));
                // The enumeration also lists its end marker and NoRole, which stand for no colour.
                if (role >= QPalette::NColorRoles || role == QPalette::NoRole)
                    continue;
                QByteArray name(roles.key(i));
                // Property names begin in lower case: the key WindowText becomes windowText.
                name[0] = char(std::tolower(name[0]));
                // Aliases such as Foreground are no properties of a colour group.
                if (colors->metaObject()->indexOfProperty(name.constData()) >= 0)
                    colors->setProperty(name.constData(), p.color(group, role));
            }
        }
    };
    apply();
    // The signal reports later changes only, which is why apply() also runs once directly. With
    // the window as context the connection ends when the window is destroyed, so the captured
    // pointer is not used after that.
    connect(this, &Appearance::changed, window, apply);
}
