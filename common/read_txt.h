// The whole-file reader used for the host's request files.
#pragma once

#include <QString>

#include <optional>

// Reads the file whose path is Chemin immediately followed by Fichier: nothing
// is inserted between the two texts, so the folder text brings its own
// trailing separator. Returns every character of the file as it is stored
// (see decodeFileText), or nothing when the file cannot be read: missing,
// a folder, or unreadable. An empty file gives an empty text, not nothing.
std::optional<QString> ReadTxT(const QString& Chemin, const QString& Fichier);
