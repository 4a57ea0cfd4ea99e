#include "components/FloatingPanel.h"
#include "hud/RecordingHUD.h"

#include <QUrl>

namespace {
class HudPanel : public HudWindow
{
public:
    explicit HudPanel(HUDModel *model)
        : m_window(QRect(QPoint(0, 0), RecordingHUD::panelSize), false)
    {
        m_window.setTitle(QStringLiteral("Orvanta HUD"));
        // The view reaches the model under the name "hud". Only a pointer is passed, so the model
        // must outlive the panel.
        m_window.setContent(QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/Hud/HUDView.qml")),
                            {{QStringLiteral("hud"), QVariant::fromValue<QObject *>(model)}});
    }
    bool isShown() const override { return m_window.isVisible(); }
    void moveTo(QPoint topLeft) override { m_window.setPosition(topLeft); }
    void orderFront() override
    {
        m_window.setVisible(true);
        m_window.raise();
    }
    void orderOut() override { m_window.setVisible(false); }

private:
    FloatingPanel m_window;
};
} // namespace

std::unique_ptr<HudWindow> makeHudPanel(HUDModel *model)
{
    return std::make_unique<HudPanel>(model);
}
