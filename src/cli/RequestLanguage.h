#pragma once

#include <QString>

// The language a command-line request is answered in: the terminal's, which the client sends,
// whatever the application's own. While a Scope lives on a thread, every text that thread
// translates (tr(), qsTr()) comes from that language's catalogues, English being the source;
// other threads keep the application's language.
namespace RequestLanguage {

// Loads the catalogues of every interface language and keeps them ahead of the application's.
// Later calls do nothing.
void install();

class Scope
{
public:
    // A base code ("en", "fr"); one with no catalogue is English; an empty one leaves the
    // application's language.
    explicit Scope(const QString &language);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    QString m_previous;
};

} // namespace RequestLanguage
