#pragma once

#include <QQuickWindow>

// The floating window of the HUD and the retrieval panel: frameless, above other windows, out
// of the taskbar and window cycling, transparent. With allowsKey false it never takes the
// keyboard nor the mouse; with true it takes the keyboard while shown. Never a main window.
class FloatingPanel : public QQuickWindow
{
    Q_OBJECT

public:
    FloatingPanel(QRect contentRect, bool allowsKey);

    bool allowsKey() const { return m_allowsKey; }
    // Builds the QML content from a component of the shared engine, with initial properties.
    // Returns false (and logs) when the component cannot be created.
    bool setContent(const QUrl &qmlFile, const QVariantMap &properties);
    QQuickItem *contentRoot() const { return m_root; }
    // Panels do not resize by hand; content that grows (the tray window) resizes them.
    void setFixedSize(QSize size);

private:
    bool m_allowsKey;
    QQuickItem *m_root = nullptr;
};
