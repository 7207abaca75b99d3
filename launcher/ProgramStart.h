#pragma once

#include <QByteArray>

// Starting the main program from the launcher. Nothing here knows about
// windows, so the folder and library-path rules can be checked on their own.
// Paths stay byte strings throughout: a folder name on disk need not be valid
// text, and it has to reach the operating system exactly as it was found.
namespace ProgramStart {

// The only two names the launcher shares with the main program.
inline constexpr char LibraryFolderName[] = "ov_dependence";
inline constexpr char MainProgramName[] = "pardexa";

// Folder, with its trailing '/', that holds the launcher. It is the folder
// part of argument zero as given, so a launcher started through a symbolic
// link works in the link's folder. When argument zero holds no folder (started
// by bare name through the command search path) the real location of the
// running executable is used instead; the working directory is never used,
// since a "pardexa" lying wherever the user happens to stand must not be run.
// Empty when neither gives a folder.
QByteArray programFolder(const QByteArray &argumentZero, const QByteArray &realExecutablePath);

// Where the kernel says the running executable lies (empty if it cannot say).
QByteArray realExecutablePath();

// New value of LD_LIBRARY_PATH: the shipped libraries first, then whatever
// search path the user already had, unchanged.
QByteArray libraryPathValue(const QByteArray &programFolder, const QByteArray &previousValue);

enum class Outcome {
    MainProgramMissing,
    MainProgramNotStartable,
};

// Puts the library folder in front of LD_LIBRARY_PATH and replaces the
// launcher process by the main program. Returns only when that did not happen.
Outcome startMainProgram(const QByteArray &argumentZero);

} // namespace ProgramStart
