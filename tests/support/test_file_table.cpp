// The open-file table: registration, refusals, closing, listing; and the
// buffered writer and the block copier that write through it.
#include <string>

#include "machine/dos_file.h"
#include "support/files.h"
#include "support/memory.h"
#include "support/state.h"
#include "support_fixture.h"

namespace {

// Opens real files in the temporary tree and follows them through the table in the_support: its
// entries, the two open counts and Mbytes_used. Files opened by open_read_file, open_write_file or
// open_append_file are registered and must go back through the matching finish call, while a
// stream from dos_open stays outside the table and is closed with dos_close.
class FileTable : public SupportTest {
 protected:
  std::string path(const char *name) { return tree.path(name); }
};

TEST_F(FileTable, OpensRegisterAndClosesUnregister) {
  tree.write("in.txt", "x\r\n");
  // Taken before the first opening, so that the equal value at the end shows that the memory of
  // all three entries was given back.
  int32_t before = the_support.Mbytes_used;
  DosFile *in = open_read_file(path("in.txt").c_str());
  DosFile *out = open_write_file(path("in.txt").c_str());  // the same name for output is allowed
  DosFile *log = open_append_file(path("log.txt").c_str());
  EXPECT_EQ(the_support.open_input_count, 1);
  EXPECT_EQ(the_support.open_output_count, 2);
  EXPECT_EQ(file_is_open_for(in, 'r'), 1);
  EXPECT_EQ(file_is_open_for(in, 'w'), 0);
  EXPECT_EQ(file_is_open_for(log, 'w'), 1);  // appending is recorded as output
  ASSERT_NE(the_support.open_file_table, nullptr);
  EXPECT_EQ(the_support.open_file_table->stream, log);  // newest first
  EXPECT_EQ(the_support.open_file_table->name, path("log.txt"));
  finish_input_file(in);
  finish_output_file(out);
  finish_output_file(log);
  EXPECT_EQ(the_support.open_file_table, nullptr);
  EXPECT_EQ(the_support.open_input_count + the_support.open_output_count, 0);
  EXPECT_EQ(the_support.Mbytes_used, before);
}

TEST_F(FileTable, OutputIsDosTextAndAppendKeepsWhatWasThere) {
  DosFile *out = open_write_file(path("o.txt").c_str());
  dos_puts(out, "one\n");
  finish_output_file(out);
  out = open_append_file(path("o.txt").c_str());
  dos_puts(out, "two\n");
  finish_output_file(out);
  EXPECT_EQ(tree.read("o.txt"), "one\r\ntwo\r\n");
}

TEST_F(FileTable, RefusalsAreFatal) {
  tree.write("in.txt", "");
  std::string twice = path("in.txt");
  // The macro joins the reason to "Termination:" as neighbouring literals, so the reason has to
  // begin with a string literal. fatal_end closes the stream of the first opening and restores the
  // table, which is why the same name can be opened again further down.
  EXPECT_FATAL(
      {
        open_read_file(twice.c_str());
        open_read_file(twice.c_str());
      },
      "Attempt to open " + twice);
  // Makes the whole path one character longer than kMaxFileName. With a root of 20 characters the
  // name gets kMaxFileName - 20, and the slash between them brings the sum to kMaxFileName + 1.
  std::string over(kMaxFileName + 1 - tree.root().size() - 1, 'n');
  std::string long_name = tree.root() + "/" + over;
  EXPECT_FATAL(open_write_file(long_name.c_str()),
               "OPEN " + long_name + " for w;Filename too long");
  EXPECT_FATAL(open_read_file(path("missing.txt").c_str()),
               "File_error:Unable to open file " + path("missing.txt") + " for r");
  // Opened past the table, so finish_input_file finds no entry for it and refuses.
  DosFile *raw = dos_open(path("in.txt").c_str(), "r");
  EXPECT_FATAL(finish_input_file(raw), "Attempt to close 0x[0-9a-f]+\n");
  DosFile *in = open_read_file(twice.c_str());
  // This stream is in the table, but for reading, and the entry must match the direction too. It
  // was open before the statement, so fatal_end leaves it open and it can be finished properly
  // afterwards.
  EXPECT_FATAL(finish_output_file(in), "Attempt to close 0x[0-9a-f]+\n");
  finish_input_file(in);
  dos_close(raw);
}

TEST_F(FileTable, ASecondOpeningIsExplainedFirst) {
  tree.write("in.txt", "");
  std::string name = path("in.txt");
  EXPECT_FATAL(
      {
        start_trace();
        open_read_file(name.c_str());
        open_read_file(name.c_str());
      },
      "Attempt to open ");
  std::string trace = tree.read("trace.txt");
  size_t ok = trace.find("\r\nOK: OPEN:file " + name + " already open for r");
  size_t listed = trace.find("\r\nD:list of open files");
  size_t fatal = trace.find("\r\nD:E: Attempt to open " + name);
  EXPECT_NE(ok, std::string::npos) << trace;
  EXPECT_LT(ok, listed);
  EXPECT_LT(listed, fatal);
}

// One dump line as the table writes it.
std::string dump(const char *format, const std::string &name, char operation, DosFile *stream) {
  char text[200];
  // The arguments are fixed as name, operation and pointer, so a format passed in must use them in
  // that order. %p requires a void pointer, hence the cast.
  snprintf(text, sizeof text, format, name.c_str(), operation, static_cast<void *>(stream));
  return std::string("\r\nD:") + text;
}

TEST_F(FileTable, ListingAndClosingEverything) {
  tree.write("a.txt", "");
  start_trace();
  // With nothing open the report returns 0, and it returns 1 as soon as a file is registered.
  EXPECT_EQ(open_files_report(), 0);
  list_open_files();
  DosFile *a = open_read_file(path("a.txt").c_str());
  DosFile *b = open_write_file(path("b.txt").c_str());
  EXPECT_EQ(open_files_report(), 1);
  // Entries are closed in table order, newest first, so b.txt comes before a.txt in the list and
  // in the closing lines alike.
  close_all_open_files();
  EXPECT_EQ(the_support.open_file_table, nullptr);
  const char *row = "%-12s %c         %p";
  // Both streams are closed by now; a and b serve only as the addresses expected in the text.
  EXPECT_EQ(trace_text(),
            "\r\nD:No open files"
            "\r\nD:\r\nopen in files 1\r\nD:\r\nopen out files 1"
            "\r\nD:list of open files\r\nD:Filename    Type    Pointer" +
                dump(row, path("b.txt"), 'w', b) + dump(row, path("a.txt"), 'r', a) +
                "\r\nD:close_all_open_files" + dump("closing %s %c %p", path("b.txt"), 'w', b) +
                dump("closing %s %c %p", path("a.txt"), 'r', a));
}

TEST_F(FileTable, AFileLeftOpenForOutputAtTheEndKeepsItsOldContents) {
  // Its writer never finished it: what it was given is not the whole file.
  tree.write("old.txt", "whole old file");
  // Opening for output must not empty old.txt at once, as the new text would take its place only
  // through finish_output_file, which is not called here.
  DosFile *out = open_write_file(path("old.txt").c_str());
  dos_puts(out, "half of a new");
  close_all_open_files();
  EXPECT_EQ(the_support.open_file_table, nullptr);
  EXPECT_EQ(tree.read("old.txt"), "whole old file");
}

TEST_F(FileTable, PrintfBuffersUntilFlushedOrFull) {
  // A stream written in place, so that what reached the file can be read
  // while it is open (the table's output files take their place only when
  // finished).
  DosFile *out = dos_open(path("p.txt").c_str(), "w");
  int32_t before = the_support.Mbytes_used;
  Mprintf(out, "%s=%d\n", "a", 1);
  // The first call takes the buffer: 5050 characters, the length at which an overlong text is cut,
  // and a terminating zero.
  EXPECT_EQ(the_support.Mbytes_used, before + 5051);
  dos_flush(out);
  EXPECT_EQ(tree.read("p.txt"), "");  // still in the buffer
  // A null format passes the buffered text on to the stream. The stream has a buffer of its own,
  // so dos_flush is still needed before the file shows it.
  Mprintf(out, nullptr);
  dos_flush(out);
  EXPECT_EQ(tree.read("p.txt"), "a=1\r\n");
  // Two blocks make 6000 characters against the 5050 that fit. The second call therefore writes
  // the first block and keeps its own, which is all the file holds until the next null format.
  std::string block(3000, 'b');
  Mprintf(out, "%s", block.c_str());
  Mprintf(out, "%s", block.c_str());  // does not fit behind the first: the first is written
  dos_flush(out);
  EXPECT_EQ(tree.read("p.txt"), "a=1\r\n" + block);
  Mprintf(out, nullptr);
  // Needs no stream, because the text was already passed on by the call before.
  Mprintf(nullptr, nullptr);  // releases the buffer
  EXPECT_EQ(the_support.Mbytes_used, before);
  dos_close(out);
  EXPECT_EQ(tree.read("p.txt"), "a=1\r\n" + block + block);
}

TEST_F(FileTable, PrintfCutsOverlongTexts) {
  // Sends the serious message to standard output, where the capture can see it.
  the_support.ORVscreen_state = 'T';
  DosFile *out = open_write_file(path("p.txt").c_str());
  std::string huge(6000, 'h');
  testing::internal::CaptureStdout();
  Mprintf(out, "%s", huge.c_str());
  Mprintf(out, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nSERIOUS:QX:Mprintf string starting hhhhhhhhhhhhhhhhhhhh too long");
  Mprintf(nullptr, nullptr);
  finish_output_file(out);
  EXPECT_EQ(tree.read("p.txt"), std::string(5050, 'h'));
}

// Offsets count bytes from 0; start is included and stop is not, and a stop of -1 means the end of
// the file. In the source "cd" begins at byte 4 and its line feed is byte 7, so 4 to 8 copies
// "cd\r\n". A negative start, or a stop before the start, copies nothing. The line ends come
// through as they are, without a second carriage return.
TEST_F(FileTable, BlockAppendCopiesByteRanges) {
  tree.write("src.txt", "ab\r\ncd\r\nef\r\n");
  struct Case {
    int32_t start, stop;
    const char *copied;
  } cases[] = {
      {0, -1, "ab\r\ncd\r\nef\r\n"},
      {4, 8, "cd\r\n"},
      {4, -1, "cd\r\nef\r\n"},
      {0, 1, "a"},
      {-1, 8, ""},
      {8, 4, ""},
  };
  for (const Case &c : cases) {
    int32_t before = the_support.Mbytes_used;
    DosFile *out = open_write_file(path("dst.txt").c_str());
    Mblock_append(out, path("src.txt").c_str(), c.start, c.stop);
    finish_output_file(out);
    EXPECT_EQ(tree.read("dst.txt"), c.copied) << c.start << ".." << c.stop;
    EXPECT_EQ(the_support.Mbytes_used, before);
    // The source has been closed by the copier as well, since only the output is finished here.
    EXPECT_EQ(the_support.open_file_table, nullptr);
  }
}

}  // namespace
