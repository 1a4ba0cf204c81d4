#pragma once

// The program folder of the run: where the settings files and the content are read from. The
// entry decides it once (qelMain): the folder the start-up names (the content folder, --disk),
// or the folder of the program file. It is made absolute once and kept in both encodings the
// program needs: UTF-8 for the platform's files, cp1252 for the framework's paths and settings.
// A folder the start-up named is also the run's source disk: the application environment
// starts its "SourceDisk" setting there (the settings files may name another).

#include "framework/runtime/Value.h"

#include <string>

struct qelProgramFolder {
    std::string utf8; // absolute, without a trailing separator; empty when unset
    qelValue text; // the same in cp1252; nil when unset
    bool sourceDisk = false; // named by the start-up: also the source disk
};

// The folder now (empty before the entry decides it and after the run).
const qelProgramFolder& qelProgramFolderNow();

// Decides the folder: FOLDER (UTF-8) made absolute, without a trailing separator.
void qelSetProgramFolder(const std::string& folder, bool sourceDisk);
// Back to unset.
void qelForgetProgramFolder();

// The folder's cp1252 text (nil when unset).
qelValue qelAppDirectory();
// Sets the folder to the directory part of a program path (cp1252), without a trailing
// separator (the empty string when the path has none); not a source disk. Tests use it.
void qelSetAppDirectoryFromPath(const qelValue& programPath);
