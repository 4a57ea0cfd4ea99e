#pragma once

#include <QString>
#include <QStringList>

// Notes, settings and models are their owner's alone: Orvanta's folders are 0700 and the files
// in them 0600, whatever the umask, and those an older version left open are closed again.
namespace PrivateFiles {

// Creates the folder and its missing parents, each 0700, and makes the folder itself 0700.
bool makeFolder(const QString &path);
// Creates an empty file only its owner may read or write, unless something is there already.
bool createFile(const QString &path);
// Takes the group's and others' rights off the folder and everything under it; links are not
// followed, so nothing outside the folder is changed.
void tighten(const QString &folder);
// Orvanta's folders under the data and the config locations.
QStringList orvantaFolders();
// Makes every one of them private, as at start.
void tightenOrvantaFolders();

} // namespace PrivateFiles
