// F1: a panel with the selector's keys and the order in force, until any key.
#pragma once

struct SelectorSession;

void helpPanel(const SelectorSession& s);
