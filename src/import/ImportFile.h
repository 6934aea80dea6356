#pragma once

#include "import/Outcome.h"

#include <QString>

namespace importer {

namespace messages {
QString arquivoNaoInformado();
QString arquivoInexistente();
QString arquivoNaoComum(const QString &path);
QString arquivoIlegivel(const QString &path);
} // namespace messages

// The file chosen for an import, before anything reads it: a path given,
// something there, and a regular file. A folder, a device or a pipe is not
// one (reading a pipe would wait for a writer, a device may never end). The
// import dialog, orvik-import and ImportSession all check through here.
ImportOutcome verificaArquivo(const QString &path);

} // namespace importer
