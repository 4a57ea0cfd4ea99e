#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QVariantMap>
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
class Appearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed FINAL)
    Q_PROPERTY(QVariantMap colors READ colors NOTIFY changed FINAL)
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
    QVariantMap colors() const;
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
};
