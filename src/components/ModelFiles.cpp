#include "components/ModelFiles.h"

#include <QFileInfo>

QString ModelFiles::importPath(const QUrl &chosen)
{
    if (!chosen.isLocalFile())
        return {};
    const QFileInfo file(chosen.toLocalFile());
    if (file.isDir())
        return file.absoluteFilePath();
    if (file.fileName() == u"config.json" || file.suffix() == u"safetensors")
        return file.absolutePath();
    return file.absoluteFilePath();
}
