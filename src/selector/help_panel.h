// F1: a panel with the selector's keys and the order in force, until any key.
#pragma once

struct SelectorGeometry;
struct SelectorPage;

// Draws the panel over the selector, waits for one key or mouse action and discards
// it, and puts the screen back. Nothing happens without room for the screen copy.
void helpPanel(const SelectorGeometry& g, const SelectorPage& p);

// The panel's picture alone.
void drawHelpPanel(const SelectorGeometry& g, const SelectorPage& p);
