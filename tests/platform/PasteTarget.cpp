// A window to paste into, for the paste tests: a plain text field that prints one line per key
// it receives ("key ctrl+shift+V") and its whole text each time it changes ("text …", newlines
// as \n), and "ready" once it has the keyboard. `-name NAME` sets its WM_CLASS instance, so it
// can pass for a terminal.
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWindow>

#include <cstdio>

namespace {
void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class KeyLog : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != Qt::Key_Control && key->key() != Qt::Key_Shift) {
                QString line = QStringLiteral("key ");
                if (key->modifiers() & Qt::ControlModifier)
                    line += QStringLiteral("ctrl+");
                if (key->modifiers() & Qt::ShiftModifier)
                    line += QStringLiteral("shift+");
                say(line + QKeySequence(key->key()).toString());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("paste target"));
    edit.resize(400, 200);
    KeyLog log;
    edit.installEventFilter(&log);
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&edit] {
        say(QStringLiteral("text ") + edit.toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\\n")));
    });
    bool ready = false;
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, [&ready](QWindow *window) {
        if (window && !ready) {
            ready = true;
            say(QStringLiteral("ready"));
        }
    });
    edit.show();
    edit.activateWindow();
    return app.exec();
}
