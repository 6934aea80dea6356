#pragma once

// Which of the import's layouts a file looks like, from its first bytes, so a
// file chosen with the wrong layout can be caught before it is read.

#include "import/ImportTypes.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace import {

struct LayoutGuess
{
    // None: the content is none of the three layouts.
    std::optional<Layout> layout;
    // The file's first line that is not blank, as text (cut after 80
    // characters, control characters shown as "·"), for the message that
    // says what the file looks like.
    QString firstLine;
};

// CNAB-240 statement: the first line has 240 characters and is a file header
// (bank code digits, lot "0000" or blank, record type "0"), and the first lot
// header, when there is one, is no other service's lot (operation "E" or
// blank at position 9).
// OFX: an OFX header ("OFXHEADER"), or an XML declaration or an <OFX> element
// before anything else but blanks. TXT: a first line of 200 characters, and
// a balance ("1") or movement ("2") record of 200 among the first lines.
// `file` may be the whole file or its first kLayoutProbeBytes bytes.
LayoutGuess recognizeLayout(const QByteArray &file);

// How many bytes of a file recognizeLayout needs at most.
constexpr qsizetype kLayoutProbeBytes = 64 * 1024;

// The layout's name as the import dialog shows it ("Padrão Febraban", "OFX", "TXT").
QString layoutName(Layout layout);

} // namespace import
