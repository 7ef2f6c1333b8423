// The hosts store's rule over every layout of the three files and every
// way the system's calls can fail, choice 2 and choice 3 run as a person
// runs them, also one after another and ended at any call: no content of
// the user's is lost but what the two generations let go, nothing is in
// two places, and every text the program prints is true of the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "system/files.h"
#include "hosts/hosts_store.h"
#include "system/retry.h"

#include "fake_run.h"
#include "repair/procedures.h"
#include "screens.h"

namespace {

// Runs as choice 2 or 3 of the menu: the procedure with its answers.
enum class Choice { kReset, kRestoreOriginal, kRestoreLast };
constexpr Choice kChoices[] = {Choice::kReset, Choice::kRestoreOriginal,
                         Choice::kRestoreLast};

const char* name(Choice run) {
  return run == Choice::kReset             ? "reset"
         : run == Choice::kRestoreOriginal ? "restore 1"
                                        : "restore 2";
}

// What a name held before, and how. The hosts file may also hold the
// default line an earlier reset wrote, with the marks it left or others
// put on it, or that line with more after it.
enum class Slot {
  kAbsent,
  kContent,
  kEmpty,
  kReadOnly,
  kFolder,
  kDefault,
  kDefaultReadOnly,
  kDefaultHidden,
  kDefaultAndLineEnd
};
constexpr Slot kSlots[] = {Slot::kAbsent, Slot::kContent, Slot::kEmpty,
                           Slot::kReadOnly, Slot::kFolder};
constexpr Slot kHostsSlots[] = {
    Slot::kAbsent,  Slot::kContent,         Slot::kEmpty,
    Slot::kReadOnly, Slot::kFolder,         Slot::kDefault,
    Slot::kDefaultReadOnly, Slot::kDefaultHidden, Slot::kDefaultAndLineEnd};

FakeFile file_in(Slot slot, const std::string& content) {
  const std::string line = kDefaultLine;
  switch (slot) {
    case Slot::kContent:
      return {content};
    case Slot::kReadOnly:
      return {content, true};
    case Slot::kFolder:
      return {"", false, true};
    case Slot::kDefault:
      return {line};
    case Slot::kDefaultReadOnly:
      return {line, true};
    case Slot::kDefaultHidden:
      return {line, false, false, true};
    case Slot::kDefaultAndLineEnd:
      return {line + "\r\n"};
    default:
      return {};
  }
}

// Files of the user's under the program's own names: a hosts file that an
// earlier restore kept as Replacedhosts.bak, and a Swaphosts.bak, a
// Swaphosts.txt and a Swaphosts.new that the program did not leave (alone,
// or together, the notes no records of the program's).
enum Users { kNoneOfTheirs = 0, kReplacedTheirs = 1, kSwapTheirs = 2,
             kRecordTheirs = 4, kNewRecordTheirs = 8 };
constexpr int kUsersNames[] = {
    kNoneOfTheirs, kReplacedTheirs, kSwapTheirs, kSwapTheirs | kRecordTheirs,
    kReplacedTheirs | kSwapTheirs | kRecordTheirs, kNewRecordTheirs};

// Every layout of the three files, each with a content of its own, with
// and without files of the user's under the program's other names.
std::vector<FakeFolder> all_layouts() {
  std::vector<FakeFolder> layouts;
  for (Slot h : kHostsSlots)
    for (Slot o : kSlots)
      for (Slot l : kSlots)
        for (int theirs : kUsersNames) {
          FakeFolder folder;
          if (h != Slot::kAbsent)
            folder[kHostsFile] = file_in(h, "user's hosts\r\n");
          if (o != Slot::kAbsent)
            folder[kOriginalBackup] = file_in(o, "first hosts\r\n");
          if (l != Slot::kAbsent)
            folder[kLastBackup] = file_in(l, "second hosts\r\n");
          if (theirs & kReplacedTheirs)
            folder[kReplacedHosts] = {"replaced hosts\r\n"};
          if (theirs & kSwapTheirs)
            folder[kSwapHosts] = {"user's own swap\r\n"};
          if (theirs & kRecordTheirs)
            folder[kSwapRecord] = {"user's own note\r\n"};
          if (theirs & kNewRecordTheirs)
            folder[kSwapRecordNew] = {"user's new note\r\n"};
          layouts.push_back(folder);
        }
  return layouts;
}

std::string describe(const FakeFolder& files) {
  std::string text;
  for (const std::string& path :
       {kHostsFile, kOriginalBackup, kLastBackup, kReplacedHosts, kSwapHosts, kSwapRecord,
        kSwapRecordNew}) {
    const auto it = files.find(path);
    if (it == files.end() && path != kHostsFile && path != kOriginalBackup &&
        path != kLastBackup)
      continue;
    text += path.substr(kFakeEtc.size()) + "=";
    if (it == files.end())
      text += "none";
    else if (it->second.folder)
      text += "folder";
    else
      text += "\"" + it->second.content + "\"" +
              (it->second.read_only ? " read-only" : "") +
              (it->second.hidden ? " hidden" : "");
    text += "; ";
  }
  return text;
}

const FakeFile* file_at(const FakeFolder& files, const std::string& path) {
  const auto it = files.find(path);
  return it == files.end() || it->second.folder ? nullptr : &it->second;
}

std::string content_at(const FakeFolder& files, const std::string& path) {
  const FakeFile* file = file_at(files, path);
  return file ? file->content : "<none>";
}

// Content that is the user's to keep: an empty file, the default line and
// the program's own record hold nothing of theirs.
bool is_record(const std::string& content) {
  for (HostsBackup backup : {HostsBackup::kLast, HostsBackup::kOriginal}) {
    if (content == swap_record_text(backup))
      return true;
    for (const char* kept_as : {"Lasthosts.bak", "Replacedhosts.bak", ""})
      if (content == restored_record_text(backup, kept_as))
        return true;
  }
  return false;
}

bool is_users(const std::string& content) {
  return !content.empty() && content != kDefaultLine && !is_record(content);
}

// The files as the run finds them once it has finished what an earlier
// run ended in the middle of: what its words speak of; and what that
// settling did, in |did|.
FakeFolder settled(const FakeFolder& files, HostsSettled* did = nullptr) {
  const FakeFiles files_before = fake_files();
  fake_files_reset();
  fake_files().files = files;
  const HostsSettled settling = settle_hosts_files();
  if (did)
    *did = settling;
  const FakeFolder after = fake_files().files;
  fake_files() = files_before;
  return after;
}

// Every user's content of |before| is in one file of |after|, but the
// old Lasthosts.bak when |may_let_go_last| and a hosts file of the user's
// in |before| is in its place now.
void expect_kept(const FakeFolder& before, const FakeFolder& after,
                 bool may_let_go_last) {
  for (const auto& [path, file] : before) {
    if (file.folder || !is_users(file.content))
      continue;
    int places = 0;
    for (const auto& [later_path, later] : after)
      places += !later.folder && later.content == file.content;
    EXPECT_LE(places, 1) << "in two places: " << file.content;
    if (places == 1)
      continue;
    const bool let_go =
        may_let_go_last && path == kLastBackup && file_at(before, kHostsFile) &&
        content_at(after, kLastBackup) == content_at(before, kHostsFile) &&
        is_users(content_at(before, kHostsFile));
    EXPECT_TRUE(let_go) << "lost: " << file.content;
  }
}

// Every user's content of |before| is in one file of |after|, but what
// |run| may let go: the old Lasthosts.bak when a reset moved a hosts file
// of the user's over it. A restore lets nothing go, and neither does
// settling what an earlier run left, which every run does first.
void expect_nothing_lost(Choice run, const FakeFolder& before,
                         const FakeFolder& after) {
  const FakeFolder start = settled(before);
  expect_kept(before, start, false);
  expect_kept(start, after, run == Choice::kReset);
}

// What each name holds, whatever its attributes (attrib changes those).
std::map<std::string, std::string> contents(const FakeFolder& files) {
  std::map<std::string, std::string> held;
  for (const auto& [path, file] : files)
    held[path] = file.folder ? "<folder>" : file.content;
  return held;
}

bool says(const std::string& output, const std::string& text) {
  return output.find(text) != std::string::npos;
}

std::string kept_word_of(const std::string& output) {
  for (const std::string& path : {kLastBackup, kReplacedHosts, kSwapHosts})
    if (output.find(kept_as_word(path.substr(kFakeEtc.size()))) !=
        std::string::npos)
      return path;
  return "";
}

// What the program said at the end of |run| is true of the files, as it
// found them in |found|. A restore that the settling finished is not done
// again: asked for again, it says what that restore did.
// |made_hosts|: another program's new hosts file, made while the one the
// run found was out of the way, or null.
void expect_true_word(Choice run, const FakeFolder& found,
                      const FakeFolder& after, const std::string& output,
                      const std::string* made_hosts = nullptr) {
  HostsSettled settling;
  const FakeFolder before = settled(found, &settling);
  const std::optional<HostsBackup> asked =
      run == Choice::kRestoreOriginal ? std::optional(HostsBackup::kOriginal)
      : run == Choice::kRestoreLast   ? std::optional(HostsBackup::kLast)
                                      : std::nullopt;
  if (asked && settling.finished == asked) {
    EXPECT_EQ(output.find(kOriginalNotRestored), std::string::npos);
    EXPECT_EQ(output.find(kLastNotRestored), std::string::npos);
    EXPECT_NE(output.find(*asked == HostsBackup::kLast ? kLastRestored
                                                       : kOriginalRestored),
              std::string::npos);
    EXPECT_EQ(contents(after), contents(before)) << "restored twice";
    EXPECT_EQ(content_at(after, kHostsFile), content_at(found, kHostsFile));
    const std::string kept = kept_word_of(output);
    EXPECT_EQ(kept.empty(), settling.kept_as.empty());
    // Moved there by the settling, or before the end by the restore.
    if (!kept.empty()) {
      EXPECT_EQ(content_at(after, kept),
                content_at(found, found.count(kSwapHosts) ? kSwapHosts : kept));
    }
    return;
  }
  const std::string hosts_before = content_at(before, kHostsFile);
  if (run == Choice::kReset) {
    EXPECT_EQ(says(output, kNoHostsWord), !file_at(before, kHostsFile));
    if (says(output, kSetToDefaultWord)) {
      EXPECT_EQ(content_at(after, kHostsFile), kDefaultLine);
    } else if (says(output, kLeftAsItWasWord)) {
      EXPECT_EQ(contents(after), contents(before));
    } else {
      EXPECT_TRUE(says(output, kNotWrittenWord));
      EXPECT_NE(content_at(after, kHostsFile), kDefaultLine);
    }
    EXPECT_TRUE(file_at(after, kHostsFile) || !file_at(before, kHostsFile) ||
                !is_users(hosts_before) || says(output, kNotWrittenWord));
    return;
  }
  const std::string backup =
      run == Choice::kRestoreOriginal ? kOriginalBackup : kLastBackup;
  // Where the hosts file that was in place is now, when it was kept.
  const std::string kept = kept_word_of(output);
  if (!kept.empty()) {
    EXPECT_EQ(content_at(after, kept), hosts_before);
  }
  if (says(output, kOriginalRestored) || says(output, kLastRestored)) {
    EXPECT_EQ(content_at(after, kHostsFile), content_at(before, backup));
    EXPECT_TRUE(after.count(backup) == 0 || kept == backup);
  } else if (says(output, kOriginalNotRestored) ||
             says(output, kLastNotRestored)) {
    if (kept.empty() && made_hosts) {
      EXPECT_EQ(content_at(after, kHostsFile), *made_hosts);
      EXPECT_FALSE(file_at(before, kHostsFile) && is_users(hosts_before));
    } else {
      EXPECT_EQ(content_at(after, kept.empty() ? kHostsFile : kept),
                hosts_before);
    }
    EXPECT_EQ(content_at(after, backup), content_at(before, backup));
  } else {
    EXPECT_TRUE(says(output, kNoOriginal) || says(output, kNoLast));
    EXPECT_FALSE(file_at(before, backup));
    EXPECT_EQ(contents(after), contents(before));
  }
}

// Runs |run| over the files as they are; true when it ran to its end, false
// when the fake ended it at the call |cut_before|.
bool run_once(Choice run, int cut_before = 0) {
  const char* answers = run == Choice::kReset             ? "2\n2\n"
                        : run == Choice::kRestoreOriginal ? "3\n1\n"
                                                       : "3\n2\n";
  // The files and the faults as they are; what was done is counted anew.
  FakeFiles etc = fake_files();
  fake_start(answers + 2);
  etc.cut_before = cut_before;
  etc.calls = 0;
  etc.moves.clear();
  etc.sleeps.clear();
  etc.opens.clear();
  fake_files() = etc;
  try {
    run_to_end(run == Choice::kReset ? reset_hosts_and_winsock : restore_hosts);
    return true;
  } catch (const FakeCut&) {
    return false;
  }
}

int failures() {
  return testing::UnitTest::GetInstance()
      ->current_test_info()
      ->result()
      ->total_part_count();
}

// Runs |run| to its end and checks it; a failure names |where| it was.
template <typename Where>
void run_and_check(Choice run, Where where) {
  FakeFolder before = fake_files().files;
  const std::optional<std::string> theirs = fake_files().written_after_look;
  const int failed = failures();
  ASSERT_TRUE(run_once(run));
  // Another program's write into the hosts file during the run is kept as
  // any content is, and the words speak of the hosts file it wrote.
  FakeFolder found = before;
  const bool made = fake_files().written && fake_files().made_hosts;
  if (fake_files().written) {
    before[kFakeEtc + "(another program's write)"] = {*theirs};
    if (!made)
      found[kHostsFile].content = *theirs;
  }
  expect_nothing_lost(run, before, fake_files().files);
  expect_true_word(run, found, fake_files().files, fake_output(),
                   made ? &*theirs : nullptr);
  if (failures() != failed)
    ADD_FAILURE() << where() << name(run) << " from " << describe(before);
}

// A hosts file that holds something, a backup name it can go to: a reset
// with nothing in its way always sets the default.
bool reset_can_go_through(const FakeFolder& files) {
  const FakeFile* hosts = file_at(files, kHostsFile);
  const std::string target = file_at(files, kOriginalBackup) ? kLastBackup : kOriginalBackup;
  const auto it = files.find(target);
  return hosts && (it == files.end() ||
                   (!it->second.folder && !it->second.read_only));
}

struct Fault {
  const char* name;
  void (*apply)(FakeFiles&);
};

const Fault kFaults[] = {
    {"no fault", [](FakeFiles&) {}},
    {"writes fail", [](FakeFiles& etc) { etc.write_fails = true; }},
    {"folder unwritable",
     [](FakeFiles& etc) { etc.folder_unwritable = true; }},
    {"hosts held", [](FakeFiles& etc) { etc.held[kHostsFile] = -1; }},
    {"original held", [](FakeFiles& etc) { etc.held[kOriginalBackup] = -1; }},
    {"last held", [](FakeFiles& etc) { etc.held[kLastBackup] = -1; }},
    {"hosts held for a moment", [](FakeFiles& etc) { etc.held[kHostsFile] = 1; }},
    {"hosts held for good by a program that shares its deletion",
     [](FakeFiles& etc) { etc.held_sharing_delete = {kHostsFile}; }},
    {"hosts let go right after the look gave up",
     [](FakeFiles& etc) { etc.held[kHostsFile] = kTries; }},
    {"hosts let go after the look gave up and one more try",
     [](FakeFiles& etc) { etc.held[kHostsFile] = kTries + 1; }},
    {"hosts immovable", [](FakeFiles& etc) { etc.immovable = {kHostsFile}; }},
    {"another program writes hosts right after a restore's look",
     [](FakeFiles& etc) {
       etc.written_after_look = "another program's entry\r\n";
     }},
    {"original immovable",
     [](FakeFiles& etc) { etc.immovable = {kOriginalBackup}; }},
    {"last immovable", [](FakeFiles& etc) { etc.immovable = {kLastBackup}; }},
};

TEST(HostsStore, EveryLayoutAndFaultKeepsContentAndSaysTrue) {
  for (const FakeFolder& layout : all_layouts())
    for (const Fault& fault : kFaults)
      for (Choice run : kChoices) {
        fake_files_reset();
        fake_files().files = layout;
        fault.apply(fake_files());
        run_and_check(run, [&] { return std::string(fault.name) + ": "; });
        if (std::string(fault.name) == "no fault" && run == Choice::kReset &&
            reset_can_go_through(layout)) {
          EXPECT_TRUE(says(fake_output(), kSetToDefaultWord))
              << describe(layout);
        }
      }
}

// Three runs in a row, as a person repeats them, the first of them ended
// before each of its calls in turn, up to the last one (a restore's
// removal of its record, after its last move). What a run does depends on
// the files alone: each run from each layout the runs before it can leave
// is checked once, with the way it was first reached to name it. A
// restore ended anywhere and asked for again, as README.txt advises, ends
// where the uncut one ends: what it had done is never undone.
TEST(HostsStore, RunsInARowLoseNothingWhereverTheFirstIsEnded) {
  std::map<FakeFolder, std::string> reached;  // how it was first reached
  for (const FakeFolder& layout : all_layouts())
    for (Choice first : kChoices) {
      fake_files_reset();
      fake_files().files = layout;
      run_once(first);
      const std::map<std::string, std::string> uncut =
          contents(fake_files().files);
      for (int cut = 1;; ++cut) {
        fake_files_reset();
        fake_files().files = layout;
        const bool whole = run_once(first, cut);
        const std::string how = std::string(name(first)) +
                                (whole ? "" : " ended before call " +
                                                  std::to_string(cut)) +
                                " from " + describe(layout) + ", then ";
        const int failed = failures();
        expect_nothing_lost(first, layout, fake_files().files);
        reached.emplace(fake_files().files, how);
        if (!whole && first != Choice::kReset) {
          ASSERT_TRUE(run_once(first));
          EXPECT_EQ(contents(fake_files().files), uncut)
              << "asked for again, then " << fake_output();
        }
        if (failures() != failed)
          ADD_FAILURE() << how;
        if (whole)
          break;
      }
    }
  for (int later_runs = 0; later_runs < 2; ++later_runs) {
    std::map<FakeFolder, std::string> next;
    for (const auto& [files, how] : reached)
      for (Choice run : kChoices) {
        fake_files_reset();
        fake_files().files = files;
        run_and_check(run, [&how = how] { return how; });
        next.emplace(fake_files().files,
                     how + name(run) + " from " + describe(files) + ", then ");
      }
    reached = std::move(next);
  }
}

// The user's own hosts file, cut off in Lasthosts.bak by a reset ended
// between creating the default file and writing it, then choice 2 again, as
// README.txt advises, then a restore of the last backup.
TEST(HostsStore, AResetEndedBeforeItsWriteThenRunAgainKeepsTheUsersFile) {
  const FakeFolder layout = {{kHostsFile, {"mine"}}, {kOriginalBackup, {"first"}}};
  for (int cut = 1; content_at(fake_files().files, kHostsFile) != ""; ++cut) {
    fake_start("", layout);
    ASSERT_FALSE(run_once(Choice::kReset, cut)) << "no call left hosts empty";
  }
  EXPECT_EQ(fake_files().files,
            (FakeFolder{{kHostsFile, {""}}, {kOriginalBackup, {"first"}},
                        {kLastBackup, {"mine"}}}));
  ASSERT_TRUE(run_once(Choice::kReset));
  EXPECT_TRUE(says(fake_output(), kSetToDefaultWord));
  EXPECT_EQ(fake_files().files,
            (FakeFolder{{kHostsFile, {kDefaultLine, true}},
                        {kOriginalBackup, {"first"}},
                        {kLastBackup, {"mine"}}}));
  ASSERT_TRUE(run_once(Choice::kRestoreLast));
  EXPECT_TRUE(says(fake_output(), kLastRestored));
  EXPECT_EQ(content_at(fake_files().files, kHostsFile), "mine");
}

// How often a held look or move was tried again: none of kRetryWaitsMs
// was waited, some of them in their order, or the step was not taken.
constexpr int kNotTaken = -1;
constexpr int kAllWaits = int(kTries) - 1;

struct RetryCase {
  const char* name;
  FakeFolder before;
  void (*fault)(FakeFiles&);
  Choice run;
  int look_waits;  // of the look into hosts before a reset's move
  int move_waits;  // of the move
  bool done;       // the last look or move went through
  // Of a restore, the moves of the other files and its record's turn.
  int other_moves = 0;
};

std::vector<unsigned> waits(int count) {
  return std::vector<unsigned>(kRetryWaitsMs,
                               kRetryWaitsMs + std::max(count, 0));
}

// Which refusals are tried again, after which waits, and which are final.
TEST(HostsStore, OnlyAHeldFileIsTriedAgain) {
  const FakeFolder three = {
      {kHostsFile, {"mine"}}, {kOriginalBackup, {"first"}}, {kLastBackup, {"second"}}};
  const FakeFolder no_original = {{kHostsFile, {"mine"}}};
  const FakeFolder to_restore = {{kHostsFile, {kDefaultLine}},
                                 {kLastBackup, {"second"}}};
  const FakeFolder empty = {{kHostsFile, {""}}, {kLastBackup, {"second"}}};
  const FakeFolder mine_and_last = {{kHostsFile, {"mine"}}, {kLastBackup, {"second"}}};
  const FakeFolder as_reset = {{kHostsFile, {kDefaultLine}},
                               {kOriginalBackup, {"first"}},
                               {kLastBackup, {"second"}}};
  const RetryCase cases[] = {
      // A holder keeps both the look and the move from the hosts file.
      {"hosts held for three tries", three,
       [](FakeFiles& etc) { etc.held[kHostsFile] = 3; }, Choice::kReset, 3, 0,
       true},
      {"hosts held for nine tries", three,
       [](FakeFiles& etc) { etc.held[kHostsFile] = kAllWaits; }, Choice::kReset,
       kAllWaits, 0, true},
      // Once the look has waited out a holder of the hosts file, its move
      // does not wait for the same holder again.
      {"hosts held for good", three,
       [](FakeFiles& etc) { etc.held[kHostsFile] = -1; }, Choice::kReset,
       kAllWaits, 0, false},
      {"hosts held for good by a program that shares its deletion", three,
       [](FakeFiles& etc) { etc.held_sharing_delete = {kHostsFile}; },
       Choice::kReset, kAllWaits, 0, true},
      {"the default hosts file held for good, sharing its deletion",
       as_reset, [](FakeFiles& etc) { etc.held_sharing_delete = {kHostsFile}; },
       Choice::kReset, kAllWaits, kNotTaken, false},
      {"hosts let go right after the look gave up", three,
       [](FakeFiles& etc) { etc.held[kHostsFile] = kTries; },
       Choice::kReset, kAllWaits, 0, true},
      {"an empty hosts file held for three tries", empty,
       [](FakeFiles& etc) { etc.held[kHostsFile] = 3; }, Choice::kReset, 3,
       kNotTaken, true},
      {"an empty hosts file held for good", empty,
       [](FakeFiles& etc) { etc.held[kHostsFile] = -1; }, Choice::kReset,
       kAllWaits, kNotTaken, false},
      {"the default hosts file held for nine tries", as_reset,
       [](FakeFiles& etc) { etc.held[kHostsFile] = kAllWaits; }, Choice::kReset,
       kAllWaits, kNotTaken, true},
      {"Lasthosts.bak, which it replaces, held for two tries", three,
       [](FakeFiles& etc) { etc.held[kLastBackup] = 2; }, Choice::kReset, 0, 2,
       true},
      // Windows gives an open file to be replaced and an immovable one the
      // same word; an immovable file to be opened, access denied.
      {"hosts immovable, to go over Lasthosts.bak", three,
       [](FakeFiles& etc) { etc.immovable = {kHostsFile}; }, Choice::kReset, 0,
       kAllWaits, false},
      {"hosts immovable, to go to a free name", no_original,
       [](FakeFiles& etc) { etc.immovable = {kHostsFile}; }, Choice::kReset, 0, 0,
       false},
      {"hosts gone before the look", three,
       [](FakeFiles& etc) { etc.gone_before_open = kHostsFile; }, Choice::kReset,
       0, kNotTaken, false},
      {"the folder unwritable, to a free name", no_original,
       [](FakeFiles& etc) { etc.folder_unwritable = true; }, Choice::kReset, 0,
       0, false},
      // A restore moves the hosts file out of the way before it looks into
      // it: a holder of it is waited out by that move.
      {"a restore, hosts held for a moment", to_restore,
       [](FakeFiles& etc) { etc.held[kHostsFile] = 2; }, Choice::kRestoreLast,
       0, 2, true, 2},
      {"a restore, the backup held for a moment", to_restore,
       [](FakeFiles& etc) { etc.held[kLastBackup] = 1; }, Choice::kRestoreLast,
       0, 1, true, 2},
      {"a restore over the user's hosts file, held for good", mine_and_last,
       [](FakeFiles& etc) { etc.held[kHostsFile] = -1; }, Choice::kRestoreLast,
       kNotTaken, kAllWaits, false},
      {"a restore, the default hosts file held for good", to_restore,
       [](FakeFiles& etc) { etc.held[kHostsFile] = -1; }, Choice::kRestoreLast,
       kNotTaken, kAllWaits, false},
      {"a restore where no hosts file is, the folder unwritable",
       {{kLastBackup, {"second"}}},
       [](FakeFiles& etc) { etc.folder_unwritable = true; },
       Choice::kRestoreLast, kNotTaken, 0, false},
      {"a name taken after it was found free", no_original,
       [](FakeFiles& etc) {
         etc.appears_before_move = {{kOriginalBackup, {"another program's"}}};
       },
       Choice::kReset, 0, 0, false},
  };
  for (const RetryCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake_files_reset();
    fake_files().files = c.before;
    c.fault(fake_files());
    const bool hosts_goes = !fake_files().gone_before_open.empty();
    ASSERT_TRUE(run_once(c.run));
    const FakeFiles& etc = fake_files();
    std::vector<unsigned> waited = waits(c.look_waits);
    for (unsigned ms : waits(c.move_waits))
      waited.push_back(ms);
    EXPECT_EQ(etc.sleeps, waited);
    ASSERT_EQ(etc.opens.size(), size_t(c.look_waits + 1));
    ASSERT_EQ(etc.moves.size(), size_t(c.move_waits + 1 + c.other_moves));
    const bool last_went_through = c.move_waits == kNotTaken
                                       ? etc.opens.back() == 0
                                       : etc.moves.back().error == 0;
    EXPECT_EQ(last_went_through, c.done);
    for (const FakeMove& move : etc.moves) {
      EXPECT_TRUE(move.flags & kMoveWriteThrough);
      if (c.run == Choice::kReset) {
        EXPECT_EQ(bool(move.flags & kMoveReplaceExisting),
                  move.to != kOriginalBackup);
      }
    }
    if (!c.done && !hosts_goes) {
      EXPECT_EQ(content_at(etc.files, kHostsFile),
                content_at(c.before, kHostsFile));
    }
  }
}

// A target that Windows never replaces, read-only or a folder, is refused
// before any move.
TEST(HostsStore, ATargetWindowsWouldRefuseIsNotTried) {
  const FakeFile first = {"first"};
  for (const FakeFile& last :
       {read_only_file("second"), folder_entry()}) {
    fake_files_reset();
    fake_files().files = {{kHostsFile, {"mine"}}, {kOriginalBackup, first}, {kLastBackup, last}};
    ASSERT_TRUE(run_once(Choice::kReset));
    EXPECT_TRUE(fake_files().moves.empty());
    EXPECT_TRUE(says(fake_output(), kLeftAsItWasWord));
  }
}

}  // namespace

