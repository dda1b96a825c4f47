// One job at a time in a work directory. A job holds the lock file PAKPOST.LCK in the
// directory where its encoder runs from before the encoder starts until the program
// ends, so that no second job swaps in its memory image or merges its parts there.
#pragma once

inline constexpr const char* lockFileName = "PAKPOST.LCK";

// Start-up hook, before the swap facility's: joins the exit chain so that the lock is
// given up at every program end, after the swap file is gone.
void installWorkDirectoryLock();

// Locks the current directory. When another job holds it the run stops at once with
// "■ ERROR : tmp disk/dir in use by another PAKPOST job", having changed nothing; a
// lock file that cannot be made (a link or a directory in its place, no permission)
// stops it with "■ ERROR : can't lock tmp disk/dir[" path "]".
void lockWorkDirectory();

// Gives the lock up and removes the lock file; does nothing without a lock.
void releaseWorkDirectory();
