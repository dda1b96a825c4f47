// Where the box stands, and which entries a page holds.
#pragma once

struct SelectorSession;

// The entry columns of a layout: 1 in the long layout, shortColumns in the short one.
int layoutColumns(bool longLayout);

// colLeft, colRight, pageRows, rowTop, rowList and rowBottom from the options, the
// layout and the number of screen rows; the box moves up when it would pass the bottom.
void computeGeometry(SelectorSession& s);

// Row tests on current.
bool inFirstRow(const SelectorSession& s);
bool inLastRow(const SelectorSession& s);
bool atRowStart(const SelectorSession& s);
bool atRowEnd(const SelectorSession& s);

// The first entry of the row that holds n.
int rowStartOf(const SelectorSession& s, int n);
// Page size: pageRows x columns.
int pageSize(const SelectorSession& s);

// lastShown := firstShown + page size - 1, but not beyond count.
void pageFromFirst(SelectorSession& s);
// lastShown := count; firstShown so that the page ends with the row that holds count.
void lastPage(SelectorSession& s);

// A header area stands above the list (rowList lies below rowTop).
bool hasHeader(const SelectorSession& s);

// The left column of a pop-up window 55 columns wide (the boxes and the help panel):
// colLeft when the window fits there, else 11.
int popUpLeft(const SelectorSession& s);
