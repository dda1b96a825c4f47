// The job driver: one run of the program is one upload job, from the title screen to
// the end screen.
#pragma once

// Runs the job and ends the program; never returns.
[[noreturn]] void runJob();
// "■ Programma afgebroken...", the end screen, exit code 254.
[[noreturn]] void abortJob();
