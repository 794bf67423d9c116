#pragma once

// Paths written the Windows way, found as Windows finds them, and the application folder.

#include <QString>

namespace platform {

// Turns a path written with "\" separators (settings values, the system's own
// file names) into ours: every "\" becomes "/". Nothing else changes.
QString toLocalPath(const QString &windowsPath);

// folder + "/" + name with one separator between them; either may be written
// with "\". An empty folder gives the name, an empty name the folder.
QString joinPath(const QString &folder, const QString &name);

// The existing file or folder that `path` names, matching each component
// case-insensitively where the exact spelling is missing, as Windows would
// ("Purchase Order Journal.rtm" finds "Purchase ORder Journal.rtm"). An exact
// match is always preferred; among several spellings the first in name order
// wins. When nothing matches, `path` is returned unchanged so that the
// caller's "not found" message names what was asked for.
QString findCaseInsensitive(const QString &path);

// The program file's folder, without a trailing separator; every file path of
// the program starts from it. setAppDir replaces it (tests, the launcher);
// an empty text restores the program file's folder.
QString AppDir();
void setAppDir(const QString &dir);

}  // namespace platform
