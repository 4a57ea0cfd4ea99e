#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QtQml/qqmlregistration.h>

class DesktopAppearance;
class QJSEngine;
class QQmlEngine;
class QQuickWindow;

// The colours every Orvanta surface draws with: a light and a dark set, chosen by the desktop's
// preference (the settings portal; else the lightness of the Qt palette the program started
// with), with the desktop's accent colour where it offers one. Every text colour is made to read
// at 4.5:1 or more on what it is drawn on. The same set becomes the application palette, so the
// standard controls of the settings window and the guide match the custom surfaces.
// One instance, the QML singleton Appearance of Orvanta.Components; Theme.qml reads it.
class AppearanceColors;

class Appearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed FINAL)
    Q_PROPERTY(AppearanceColors *colors READ colors CONSTANT FINAL)
    // The desktop's text size against the 13-pixel body text the surfaces' sizes are given for:
    // the application font's pixel size (its point size at the screen's resolution) over 13.
    Q_PROPERTY(qreal fontScale READ fontScale NOTIFY fontScaleChanged FINAL)

public:
    enum class Scheme { FollowDesktop, Light, Dark };

    struct Colors
    {
        QColor accent;     // fills: the selected row, prominent buttons, the highlight
        QColor onAccent;   // text and symbols on `accent`
        QColor accentText; // the accent as a text or symbol colour on the surfaces
        QColor primaryText;
        QColor secondaryText;
        QColor placeholderText;
        QColor tertiaryText; // symbols only (unselected marks), never text
        QColor tertiaryFill;
        QColor quinaryFill;
        QColor separator;
        QColor glass;
        QColor glassEdge;
        QColor red; // status texts and symbols
        QColor green;
        QColor orange;
        QColor blue;
        QColor window; // the standard controls' window, field and button
        QColor base;
        QColor button;
    };

    // The set for a scheme, with the desktop's accent (invalid: the default blue).
    static Colors colorsFor(bool dark, const QColor &desktopAccent = {});
    static QPalette paletteFor(const Colors &colors);
    // The WCAG 2 contrast ratio of two opaque colours (alpha is ignored).
    static double contrast(const QColor &a, const QColor &b);
    // `top` composited over the opaque `bottom`.
    static QColor over(const QColor &top, const QColor &bottom);
    // The glass surfaces are translucent: what their text meets over a white and a black desktop.
    static QList<QColor> glassBackdrops(const Colors &colors);

    // The process's instance (created on first use, parented to the application).
    static Appearance *instance();
    // The singleton's instance for every engine, which does not own it.
    static Appearance *create(QQmlEngine *, QJSEngine *);
    explicit Appearance(DesktopAppearance *desktop, QObject *parent = nullptr);

    bool dark() const { return m_dark; }
    qreal fontScale() const { return m_fontScale; }
    const Colors &current() const { return m_colors; }
    AppearanceColors *colors() const { return m_colorsObject; }
    // FollowDesktop unless the screenshots or a test force a scheme.
    void setScheme(Scheme scheme);
    // Gives the window's controls the palette, now and at every change. Qt Quick Controls take
    // their palette from the style, not from the application palette, so each window is told.
    void follow(QQuickWindow *window);

Q_SIGNALS:
    void changed();
    void fontScaleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    void updateFontScale();

    DesktopAppearance *m_desktop;
    QPalette m_startPalette;
    Scheme m_scheme = Scheme::FollowDesktop;
    bool m_dark = false;
    bool m_applied = false;
    qreal m_fontScale = 1;
    Colors m_colors;
    AppearanceColors *m_colorsObject;
};

// The current set's colours as Theme.qml reads them, one typed property each (accentForeground
// is the text on the accent).
class AppearanceColors : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor accent READ accent NOTIFY changed FINAL)
    Q_PROPERTY(QColor accentForeground READ accentForeground NOTIFY changed FINAL)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY changed FINAL)
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY changed FINAL)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed FINAL)
    Q_PROPERTY(QColor placeholderText READ placeholderText NOTIFY changed FINAL)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY changed FINAL)
    Q_PROPERTY(QColor tertiaryFill READ tertiaryFill NOTIFY changed FINAL)
    Q_PROPERTY(QColor quinaryFill READ quinaryFill NOTIFY changed FINAL)
    Q_PROPERTY(QColor separator READ separator NOTIFY changed FINAL)
    Q_PROPERTY(QColor glass READ glass NOTIFY changed FINAL)
    Q_PROPERTY(QColor glassEdge READ glassEdge NOTIFY changed FINAL)
    Q_PROPERTY(QColor red READ red NOTIFY changed FINAL)
    Q_PROPERTY(QColor green READ green NOTIFY changed FINAL)
    Q_PROPERTY(QColor orange READ orange NOTIFY changed FINAL)
    Q_PROPERTY(QColor blue READ blue NOTIFY changed FINAL)

public:
    explicit AppearanceColors(Appearance &appearance)
        : QObject(&appearance)
        , m_appearance(appearance)
    {}
    QColor accent() const { return m_appearance.current().accent; }
    QColor accentForeground() const { return m_appearance.current().onAccent; }
    QColor accentText() const { return m_appearance.current().accentText; }
    QColor primaryText() const { return m_appearance.current().primaryText; }
    QColor secondaryText() const { return m_appearance.current().secondaryText; }
    QColor placeholderText() const { return m_appearance.current().placeholderText; }
    QColor tertiaryText() const { return m_appearance.current().tertiaryText; }
    QColor tertiaryFill() const { return m_appearance.current().tertiaryFill; }
    QColor quinaryFill() const { return m_appearance.current().quinaryFill; }
    QColor separator() const { return m_appearance.current().separator; }
    QColor glass() const { return m_appearance.current().glass; }
    QColor glassEdge() const { return m_appearance.current().glassEdge; }
    QColor red() const { return m_appearance.current().red; }
    QColor green() const { return m_appearance.current().green; }
    QColor orange() const { return m_appearance.current().orange; }
    QColor blue() const { return m_appearance.current().blue; }

Q_SIGNALS:
    void changed();

private:
    const Appearance &m_appearance;
};
