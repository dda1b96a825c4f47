// Where the box stands, and which entries a page holds.
#pragma once

struct SelectorGeometry;
struct SelectorPage;

// The entry columns of a layout: 1 in the long layout, shortColumns in the short one.
int layoutColumns(bool longLayout);

// colLeft, colRight, pageRows, rowTop, rowList and rowBottom from the options, the
// layout and the number of screen rows; the box moves up when it would pass the bottom.
void computeGeometry(SelectorGeometry& g);

// Row tests on current.
bool inFirstRow(const SelectorGeometry& g, const SelectorPage& p);
bool inLastRow(const SelectorGeometry& g, const SelectorPage& p);
bool atRowStart(const SelectorGeometry& g, const SelectorPage& p);
bool atRowEnd(const SelectorGeometry& g, const SelectorPage& p);

// The first entry of the row that holds n.
int rowStartOf(const SelectorGeometry& g, int n);
// Page size: pageRows x columns.
int pageSize(const SelectorGeometry& g);

// lastShown := firstShown + page size - 1, but not beyond count.
void pageFromFirst(const SelectorGeometry& g, SelectorPage& p);
// lastShown := count; firstShown so that the page ends with the row that holds count.
void lastPage(const SelectorGeometry& g, SelectorPage& p);

// A header area stands above the list (rowList lies below rowTop).
bool hasHeader(const SelectorGeometry& g);

// The left column of a pop-up window 55 columns wide (the boxes and the help panel):
// colLeft when the window fits there, else 11.
int popUpLeft(const SelectorGeometry& g);
