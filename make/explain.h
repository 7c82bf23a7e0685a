// Why a run rebuilds what it rebuilds (/W).  Each source compiled, library
// rebuilt and EXE linked gets one line that says why, as the decisions found
// it: "Compile C:\P\MAIN.C: header C:\P\LLIMITS.H (1995-06-01 09:00:00) is
// newer than object (1995-01-02 08:00:00): MAIN.C > LVM.H > LLIMITS.H".  The
// line is reported (console and echo line) and stands on the file's card in
// the analysis, followed by the files that decided it as buttons: for a
// header, the include path from the source down to it.
//
// The include cards also list, under their own heading, every source and
// include that includes them, so that the include tree can be walked up as
// well as down.
#pragma once
#include <string>

struct ExeTarget;
struct IncludeFile;
struct LibTarget;
struct SourceFile;

// Reports the why line of every source to compile, library to rebuild and
// EXE to link, in the order of their calls (after decide_rebuilds).
void explain_rebuilds();

// The why line of a record, or empty when the decisions do not rebuild it.
std::string why_line(const SourceFile *source);
std::string why_line(const LibTarget *lib);
std::string why_line(const ExeTarget *exe);

// Adds " Why:", the why line cut to the card's width and the buttons of the
// files that decided it to the record's card; nothing when it is not
// rebuilt.
void add_why(std::string &text, const SourceFile *source);
void add_why(std::string &text, const LibTarget *lib);
void add_why(std::string &text, const ExeTarget *exe);

// Fills every include's included-by lists (before the cards are made).
void find_includers();

// Adds " Included by:" and a button for every source and include that
// includes the include.
void add_included_by(std::string &text, const IncludeFile *include);
