// System facilities: the saved date-and-time text, opening links without a shell, platforms.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/DateTime.h"
#include "platform/services/System.h"

namespace fc {
namespace {
namespace fs = std::filesystem;

// Checks the text form of dates, the names of platforms and the opening of links by running the
// real functions and a real child process. The date tests convert in both directions, so
// FormatDateTime and ParseDateTime vouch for each other, and fixed texts pin the form itself. The
// link tests point System at a small script in a temporary directory; the script writes down its
// arguments, and the test waits for that record before comparing. The fixture owns the directory
// and the engine that each System is built on.
TEST(DateTimeTest, TextAndFieldsConvertExactlyBothWays) {
  struct Case {
    const char* text;
    DateTime value;
  };
  const Case cases[] = {
      {"10/10/2010 12:10:10 AM", {2010, 10, 10, 0, 10, 10}},  // the first-run value
      {"1/1/2000 12:00:00 AM", {2000, 1, 1, 0, 0, 0}},        // midnight
      {"6/15/2021 12:00:00 PM", {2021, 6, 15, 12, 0, 0}},     // noon
      {"3/4/2021 1:05:09 AM", {2021, 3, 4, 1, 5, 9}},
      {"3/4/2021 1:05:09 PM", {2021, 3, 4, 13, 5, 9}},
      {"12/31/1999 11:59:59 PM", {1999, 12, 31, 23, 59, 59}},
      {"2/29/2024 12:30:00 PM", {2024, 2, 29, 12, 30, 0}},
      {"9/9/0999 9:09:09 AM", {999, 9, 9, 9, 9, 9}},
  };
  // Both directions are checked against the literal text, because a round trip alone would pass if
  // the two functions shared the same mistake. Hour 0 has to read 12 AM and hour 12 has to read 12
  // PM.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTime(c.value), c.text);
    const DateTimeParse p = ParseDateTime(c.text);
    ASSERT_TRUE(p.ok) << c.text << ": " << p.error;
    EXPECT_EQ(p.value, c.value) << c.text;
  }
  // Every minute of a day and every day of a leap year survive the trip.
  for (int minute = 0; minute < 24 * 60; ++minute) {
    // The second repeats the minute, so a single loop also covers all sixty values of both. Minute
    // 754 gives 12:34:34, which is written as 12:34:34 PM.
    const DateTime t{2023, 7, 4, minute / 60, minute % 60, minute % 60};
    const DateTimeParse p = ParseDateTime(FormatDateTime(t));
    ASSERT_TRUE(p.ok) << FormatDateTime(t);
    ASSERT_EQ(p.value, t) << FormatDateTime(t);
  }
  for (int day = 0; day < 366; ++day) {
    DateTime t{2024, 1, 1, 23, 0, 0};
    t.day += day;
    // Turns a day number within 2024 into a month and a day by taking off whole months. For day =
    // 59, t.day starts at 60; January takes 31 and leaves 29, which fits February, so the date is
    // 2/29. Day 365 starts at 366, loses the 335 days of January to November and ends at 12/31.
    for (int m = 1; m < 12; ++m) {
      const int length = m == 2 ? 29 : (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31;
      if (t.day <= length) break;
      t.day -= length;
      t.month = m + 1;
    }
    ASSERT_EQ(ParseDateTime(FormatDateTime(t)).value, t) << FormatDateTime(t);
  }
}

TEST(DateTimeTest, TextNotInTheFormFailsWithAReason) {
  // Each broken text is paired with a fragment its error must contain, so a text refused for the
  // wrong reason fails too. The last row has both a bad hour and no AM or PM, and the reason must
  // name the missing space. The double space in another row puts a space where the hour should
  // begin.
  const std::pair<const char*, const char*> cases[] = {
      {"", "month"},
      {"01/10/2010 12:10:10 AM", "leading zero"},
      {"1/01/2010 12:10:10 AM", "leading zero"},
      {"1/1/2010 01:10:10 AM", "leading zero"},
      {"13/1/2010 1:00:00 AM", "no month 13"},
      {"0/1/2010 1:00:00 AM", "no month 0"},
      {"2/29/2023 1:00:00 AM", "no day 29"},
      {"4/31/2023 1:00:00 AM", "no day 31"},
      {"1/1/10 1:00:00 AM", "four digits"},
      {"1/1/0000 1:00:00 AM", "year 0"},
      {"1/1/2010 0:10:10 AM", "no hour 0"},
      {"1/1/2010 13:10:10 PM", "no hour 13"},
      {"1/1/2010 1:1:10 AM", "minutes"},
      {"1/1/2010 1:60:10 AM", "00 to 59"},
      {"1/1/2010 1:10:7 AM", "seconds"},
      {"1/1/2010 1:10:10 am", "AM or PM"},
      {"1/1/2010 1:10:10AM", "space"},
      {"1/1/2010  1:10:10 AM", "hour"},
      {"1/1/2010 1:10:10 AM ", "nothing may follow"},
      {"2010-01-01 01:10:10", "month"},
      {"1/1/2010 13:10:10", "space"},
  };
  for (const auto& [text, why] : cases) {
    const DateTimeParse p = ParseDateTime(text);
    EXPECT_FALSE(p.ok) << text;
    EXPECT_NE(p.error.find(why), std::string::npos) << text << ": " << p.error;
    // Besides the particular reason, each error has to quote the whole expected form.
    EXPECT_NE(p.error.find("M/d/yyyy h:mm:ss AM/PM"), std::string::npos) << p.error;
  }
  EXPECT_EQ(FormatDateTime({2023, 2, 29, 0, 0, 0}), "") << "an impossible date has no text";
}

TEST(DateTimeTest, DifferencesCountCalendarSeconds) {
  // This drops the ok flag, so the texts given to it must be valid; a mistyped one would show up
  // only as a wrong difference.
  auto at = [](const char* text) { return ParseDateTime(text).value; };
  EXPECT_EQ(SecondsBetween(at("1/1/2020 11:59:59 PM"), at("1/2/2020 12:00:00 AM")), 1);
  EXPECT_EQ(SecondsBetween(at("1/2/2020 12:00:00 AM"), at("1/1/2020 11:59:59 PM")), -1);
  // Noon on 2/28 to noon on 3/1 passes through 2/29 in 2024, which makes two days or 172800
  // seconds. The same dates in 2023 are one day apart.
  EXPECT_EQ(SecondsBetween(at("2/28/2024 12:00:00 PM"), at("3/1/2024 12:00:00 PM")), 2 * 86400) << "leap day";
  EXPECT_EQ(SecondsBetween(at("2/28/2023 12:00:00 PM"), at("3/1/2023 12:00:00 PM")), 86400);
  EXPECT_EQ(SecondsBetween(at("10/10/2010 12:10:10 AM"), at("10/10/2010 12:10:10 PM")), 12 * 3600);
  EXPECT_EQ(SecondsBetween(at("12/31/1999 11:00:00 PM"), at("1/1/2000 1:00:00 AM")), 2 * 3600);
  EXPECT_EQ(SecondsBetween(at("1/1/2001 12:00:00 AM"), at("1/1/2002 12:00:00 AM")), 365 * 86400);

  // The clock is read once, so the checks below all judge the same moment. The last of them needs
  // a machine whose clock is later than October 2010.
  const DateTime now = LocalNow();
  EXPECT_TRUE(IsValid(now));
  EXPECT_TRUE(ParseDateTime(FormatDateTime(now)).ok);
  EXPECT_GT(SecondsBetween(at("10/10/2010 12:10:10 AM"), now), 0);
}

TEST(PlatformTest, NamesReadBack) {
  for (Platform p : {Platform::Desktop, Platform::Android, Platform::Ios, Platform::MacTest, Platform::WindowsTest})
    EXPECT_EQ(ParsePlatform(PlatformName(p)), p);
  // PlatformName's own text for this platform was read back above, so the enumerator's spelling is
  // not that text and must not be accepted in its place.
  EXPECT_EQ(ParsePlatform("Android"), std::nullopt);
  EXPECT_EQ(ParsePlatform(""), std::nullopt);
}

// A fake link opener: a script that records its arguments, one per NUL-terminated entry.
class LinkTest : public ::testing::Test {
 protected:
  // The process id in the directory name keeps test processes running at the same time from
  // sharing a record.
  LinkTest() : dir_(fs::temp_directory_path() / ("flapclimb-links-" + std::to_string(getpid()))) {
    SetLogQuiet(true);
    fs::create_directories(dir_);
    opener_ = (dir_ / "opener").string();
    // The script writes the argument count and then each argument to a .part file, and renames it
    // when it is complete. The record therefore appears in one step, and a waiting test cannot
    // read half of it. NUL ends each entry because an argument can hold spaces, quotes or line
    // breaks but no NUL.
    std::ofstream(opener_) << "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" > \"" << Record() << ".part\"\nmv \""
                           << Record() << ".part\" \"" << Record() << "\"\n";
    // The stream above is a temporary and is closed by now. Without the execute bit the script
    // could not be started as a program.
    chmod(opener_.c_str(), 0755);
  }
  ~LinkTest() override { fs::remove_all(dir_); }
  std::string Record() const { return (dir_ / "argv").string(); }
  // The arguments the opener got, after it has ended.
  std::vector<std::string> RecordedArguments(System& system) {
    // Waits at most 500 times 10 ms, about five seconds. If the record never appears, the stream
    // below fails to open and the result is an empty list, which the caller's comparison reports.
    for (int i = 0; i < 500 && !fs::exists(Record()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    system.EndFrame(engine_);
    std::ifstream in(Record(), std::ios::binary);
    std::vector<std::string> args;
    // Splitting at NUL adds no empty entry after the last terminator, so one link gives exactly
    // two entries: the count and the link.
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    return args;
  }
  fs::path dir_;
  std::string opener_;
  Engine engine_;
};

TEST_F(LinkTest, ALinkIsPassedAsOneArgumentWithNoShell) {
  System system(engine_, Platform::Desktop, opener_);
  // A shell would split this text at the semicolon, the pipe and the spaces, and would expand the
  // rest. Getting the count 1 and the identical text back shows that it travelled as a single
  // argument.
  const std::string link = "https://flapclimb.example/rate?a=1&b=2; rm -rf ~ | $(touch x) `id` 'q' \"d\" *";
  ASSERT_TRUE(system.OpenLink(link));
  EXPECT_EQ(RecordedArguments(system), (std::vector<std::string>{"1", link}));
  EXPECT_EQ(system.OpenedLinks(), std::vector<std::string>{link});
  EXPECT_FALSE(fs::exists(dir_ / "x")) << "nothing of the link ran";
}

TEST_F(LinkTest, OnlyHttpAndHttpsLinksOpen) {
  System system(engine_, Platform::Desktop, opener_);
  const char* refused[] = {
      "file:///etc/passwd", "javascript:alert(1)", "JavaScript://x%0aalert(1)", "ftp://example.com/x",
      "market://details?id=x", "mailto:someone@example.com", "data:text/html,hi", "http:/no-host", "https://",
      "http:///path", "https://example.com/\nsecond line", "", "  https://example.com", "/usr/bin/xterm",
  };
  for (const char* link : refused) {
    // Stderr is captured afresh for each link, so every refusal has to log its own message. The
    // fixture's quiet log does not silence it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(system.OpenLink(link)) << link;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("link refused"), std::string::npos) << link << ": " << log;
  }
  // The opener runs as a separate process, so one started by mistake needs a moment to leave its
  // record before its absence means anything.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(Record())) << "the opener never ran";
  EXPECT_TRUE(system.OpenedLinks().empty());
  // The scheme is matched in either case, and a host may be a numeric address with a port.
  EXPECT_TRUE(System::IsOpenableLink("HTTPS://Example.com/Page"));
  EXPECT_TRUE(System::IsOpenableLink("http://127.0.0.1:8080"));
}

TEST_F(LinkTest, AnOpenerThatCannotStartIsReported) {
  System system(engine_, Platform::Desktop, (dir_ / "no-such-opener").string());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(system.OpenLink("https://flapclimb.example/"));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("cannot start the link opener"), std::string::npos) << log;
  // OpenedLinks lists the accepted requests, not the successful starts. A refused link is left out
  // of it, but one whose opener fails to start is kept.
  EXPECT_EQ(system.OpenedLinks(), std::vector<std::string>{"https://flapclimb.example/"}) << "it was asked for";
}

TEST_F(LinkTest, QuitAsksTheEngineToStop) {
  System system(engine_, Platform::Android, opener_);
  EXPECT_TRUE(system.IsPhone());
  EXPECT_FALSE(system.IsDesktopTestEnvironment());
  EXPECT_FALSE(engine_.QuitRequested());
  system.Quit();
  EXPECT_TRUE(engine_.QuitRequested());
  // A second System on the same engine shows that the answer follows the platform given to the
  // constructor.
  EXPECT_TRUE(System(engine_, Platform::MacTest, opener_).IsDesktopTestEnvironment());
}

}  // namespace
}  // namespace fc