namespace {

// A restore over a hosts file of the user's ended before each of its calls
// in turn, then asked for again as README.txt advises: the second run
// ends where an uncut restore ends and says what it says, whether it
// finds the restore begun (the user's file out of the way) or finished by
// its own settling, also one whose every move was made before the end.
TEST(HostsStore, ARestoreEndedAnywhereThenAskedAgainEndsAsAnUncutOne) {
  const FakeFolder mine_and_both = {{kHostsFile, {"mine"}},
                                    {kOriginalBackup, {"first"}},
                                    {kLastBackup, {"second"}}};
  const FakeFolder mine_and_original = {{kHostsFile, {"mine"}},
                                        {kOriginalBackup, {"first"}}};
  const struct {
    const char* name;
    FakeFolder before;
    Choice run;
  } cases[] = {
      {"the last, over the user's file", mine_and_both, Choice::kRestoreLast},
      {"the original, kept in Replacedhosts.bak", mine_and_both,
       Choice::kRestoreOriginal},
      {"the original, kept in Lasthosts.bak", mine_and_original,
       Choice::kRestoreOriginal},
      {"the last, over the default file",
       {{kHostsFile, {kDefaultLine}}, {kLastBackup, {"second"}}}, Choice::kRestoreLast},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_files_reset();
    fake_files().files = c.before;
    ASSERT_TRUE(run_once(c.run));
    const std::string uncut_output = fake_output();
    const std::map<std::string, std::string> uncut = contents(fake_files().files);
    for (int cut = 1;; ++cut) {
      SCOPED_TRACE("ended before call " + std::to_string(cut));
      fake_files_reset();
      fake_files().files = c.before;
      if (run_once(c.run, cut))
        break;
      ASSERT_TRUE(run_once(c.run));
      EXPECT_EQ(fake_output(), uncut_output);
      EXPECT_EQ(contents(fake_files().files), uncut);
    }
  }
}

// A Swaphosts.bak of a restore ended in the middle that another program
// holds for good is waited for once in the run, not once per step, and
// nothing moves while it is there; once let go, the next run settles it.
TEST(HostsStore, ASwapHeldForGoodIsWaitedForOnceAndNothingMoves) {
  const FakeFile record = {swap_record_text(HostsBackup::kLast)};
  const FakeFolder layouts[] = {
      // Ended after the hosts file went out of the way.
      {{kSwapHosts, {"mine"}}, {kSwapRecord, record}, {kOriginalBackup, {"first"}},
       {kLastBackup, {"second"}}},
      // Ended after the backup came in.
      {{kHostsFile, {"second"}}, {kSwapHosts, {"mine"}}, {kSwapRecord, record},
       {kOriginalBackup, {"first"}}},
      // Ended after the record said so.
      {{kHostsFile, {"second"}}, {kSwapHosts, {"mine"}},
       {kSwapRecord,
        {restored_record_text(HostsBackup::kLast, "Lasthosts.bak")}},
       {kOriginalBackup, {"first"}}},
  };
  for (const FakeFolder& layout : layouts)
    for (Choice run : kChoices) {
      SCOPED_TRACE(std::string(name(run)) + " from " + describe(layout));
      fake_files_reset();
      fake_files().files = layout;
      fake_files().held[kSwapHosts] = -1;
      ASSERT_TRUE(run_once(run));
      EXPECT_EQ(fake_files().sleeps, waits(kAllWaits));
      EXPECT_EQ(contents(fake_files().files), contents(layout));
      EXPECT_FALSE(says(fake_output(), kOriginalRestored));
      EXPECT_FALSE(says(fake_output(), kLastRestored));
      EXPECT_FALSE(says(fake_output(), kSetToDefaultWord));

      fake_files().held.clear();
      ASSERT_TRUE(run_once(run));
      EXPECT_EQ(fake_files().files.count(kSwapHosts), 0u);
      EXPECT_EQ(fake_files().files.count(kSwapRecord), 0u);
    }
}

}  // namespace
